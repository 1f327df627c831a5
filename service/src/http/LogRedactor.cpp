#include "http/LogRedactor.h"

#include <array>

namespace {

// Redacts secret values inside `k=v&k2=v2`, whichever of "?" or "/" put the pairs there.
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
        if (eq != std::string_view::npos && LogRedactor::isSecretKey(piece.substr(0, eq))) {
            out.append(piece.substr(0, eq + 1));
            out += "***";
        } else {
            out.append(piece);
        }
        start = end + 1;
    }
    return out;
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

std::string LogRedactor::redact(std::string_view target)
{
    constexpr std::string_view kPush = "/PUSH/api/";
    if (target.starts_with(kPush)) {
        const std::size_t slash = target.rfind('/');
        if (slash >= kPush.size())
            return std::string(target.substr(0, slash + 1)) + "***";
    }
    const std::size_t question = target.find('?');
    if (question != std::string_view::npos)
        return std::string(target.substr(0, question + 1)) + redactPairs(target.substr(question + 1));
    // The path-form endpoints carry their pairs in the last segment.
    const std::size_t slash = target.rfind('/');
    if (slash != std::string_view::npos && target.find('=', slash) != std::string_view::npos)
        return std::string(target.substr(0, slash + 1)) + redactPairs(target.substr(slash + 1));
    return std::string(target);
}
