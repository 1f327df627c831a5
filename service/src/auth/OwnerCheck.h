#pragma once

#include "store/Records.h"

#include <cstdint>
#include <optional>
#include <string>

class Store;

// Owner actions carry the owner's login token; this tells whether it belongs to the owner of the company.
class OwnerCheck {
public:
    static std::optional<std::int64_t> userOf(Store& store, const std::string& loginToken);
    // Ok, Denied (unknown token or another owner) or NotFound (no such company).
    static StoreResult check(Store& store, const std::string& loginToken, std::int64_t companyId);
};
