#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// What a notification's payload says: the quoted values of its "alert" and "id" keys, found at any depth
// (a platform may nest them, as APNs does under "aps"). The last of each in the text counts; a value that
// is not quoted (a number, an object) is not taken.
struct PushPayload {
    std::optional<QString> message;
    std::optional<int> companyId;

    // Reads the JSON text as it comes, tolerant of what it does not need to understand. An "id" that is not
    // a whole number from 1 up is passed over like a missing one.
    static PushPayload read(const QByteArray& json);
};
