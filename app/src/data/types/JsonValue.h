#pragma once

#include <QJsonValue>
#include <QString>

// The conversion rules of the service's loosely typed JSON: a numeric text reads as a number for numeric
// fields, a number as its decimal text for text fields; an absent key gives a null text or NaN; a null
// value gives 0 for a number.
class JsonValue {
public:
    JsonValue() = delete;

    // A null text for an absent key or null; a number as the shortest digits that read back as it, written
    // out in full ("12", "1.5", "420000000"; an exponent only below 1e-6 and from 1e21 on); a boolean as
    // "true" or "false".
    static QString toText(const QJsonValue& value);
    // NaN for an absent key or a text that is not a number; 0 for null and for an empty or blank text.
    static double toReal(const QJsonValue& value);
    // toReal truncated towards zero; 0 where that is NaN or out of the 32-bit range.
    static int toInt(const QJsonValue& value);
    // Absent stays absent: true when the key holds a value that is not null.
    static bool isPresent(const QJsonValue& value) { return !value.isUndefined() && !value.isNull(); }

    // The same, read in place from an object's member (an iterator's value), without copying it out.
    static QString toText(QJsonValueConstRef value);
    static double toReal(QJsonValueConstRef value);
    static int toInt(QJsonValueConstRef value);
    static bool isPresent(QJsonValueConstRef value) { return !value.isUndefined() && !value.isNull(); }
};
