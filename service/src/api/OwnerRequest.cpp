/*
 * Turns the results of owner checks and store writes into replies, and reads the token and texts
 * that owner requests carry. refusal() and unstored() give an empty optional to let the caller go
 * on, or a finished reply to stop it.
 */
#include "api/OwnerRequest.h"

#include "auth/OwnerCheck.h"

std::optional<Reply> OwnerRequest::refusal(Store& store, const std::string& token, std::int64_t companyId)
{
    switch (OwnerCheck::check(store, token, companyId)) {
    case StoreResult::Ok:
        return std::nullopt;
    case StoreResult::NotFound:
        return Reply::error(404, "no such company");
    default:
        return notTheOwner();
    }
}

Reply OwnerRequest::notTheOwner()
{
    return refused(403, "not the owner's login", "not_owner");
}

Reply OwnerRequest::refused(int status, std::string_view error, std::string_view reason,
                            boost::json::object details)
{
    boost::json::object o{{"success", false}, {"error", error}, {"reason", reason}};
    // The details are written last, so one named like a fixed key replaces it.
    for (auto& [key, value] : details)
        o[key] = std::move(value);
    return Reply::json(o, status);
}

std::string OwnerRequest::token(ParamReader& p)
{
    return p.optionalText("token", kMaxTokenBytes).value_or("");
}

std::optional<Reply> OwnerRequest::unstored(StoreResult result)
{
    if (result == StoreResult::Ok)
        return std::nullopt;
    if (result == StoreResult::NotFound)
        return Reply::error(404, "no such company");
    return Reply::error(503, "try again");
}

std::string OwnerRequest::text(ParamReader& p, std::string_view key, std::size_t maxCharacters)
{
    // A character takes at most four bytes; the byte limit keeps the count cheap.
    std::string value = p.text(key, maxCharacters * 4);
    // With a limit of 20, up to 80 bytes get this far: 80 ASCII letters fail here, twenty
    // four-byte characters pass.
    if (characters(value) > maxCharacters)
        p.fail(key, "too long");
    return value;
}

// Counts the bytes that are not continuation bytes (10xxxxxx): "é" is C3 A9 and counts as 1.
std::size_t OwnerRequest::characters(std::string_view utf8)
{
    std::size_t n = 0;
    for (const char c : utf8)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}
