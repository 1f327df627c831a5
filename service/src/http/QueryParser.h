#pragma once

#include "http/Params.h"

#include <optional>
#include <string>
#include <string_view>

// Reads `k=v&k2=v2` as the app writes it: values percent-encoded UTF-8, "+" read as a space. Anything
// that is not well-formed (a broken escape, bytes that are not UTF-8, too many pairs) gives nothing, so a
// handler never sees half-decoded input.
class QueryParser {
public:
    // Room for the 500 followed companies a catalogue or follow request may carry, and its own keys.
    static constexpr std::size_t kMaxPairs = 600;

    static std::optional<Params> parse(std::string_view text);
    static std::optional<std::string> decode(std::string_view text);
    static bool isUtf8(std::string_view text);
    static std::string encode(std::string_view text);
};
