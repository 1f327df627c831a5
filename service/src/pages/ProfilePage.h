#pragma once

#include "store/Records.h"

#include <string>
#include <vector>

// The public profile of a company that a shared link opens, with Open Graph tags so the share shows the
// name, the offer and a picture.
class ProfilePage {
public:
    static std::string render(const Company& company, const std::vector<OpeningDay>& week,
                              const std::string& baseUrl, const std::string& pageUrl);
    static std::string notFound();
};
