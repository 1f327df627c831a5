#include "http/JsonWriter.h"

#include <charconv>
#include <cmath>

namespace {

void writeString(std::string_view text, std::string& out)
{
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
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
            if (c < 0x20) {
                out += "\\u00";
                out += kHex[c >> 4];
                out += kHex[c & 15];
            } else {
                out += ch;
            }
        }
    }
    out += '"';
}

} // namespace

std::string JsonWriter::write(const boost::json::value& value)
{
    std::string out;
    write(value, out);
    return out;
}

void JsonWriter::write(const boost::json::value& value, std::string& out)
{
    char number[32];
    switch (value.kind()) {
    case boost::json::kind::null:
        out += "null";
        break;
    case boost::json::kind::bool_:
        out += value.get_bool() ? "true" : "false";
        break;
    case boost::json::kind::int64:
        out.append(number, std::to_chars(number, number + sizeof number, value.get_int64()).ptr);
        break;
    case boost::json::kind::uint64:
        out.append(number, std::to_chars(number, number + sizeof number, value.get_uint64()).ptr);
        break;
    case boost::json::kind::double_: {
        const double d = value.get_double();
        if (!std::isfinite(d))
            out += "null"; // JSON has no NaN or infinity
        else
            out.append(number, std::to_chars(number, number + sizeof number, d).ptr);
        break;
    }
    case boost::json::kind::string:
        writeString(value.get_string(), out);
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
            writeString(kv.key(), out);
            out += ':';
            write(kv.value(), out);
        }
        out += '}';
        break;
    }
    }
}
