/*
 * Resolves a login token to its user through the token's stored form, and checks that this user
 * owns a given company.
 */
#include "auth/OwnerCheck.h"

#include "auth/Tokens.h"
#include "store/Store.h"

std::optional<std::int64_t> OwnerCheck::userOf(Store& store, const std::string& loginToken)
{
    if (loginToken.empty() || loginToken.size() > 256)
        return std::nullopt;
    return store.userByLoginToken(Tokens::storedForm(loginToken));
}

StoreResult OwnerCheck::check(Store& store, const std::string& loginToken, std::int64_t companyId)
{
    const auto userId = userOf(store, loginToken);
    // Tested before the token's result, so a missing company gives NotFound even with a bad token.
    if (!store.company(companyId))
        return StoreResult::NotFound;
    if (!userId || !store.ownsCompany(*userId, companyId))
        return StoreResult::Denied;
    return StoreResult::Ok;
}
