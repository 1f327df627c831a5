#pragma once

#include <boost/json/value.hpp>
#include <cstdint>
#include <string>
#include <string_view>

// JSON text of a Boost.JSON value with numbers in their shortest decimal form (50.0606153, not
// 5.00606153E1 as Boost 1.81 writes them) and UTF-8 left as it is.
class JsonWriter {
public:
    static std::string write(const boost::json::value& value);
    static void write(const boost::json::value& value, std::string& out);

    // The same forms piece by piece, for replies written straight into their buffer.
    static void string(std::string_view text, std::string& out);
    // The text's characters as they stand inside a JSON string, without the quotes.
    static void escaped(std::string_view text, std::string& out);
    static void number(double value, std::string& out);
    static void number(std::int64_t value, std::string& out);
};
