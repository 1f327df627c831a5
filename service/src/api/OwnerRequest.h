#pragma once

#include "http/ParamReader.h"
#include "http/Reply.h"
#include "store/Records.h"

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class Store;

// What the owner's requests share: the owner check with its refusals, and texts limited in characters
// as the app's inputs limit them.
class OwnerRequest {
public:
    static constexpr std::size_t kMaxTokenBytes = 256;

    // Nothing when the login token's user owns the company; else the reply that refuses the request:
    // 403 for a missing, unknown, revoked or foreign token, 404 for an unknown company.
    static std::optional<Reply> refusal(Store& store, const std::string& token, std::int64_t companyId);
    static Reply notTheOwner();
    // A refusal the app tells the owner about: the short JSON error with a machine-readable `reason`
    // beside the text, so the app need not read the text, and the `details` the reason has.
    static Reply refused(int status, std::string_view error, std::string_view reason,
                         boost::json::object details = {});
    // The login token appended after the request's keys; a missing one reads as none, refused as every
    // unknown token is (403), not as bad input.
    static std::string token(ParamReader& p);
    // Nothing for a write that was kept; 404 for an unknown company, 503 when the store failed.
    static std::optional<Reply> unstored(StoreResult result);
    // A required text of at most `maxCharacters` characters (UTF-8, as the parser has checked).
    static std::string text(ParamReader& p, std::string_view key, std::size_t maxCharacters);
    static std::size_t characters(std::string_view utf8);
};
