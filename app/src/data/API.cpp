#include "data/API.h"

#include "data/AppState.h"
#include "data/service/ReplyReader.h"
#include "data/service/ServiceClient.h"
#include "data/service/ServiceHosts.h"
#include "data/types/JsonValue.h"
#include "data/types/OpeningHours.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <optional>

Q_LOGGING_CATEGORY(lcApi, "velmora.api")

namespace {

// The reply as a JSON value; nothing when it is not JSON. Qt parses only objects and arrays at the top,
// so the reply is read as the one element of an array: a bare "null" is JSON too.
std::optional<QJsonValue> jsonReply(const HttpResult& result, const QString& path)
{
    if (!result.completed) {
        qCInfo(lcApi) << "request failed:" << path;
        return std::nullopt;
    }
    QJsonParseError error{};
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray("[") + result.body + QByteArray("]"), &error);
    if (error.error != QJsonParseError::NoError || document.array().size() != 1) {
        qCInfo(lcApi) << "reply is not JSON:" << path;
        return std::nullopt;
    }
    return document.array().first();
}

bool isTrue(const QJsonValue& success)
{
    return success == QJsonValue(true) || success == QJsonValue(QStringLiteral("true"));
}

} // namespace

API& API::defaultInstance()
{
    static API instance;
    return instance;
}

void API::getOpeningHours(int id, HoursCallback callback, std::function<void()> failed)
{
    if (!callback)
        return;
    const ServiceRequest request =
        ServiceRequest::query(QStringLiteral("/api/get/opening-hours/") + QString::number(id));
    ServiceClient::get(request, [path = request.path(), callback = std::move(callback),
                                 failed = std::move(failed)](const HttpResult& result) {
            const auto fail = [&failed] {
                if (failed)
                    failed();
            };
            const std::optional<QJsonValue> reply = jsonReply(result, path);
            if (!reply)
                return fail();
            const QJsonObject o = reply->toObject();
            const QJsonValue success = o.value(QLatin1String("success"));
            const QJsonValue data = o.value(QLatin1String("data"));
            OpeningHours hours;
            // No hours stored, or none sent: the empty week.
            if (!JsonValue::isPresent(success) || success == QJsonValue(QStringLiteral("false")) ||
                !JsonValue::isPresent(data) ||
                (success == QJsonValue(QStringLiteral("true")) && data.toArray().isEmpty())) {
                callback(hours);
                return;
            }
            if (!isTrue(success))
                return fail();
            hours.setAll(data.toArray());
            callback(hours);
        });
}

void API::setOpeningHours(int id, const OpeningHours& op, SavedCallback callback)
{
    // The login token authorises the change; the `/api/set/` endpoints take their pairs in the path.
    ServiceRequest request = ServiceRequest::pathForm(QStringLiteral("/api/set/opening-hours/"));
    request.add("token", AppState::loginToken()).add("zaznam", id);
    for (int day = 0; day < OpeningHours::DAYS; ++day) {
        const QStringList times = op.getDay(day);
        request.add(QStringLiteral("data[%1][from]").arg(day), times.value(0));
        request.add(QStringLiteral("data[%1][until]").arg(day), times.value(1));
    }
    ServiceClient::get(request,
                       [path = request.path(), callback = std::move(callback)](const HttpResult& result) {
                           if (!callback)
                               return;
                           // A failed request or a reply that is no JSON is a save that did not happen.
                           const std::optional<QJsonValue> reply = jsonReply(result, path);
                           callback(reply && isTrue(reply->toObject().value(QLatin1String("success"))));
                       });
}

void API::getShareURL(int id, AddressCallback callback)
{
    if (!callback)
        return;
    const ServiceRequest request = ServiceRequest::query(QStringLiteral("/shareHash.php")).add("id", id);
    ServiceClient::get(request, [callback = std::move(callback)](const HttpResult& result) {
        if (!result.completed) {
            qCInfo(lcApi) << "request failed: /shareHash.php";
            callback(QString());
            return;
        }
        // Without a hash there is no profile to point at.
        const QString hash = ReplyReader::urlVariables(result.body).value(QStringLiteral("hash"));
        if (hash.isEmpty()) {
            callback(QString());
            return;
        }
        callback(ServiceHosts::web() + QStringLiteral("/profile/index.php?h=") +
                 ServiceRequest::encode(hash));
    });
}
