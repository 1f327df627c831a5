#include "http/LogRedactor.h"

#include "http/QueryParser.h"

#include <array>

namespace {

// "@" as it came or percent-encoded: an e-mail address under any key.
bool holdsAddress(std::string_view value)
{
    if (value.find('@') != std::string_view::npos)
        return true;
    const auto decoded = QueryParser::decode(value);
    return decoded && decoded->find('@') != std::string::npos;
}

bool hidden(std::string_view key, std::string_view value)
{
    return LogRedactor::isSecretKey(key) || LogRedactor::isPersonalKey(key) || holdsAddress(value);
}

// Redacts secret values inside `k=v&k2=v2`, whichever of "?" or "/" put the pairs there. Keys are judged
// as the handlers see them, percent-decoded; a key that does not decode hides its value too.
std::string redactPairs(std::string_view pairs)
{
    std::string out;
    std::size_t start = 0;
    while (start <= pairs.size()) {
        std::size_t end = pairs.find('&', start);
        if (end == std::string_view::npos)
            end = pairs.size();
        const std::string_view piece = pairs.substr(start, end - start);
        const std::size_t eq = piece.find('=');
        if (start > 0)
            out += '&';
        const auto key =
            eq == std::string_view::npos ? std::nullopt : QueryParser::decode(piece.substr(0, eq));
        if (eq != std::string_view::npos && (!key || hidden(*key, piece.substr(eq + 1)))) {
            out.append(piece.substr(0, eq + 1));
            out += "***";
        } else {
            out.append(piece);
        }
        start = end + 1;
    }
    return out;
}

// The words of a device registration's path that are no secret: the user id, "device", the platform.
bool isPushPathWord(int segment, std::string_view word)
{
    switch (segment) {
    case 0:
        return !word.empty() && word.find_first_not_of("0123456789") == std::string_view::npos;
    case 1:
        return word == "device";
    default:
        return word == "android" || word == "ios" || word == "desktop";
    }
}

std::string redactPath(std::string_view path)
{
    constexpr std::string_view kPush = "/PUSH/api/";
    if (path.starts_with(kPush)) {
        // USER/device/PLATFORM/TOKEN: what follows the known words is hidden, however many slashes the
        // client put around or after the token.
        std::size_t start = kPush.size();
        for (int segment = 0; segment < 3; ++segment) {
            const std::size_t end = path.find('/', start);
            if (end == std::string_view::npos || !isPushPathWord(segment, path.substr(start, end - start)))
                break;
            start = end + 1;
        }
        return std::string(path.substr(0, start)) + (start < path.size() ? "***" : "");
    }
    // The path-form endpoints carry their pairs after the segment in which the first "=" appears; a value
    // may itself hold a "/".
    const std::size_t eq = path.find('=');
    if (eq == std::string_view::npos)
        return std::string(path);
    const std::size_t slash = path.rfind('/', eq);
    const std::size_t pairsStart = slash == std::string_view::npos ? 0 : slash + 1;
    return std::string(path.substr(0, pairsStart)) + redactPairs(path.substr(pairsStart));
}

} // namespace

bool LogRedactor::isSecretKey(std::string_view key)
{
    static constexpr std::array<std::string_view, 10> kSecret = {
        "pass", "oldpass", "newpass", "token", "userToken", "device", "access_token", "t", "h", "password"};
    for (const auto secret : kSecret)
        if (key == secret)
            return true;
    return false;
}

bool LogRedactor::isPersonalKey(std::string_view key)
{
    // The login's e-mail, the registration's address and names.
    static constexpr std::array<std::string_view, 4> kPersonal = {"user", "email", "name", "surname"};
    for (const auto personal : kPersonal)
        if (key == personal)
            return true;
    return false;
}

std::string LogRedactor::redact(std::string_view target)
{
    const std::size_t question = target.find('?');
    std::string out = redactPath(target.substr(0, question));
    if (question != std::string_view::npos) {
        out += '?';
        out += redactPairs(target.substr(question + 1));
    }
    return out;
}
