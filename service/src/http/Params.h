#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Decoded key-value pairs of a query, a path form or a form body, in the order they came. Keys are kept
// as sent, so PHP array keys stay literal (`favs[]`, `data[0][from]`).
class Params {
public:
    using Pair = std::pair<std::string, std::string>;

    void add(std::string key, std::string value) { m_pairs.emplace_back(std::move(key), std::move(value)); }

    // The value of a key sent once; nullptr when absent or when `repeated` is set for a key sent twice.
    const std::string* one(std::string_view key, bool* repeated = nullptr) const;
    std::vector<std::string_view> all(std::string_view key) const;
    bool has(std::string_view key) const;
    const std::vector<Pair>& pairs() const { return m_pairs; }

private:
    std::vector<Pair> m_pairs;
};
