#pragma once

#include "store/Records.h"

#include <string>
#include <vector>

// The import file: {"categories": [...], "users": [...], "companies": [...]}, described in
// docs/service.md. Company objects use the keys of the service's replies.
class JsonCatalogue {
public:
    // False with `error` naming the first bad entry; nothing is half read.
    bool parse(const std::string& text, std::string& error);

    std::vector<Category> categories;
    std::vector<User> users;
    std::vector<CompanyImport> companies;
};
