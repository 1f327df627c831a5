#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// A company save request as the app builds it: the sixteen keys in their order with plain values, then
// the variant's keys and the owner's token; values are percent-encoded when the target is made.
class SaveRequest {
public:
    explicit SaveRequest(std::int64_t companyId);

    SaveRequest& set(const std::string& key, const std::string& value);
    // Appends a key after the ones already there (the variant's keys, `token`).
    SaveRequest& add(const std::string& key, const std::string& value);
    SaveRequest& drop(const std::string& key);
    std::string target(const std::string& path) const;

private:
    std::vector<std::pair<std::string, std::string>> m_keys;
};
