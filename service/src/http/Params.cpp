/*
 * Looks keys up by a linear scan of the pairs; the pointers and views handed out point into that
 * list, so a later add() may invalidate them.
 */
#include "http/Params.h"

const std::string* Params::one(std::string_view key, bool* repeated) const
{
    const std::string* found = nullptr;
    for (const auto& [k, v] : m_pairs) {
        if (k != key)
            continue;
        // `repeated` is only ever set to true, so the caller must start it at false.
        if (found) {
            if (repeated)
                *repeated = true;
            return nullptr;
        }
        found = &v;
    }
    return found;
}

std::vector<std::string_view> Params::all(std::string_view key) const
{
    std::vector<std::string_view> values;
    for (const auto& [k, v] : m_pairs)
        if (k == key)
            values.emplace_back(v);
    return values;
}

bool Params::has(std::string_view key) const
{
    for (const auto& pair : m_pairs)
        if (pair.first == key)
            return true;
    return false;
}
