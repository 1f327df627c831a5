#pragma once

#include "cache/ThreadCachedValue.h"
#include "store/Records.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

// The category names by id in memory, so that a page of companies reads no category row per company:
// read again once the catalogue generation has moved, and after `lifetime` at most (for writes the
// generation does not hear of). Every request thread holds them, so a page takes no shared lock for
// them. Their size is the categories table's, which only an import changes.
class CategoryNames {
public:
    using Names = std::unordered_map<std::int64_t, std::string>;

    explicit CategoryNames(std::chrono::milliseconds lifetime)
        : m_kept(lifetime)
    {
    }

    // The names kept at `generation` (read before the categories are, so that names read while a change
    // lands stay under the older one), or those `read` returns (the store's categories).
    template <typename Read> std::shared_ptr<const Names> at(std::uint64_t generation, Read read)
    {
        return m_kept.at(generation, [&read] {
            auto names = std::make_shared<Names>();
            for (Category& category : read())
                names->emplace(category.id, std::move(category.nazev));
            return names;
        });
    }

    // The name of the category `id`, empty for one it does not know.
    static std::string_view of(const Names& names, std::int64_t id)
    {
        const auto found = names.find(id);
        return found == names.end() ? std::string_view() : std::string_view(found->second);
    }

private:
    ThreadCachedValue<Names> m_kept;
};
