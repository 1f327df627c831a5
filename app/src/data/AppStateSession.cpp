#include "data/AppState.h"

#include "data/types/JsonValue.h"

#include <QJsonArray>
#include <QJsonObject>

std::optional<User> AppState::jsonToUser(const QJsonValue& usr)
{
    if (!usr.isObject())
        return std::nullopt;
    const QJsonObject o = usr.toObject();
    if (!o.contains(QLatin1String("email")) || !o.contains(QLatin1String("id"))
        || !o.contains(QLatin1String("token")))
        return std::nullopt;
    QList<int> ids;
    for (const QJsonValue& id : o.value(QLatin1String("ids")).toArray())
        ids.append(JsonValue::toInt(id));
    return User(JsonValue::toInt(o.value(QLatin1String("id"))), JsonValue::toText(o.value(QLatin1String("jmeno"))),
                JsonValue::toText(o.value(QLatin1String("prijmeni"))),
                JsonValue::toText(o.value(QLatin1String("email"))),
                JsonValue::toText(o.value(QLatin1String("token"))), ids);
}
