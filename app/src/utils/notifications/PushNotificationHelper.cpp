/*
 * Keeps the push token in memory only, in one function-local static that starts as a null text.
 */
#include "utils/notifications/PushNotificationHelper.h"

namespace {

QString& heldToken()
{
    static QString token;
    return token;
}

} // namespace

QString PushNotificationHelper::getToken()
{
    return heldToken();
}

void PushNotificationHelper::setToken(const QString& token)
{
    heldToken() = token;
}

void PushNotificationHelper::reset()
{
    heldToken() = QString();
}
