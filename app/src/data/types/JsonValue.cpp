/*
 * Turns loosely typed JSON values into text, reals and ints. Each public overload pair hands over
 * to one template, so a copied value and a member read in place follow the same rules. Ints are
 * derived from the real reading, and numeric texts try a quick digit parser before Qt's general
 * one.
 */
#include "data/types/JsonValue.h"

#include "data/service/ServiceRequest.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// The common numeric texts ("12", "-3.7", "0.013") read straight from their digits, without the general
// reading's locale machinery; anything else (an exponent, a sign "+", "inf") gives nothing and takes the
// general way. Both round the same, so the result does not depend on the way taken.
std::optional<double> plainDecimal(QStringView text)
{
    // Bounds the stack buffer below; a longer text goes the general way.
    constexpr qsizetype longest = 64;
    if (text.isEmpty() || text.size() > longest)
        return std::nullopt;
    char digits[longest];
    bool point = false;
    // True when a digit has been seen since the start or since the point. It has to hold at the
    // point and at the end, so "-", ".5" and "5." are all left to the general reading.
    bool digitBefore = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= u'0' && c <= u'9') {
            digitBefore = true;
        } else if (c == u'.' && !point && digitBefore) {
            point = true;
            // Cleared so that the fraction needs a digit of its own.
            digitBefore = false;
        } else if (c != u'-' || i > 0) {
            return std::nullopt;
        }
        digits[i] = char(c);
    }
    double number = 0;
    if (!digitBefore || std::from_chars(digits, digits + text.size(), number).ec != std::errc())
        return std::nullopt;
    return number;
}

// For a value and for a member read in place alike.
template <class Value> QString textOf(const Value& value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double:
        return ServiceRequest::numberText(value.toDouble());
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return {};
    }
}

template <class Value> double realOf(const Value& value)
{
    switch (value.type()) {
    case QJsonValue::Double:
        return value.toDouble();
    case QJsonValue::Null:
        return 0;
    case QJsonValue::Bool:
        return value.toBool() ? 1 : 0;
    case QJsonValue::String: {
        const QString text = value.toString().trimmed();
        if (text.isEmpty())
            return 0;
        if (const std::optional<double> number = plainDecimal(text))
            return *number;
        bool ok = false;
        const double number = text.toDouble(&ok);
        return ok ? number : std::numeric_limits<double>::quiet_NaN();
    }
    // An absent key, an array or an object.
    default:
        return std::numeric_limits<double>::quiet_NaN();
    }
}

int intOf(double real)
{
    // Truncating before the range check lets 2147483647.5 through as 2147483647; -3.7 gives -3.
    // The check must precede the cast, since converting an out-of-range double to int is undefined
    // behaviour.
    const double number = std::trunc(real);
    if (std::isnan(number) || number < std::numeric_limits<int>::min() ||
        number > std::numeric_limits<int>::max())
        return 0;
    return int(number);
}

} // namespace

QString JsonValue::toText(const QJsonValue& value)
{
    return textOf(value);
}

QString JsonValue::toText(QJsonValueConstRef value)
{
    return textOf(value);
}

double JsonValue::toReal(const QJsonValue& value)
{
    return realOf(value);
}

double JsonValue::toReal(QJsonValueConstRef value)
{
    return realOf(value);
}

int JsonValue::toInt(const QJsonValue& value)
{
    return intOf(realOf(value));
}

int JsonValue::toInt(QJsonValueConstRef value)
{
    return intOf(realOf(value));
}
