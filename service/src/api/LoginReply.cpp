/*
 * Builds both outcomes of a login as JSON. On acceptance a new token is made and its stored form
 * saved for the user first; only then does the reply hand out the token itself, with the user's
 * fields and company ids.
 */
#include "api/LoginReply.h"

#include "auth/Tokens.h"
#include "store/Store.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

namespace json = boost::json;

Reply LoginReply::accepted(Store& store, const User& user)
{
    const std::string token = Tokens::newToken();
    switch (store.addLoginToken(user.id, Tokens::storedForm(token))) {
    case StoreResult::Ok:
        break;
    case StoreResult::Denied: // disabled by the operator: refused as a wrong password is
        return refused();
    default:
        return Reply::error(503, "try again");
    }
    // A user who owns no company gets an empty array, not a missing key.
    json::array ids;
    for (const auto id : store.companyIdsOfOwner(user.id))
        ids.push_back(id);
    json::object u;
    u["id"] = user.id;
    u["jmeno"] = user.jmeno;
    u["prijmeni"] = user.prijmeni;
    u["email"] = user.email;
    u["token"] = token;
    u["ids"] = std::move(ids);
    json::object reply;
    reply["success"] = true;
    reply["user"] = std::move(u);
    return Reply::json(reply);
}

Reply LoginReply::refused(int status)
{
    json::object o;
    o["success"] = false;
    return Reply::json(o, status);
}
