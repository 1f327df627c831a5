/*
 * Builds compact JSON text by appending to a single string, so nested values need no strings of
 * their own. The value writer switches on the kind, calls itself for array items and object
 * members, and hands texts and numbers to the piecewise writers. Those also work alone, and then
 * the caller supplies the commas, colons and brackets.
 */
#include "http/JsonWriter.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace {

// Whether any of the eight bytes needs an escape: below 0x20, a quote or a backslash (the classic tests
// for a zero byte and for a byte below n, exact for "any" with n <= 128).
bool escapeIn(std::uint64_t bytes)
{
    // Xor with a repeated character turns a matching byte into zero, so one zero test serves both
    // the quote and the backslash. Masking with ~bytes drops bytes of 0x80 and above, so UTF-8
    // text does not count as needing an escape.
    constexpr std::uint64_t kOnes = 0x0101010101010101, kHigh = 0x8080808080808080;
    const auto zeroIn = [](std::uint64_t x) { return (x - kOnes) & ~x & kHigh; };
    return (((bytes - kOnes * 0x20) & ~bytes & kHigh) | zeroIn(bytes ^ (kOnes * '"')) |
            zeroIn(bytes ^ (kOnes * '\\'))) != 0;
}

} // namespace

void JsonWriter::escaped(std::string_view text, std::string& out)
{
    static constexpr char kHex[] = "0123456789abcdef";
    // Runs of characters that need no escape go in whole, found eight bytes at a time.
    std::size_t run = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        // A block that holds a special byte is walked one byte at a time, with a new block test at
        // each step until that byte is passed. The last seven bytes or fewer take the same slow
        // path, so the load never reads past the end.
        if (text.size() - i >= 8) {
            std::uint64_t bytes;
            std::memcpy(&bytes, text.data() + i, 8);
            if (!escapeIn(bytes)) {
                i += 8;
                continue;
            }
        }
        const auto c = static_cast<unsigned char>(text[i++]);
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        // `i` already stands past the special byte, so the run ends at i - 1. In `ab"c` the quote
        // is at 2 and i is 3: two bytes are copied and the next run starts at 3.
        out.append(text.data() + run, i - 1 - run);
        run = i;
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    out.append(text.data() + run, text.size() - run);
}

void JsonWriter::string(std::string_view text, std::string& out)
{
    out += '"';
    escaped(text, out);
    out += '"';
}

void JsonWriter::number(double value, std::string& out)
{
    // The shortest form of a double fits in 32 characters, so to_chars cannot run out of room and
    // its error code is not read.
    char text[32];
    if (!std::isfinite(value))
        out += "null"; // JSON has no NaN or infinity
    else
        out.append(text, std::to_chars(text, text + sizeof text, value).ptr);
}

void JsonWriter::number(std::int64_t value, std::string& out)
{
    char text[32];
    out.append(text, std::to_chars(text, text + sizeof text, value).ptr);
}

std::string JsonWriter::write(const boost::json::value& value)
{
    std::string out;
    write(value, out);
    return out;
}

void JsonWriter::write(const boost::json::value& value, std::string& out)
{
    switch (value.kind()) {
    case boost::json::kind::null:
        out += "null";
        break;
    case boost::json::kind::bool_:
        out += value.get_bool() ? "true" : "false";
        break;
    case boost::json::kind::int64:
        number(value.get_int64(), out);
        break;
    // Values above the int64 maximum would not survive the signed overload, so this kind is
    // converted here.
    case boost::json::kind::uint64: {
        char text[32];
        out.append(text, std::to_chars(text, text + sizeof text, value.get_uint64()).ptr);
        break;
    }
    case boost::json::kind::double_:
        number(value.get_double(), out);
        break;
    case boost::json::kind::string:
        string(value.get_string(), out);
        break;
    case boost::json::kind::array: {
        out += '[';
        bool first = true;
        for (const auto& item : value.get_array()) {
            if (!first)
                out += ',';
            first = false;
            write(item, out);
        }
        out += ']';
        break;
    }
    case boost::json::kind::object: {
        out += '{';
        bool first = true;
        for (const auto& kv : value.get_object()) {
            if (!first)
                out += ',';
            first = false;
            string(kv.key(), out);
            out += ':';
            write(kv.value(), out);
        }
        out += '}';
        break;
    }
    }
}
