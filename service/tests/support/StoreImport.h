#pragma once

#include "store/Store.h"

#include <vector>

// Imports categories, users and companies (with their ratings, hours and news) in one transaction, as
// an import file does.
inline StoreResult importAll(Store& store, const std::vector<Category>& categories, const std::vector<User>& users,
                             const std::vector<CompanyImport>& items)
{
    std::size_t next = 0;
    return store.importCatalogue(
        categories, users,
        [&](CompanyImport& c) {
            if (next == items.size())
                return false;
            c = items[next++];
            return true;
        },
        {});
}
