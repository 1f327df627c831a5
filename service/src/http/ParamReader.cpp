/*
 * Reads typed values out of a Params and records what is wrong with them instead of throwing. Each
 * public read goes through a lookup that reports repeated or missing keys, then checks form and
 * range itself. A faulty read still returns something harmless-looking, such as the minimum or an
 * empty text, so a caller must check ok() before using any result.
 */
#include "http/ParamReader.h"

#include <charconv>
#include <cmath>

void ParamReader::fail(std::string_view key, std::string_view why)
{
    // Later faults are dropped. The text always holds at least ": ", so a recorded fault can never
    // look like an empty, fault-free state.
    if (m_error.empty())
        m_error = std::string(why) + ": " + std::string(key);
}

std::optional<std::int64_t> ParamReader::parseInteger(std::string_view text)
{
    std::int64_t value = 0;
    // The int64 maximum has 19 digits, and a minus sign counts towards the 19 characters. Trailing
    // characters fail the end check below, so "12a" is refused rather than read as 12.
    if (text.empty() || text.size() > 19)
        return std::nullopt;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

const std::string* ParamReader::value(std::string_view key, bool required)
{
    bool repeated = false;
    const std::string* v = m_params.one(key, &repeated);
    if (repeated)
        fail(key, "repeated parameter");
    else if (!v && required)
        fail(key, "missing parameter");
    return v;
}

// An absent key and a faulty one both give nullopt; only the fault makes ok() false.
std::optional<std::int64_t> ParamReader::optionalInteger(std::string_view key, std::int64_t min,
                                                         std::int64_t max)
{
    const std::string* v = value(key, false);
    if (!v)
        return std::nullopt;
    const auto n = parseInteger(*v);
    if (!n) {
        fail(key, "not a number");
        return std::nullopt;
    }
    if (*n < min || *n > max) {
        fail(key, "out of range");
        return std::nullopt;
    }
    return n;
}

// The first lookup is there to report a missing key, which the optional read would let pass. A bad
// value is reported by the second read, and `min` is returned in its place.
std::int64_t ParamReader::integer(std::string_view key, std::int64_t min, std::int64_t max)
{
    if (!value(key, true))
        return min;
    return optionalInteger(key, min, max).value_or(min);
}

std::optional<std::string> ParamReader::optionalText(std::string_view key, std::size_t maxBytes)
{
    const std::string* v = value(key, false);
    if (!v)
        return std::nullopt;
    if (v->size() > maxBytes) {
        fail(key, "too long");
        return std::nullopt;
    }
    return *v;
}

std::string ParamReader::text(std::string_view key, std::size_t maxBytes)
{
    if (!value(key, true))
        return {};
    return optionalText(key, maxBytes).value_or(std::string{});
}

// An absent key gives an empty list without a fault, and duplicates are kept. One bad value
// discards the whole list.
std::vector<std::int64_t> ParamReader::integers(std::string_view key, std::int64_t min, std::int64_t max,
                                                std::size_t maxCount)
{
    std::vector<std::int64_t> ids;
    const auto values = m_params.all(key);
    if (values.size() > maxCount) {
        fail(key, "too many values");
        return ids;
    }
    for (const auto v : values) {
        const auto n = parseInteger(v);
        if (!n || *n < min || *n > max) {
            fail(key, "not an id");
            return {};
        }
        ids.push_back(*n);
    }
    return ids;
}

double ParamReader::splitCoordinate(std::string_view wholeKey, std::string_view digitsKey, double limit)
{
    const std::string* whole = value(wholeKey, true);
    const std::string* digits = value(digitsKey, true);
    if (!whole || !digits)
        return 0;
    const auto w = parseInteger(*whole);
    // The 19-character limit in parseInteger keeps out the int64 minimum, whose absolute value
    // would overflow.
    if (!w || std::abs(*w) > limit) {
        fail(wholeKey, "bad coordinate");
        return 0;
    }
    if (digits->size() > 17) {
        fail(digitsKey, "bad coordinate");
        return 0;
    }
    double fraction = 0;
    double scale = 0.1;
    // Each digit weighs a tenth of the one before: "50" with "0606153" gives about 50.0606153. No
    // digits at all leave the fraction at 0.
    for (const char c : *digits) {
        if (c < '0' || c > '9') {
            fail(digitsKey, "bad coordinate");
            return 0;
        }
        fraction += (c - '0') * scale;
        scale /= 10;
    }
    // The whole part carries the sign, "-0" included.
    const bool negative = !whole->empty() && whole->front() == '-';
    // "-0" parses to plain 0, so the sign comes from the text: "-0" with "5" gives -0.5.
    const double result = negative ? static_cast<double>(*w) - fraction : static_cast<double>(*w) + fraction;
    // The whole part may sit on the limit and the fraction push it over: with a limit of 90, "90"
    // and "5" make 90.5.
    if (std::abs(result) > limit) {
        fail(wholeKey, "bad coordinate");
        return 0;
    }
    return result;
}
