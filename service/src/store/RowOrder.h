#pragma once

#include "store/Records.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace RowOrder {

// The companies of `byId` in the order of `ids`, each once; ids without a company are left out.
inline std::vector<Company> asAsked(const std::vector<std::int64_t>& ids,
                                    std::unordered_map<std::int64_t, Company>& byId)
{
    std::vector<Company> out;
    out.reserve(byId.size());
    for (const auto id : ids)
        if (auto it = byId.find(id); it != byId.end()) {
            out.push_back(std::move(it->second));
            byId.erase(it);
        }
    return out;
}

// The mean of an import's ratings, where the latest of each user counts (none: the company's own).
inline double importedRating(const CompanyImport& item)
{
    if (item.ratings.empty())
        return item.company.hodnoceni;
    std::unordered_map<std::int64_t, int> latest;
    for (const auto& [userId, value] : item.ratings)
        latest[userId] = value;
    double sum = 0;
    for (const auto& [userId, value] : latest)
        sum += value;
    return sum / static_cast<double>(latest.size());
}

} // namespace RowOrder
