/*
 * Registers the device with the push extension, reports its token to the service, and turns an
 * incoming notification into an alert, a question or an opened company detail. registerDevice
 * connects the extension's signals; a success stores the token and leads to
 * sendDeviceRegistration, at once or after the stored login is read. Payloads go through
 * PushPayload into the shared PushState, and notificationReceived then chooses what the user sees
 * by whether the home page has loaded, the map is showing and a company is known.
 */
#include "data/push/PushNotificationHelper.h"

#include "data/AppState.h"
#include "data/CompanyDataContainer.h"
#include "data/StartupProgress.h"
#include "data/languages/ILanguage.h"
#include "data/languages/L.h"
#include "data/push/PushPayload.h"
#include "data/service/ServiceClient.h"
#include "data/types/Company.h"
#include "platform/Platform.h"
#include "platform/PushExtension.h"
#include "platform/Scheduler.h"
#include "velmora_settings.h"

#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcPush, "velmora.push")

namespace {

constexpr int OPEN_FAILED_ALERT_MS = 5000;
constexpr int MESSAGE_ONLY_ALERT_MS = 5000;

struct PushState {
    QString token;
    QString message = PushNotificationHelper::DEFAULT_MESSAGE;
    int companyId = 0;
    // Turns null by itself when the extension is destroyed, which is why the registration steps
    // check it again before they use it.
    QPointer<PushExtension> extension;
    QList<QMetaObject::Connection> connections;
    QMetaObject::Connection errorConnection;
    QMetaObject::Connection credentialsConnection;
};

PushState& state()
{
    // Built on the first call rather than at program start, because its message is copied from
    // DEFAULT_MESSAGE, itself a static object.
    static PushState s;
    return s;
}

bool mapShowing()
{
    const QObject* view = AppState::mapView();
    return view && view->property("visible").toBool();
}

} // namespace

void PushNotificationHelper::registerDevice()
{
    PushExtension* extension = AppState::platform().push;
    if (!extension)
        return;
    // Drops the connections of an earlier call, so registering twice does not handle one
    // notification twice. It also forgets the token until the extension reports success again.
    reset();
    PushState& s = state();
    s.extension = extension;
    s.connections = {
        QObject::connect(extension, &PushExtension::registrationSucceeded, [] { registrationSucceeded(); }),
        QObject::connect(extension, &PushExtension::unregistered,
                         [] { qCInfo(lcPush) << "the push service no longer knows this device"; }),
        QObject::connect(extension, &PushExtension::notificationReceived,
                         [](const QByteArray& payload) { notificationReceived(payload); }),
        QObject::connect(extension, &PushExtension::ioError,
                         [](const QString& message) { qCInfo(lcPush) << "push I/O error:" << message; }),
    };
    // Only the first error is heard: an extension that keeps failing does not fill the log.
    s.errorConnection = QObject::connect(extension, &PushExtension::error, [](const QString& message) {
        qCWarning(lcPush) << "push error:" << message;
        QObject::disconnect(state().errorConnection);
    });
    // Comes after the connections, so that even an answer given during this call is heard.
    extension->registerDevice(QStringLiteral(VELMORA_PUSH_SENDER_ID));
}

QString PushNotificationHelper::getToken()
{
    return state().token;
}

QString PushNotificationHelper::message()
{
    return state().message;
}

int PushNotificationHelper::companyId()
{
    return state().companyId;
}

QString PushNotificationHelper::platformOf(const QString& versionDescription)
{
    const QString lower = versionDescription.toLower();
    // The match is by part of the text in any case, so "Android 13" gives "android"; a description
    // that holds neither word falls through to "ios".
    if (lower.contains(QLatin1String("android")))
        return QStringLiteral("android");
    // The desktop build's devices are the service's MQTT broker's, not APNs'.
    if (lower.contains(QLatin1String("desktop")))
        return QStringLiteral("desktop");
    return QStringLiteral("ios");
}

void PushNotificationHelper::setToken(const QString& token)
{
    state().token = token;
}

void PushNotificationHelper::reset()
{
    PushState& s = state();
    // Letting go of a QMetaObject::Connection does not disconnect it, so the signals are cut
    // before the handles are overwritten below.
    for (const QMetaObject::Connection& connection : std::as_const(s.connections))
        QObject::disconnect(connection);
    QObject::disconnect(s.errorConnection);
    QObject::disconnect(s.credentialsConnection);
    s = PushState();
}

void PushNotificationHelper::registrationSucceeded()
{
    PushState& s = state();
    if (!s.extension)
        return;
    s.token = s.extension->token();
    // The service links the device to whoever is logged in, which is known once the stored login is read.
    if (AppState::credentialsPending()) {
        // Registration may succeed again while the login is still pending; replacing the earlier
        // connection keeps it to one request when the login arrives.
        QObject::disconnect(s.credentialsConnection);
        s.credentialsConnection =
            QObject::connect(&AppState::startupProgress(), &StartupProgress::credentialsLoaded, [] {
                // Runs once: a later credentialsLoaded must not send the registration again.
                QObject::disconnect(state().credentialsConnection);
                sendDeviceRegistration();
            });
    } else {
        sendDeviceRegistration();
    }
    // Does not wait for the login: the token alone is handed over.
    AppState::loadUnreadNotifications(s.token);
}

void PushNotificationHelper::sendDeviceRegistration()
{
    PushState& s = state();
    if (!s.extension || s.token.isEmpty())
        return;
    // Without a logged-in user the id in the path is 0, as in "/PUSH/api/0/device/android/…".
    const std::optional<User> user = AppState::loggedIn() ? AppState::getUserInfo() : std::nullopt;
    // The three texts are filled in by one arg call, which replaces in a single pass. Chained
    // calls could take a percent escape in the encoded token for a place marker.
    const QString path =
        QStringLiteral("/PUSH/api/%1/device/%2/%3")
            .arg(user ? QString::number(user->id()) : QStringLiteral("0"),
                 platformOf(s.extension->versionDescription()), ServiceRequest::encode(s.token));
    ServiceClient::get(ServiceRequest::query(path), [](const HttpResult& result) {
        // The path carries the token: only the outcome is logged.
        if (result.completed)
            qCInfo(lcPush) << "device registered";
        else
            qCInfo(lcPush) << "the device registration failed";
    });
}

void PushNotificationHelper::notificationReceived(const QByteArray& payload)
{
    PushState& s = state();
    const PushPayload read = PushPayload::read(payload);
    if (read.message)
        s.message = *read.message;
    if (read.companyId) {
        s.companyId = *read.companyId;
        // Starts loading a company not held yet, for its name in a later question.
        CompanyDataContainer::defaultInstance().getCompany(s.companyId);
    }
    // The callbacks below capture this copy, so a notification that arrives while the question is
    // open does not change which company YES opens.
    const int companyId = s.companyId;
    // During start-up no question is asked: a known company opens directly, and without one the
    // message is only kept for message().
    if (!AppState::getHomePageLoaded()) {
        if (companyId > 0)
            openDetail(companyId);
        return;
    }
    // The native web view would cover the question. On a two-pane stage the map is always beside the
    // list, so silence there would mean no question ever: the map steps aside while the question shows.
    QPointer<QObject> mapAside;
    if (mapShowing()) {
        if (!AppState::twoPane())
            return;
        mapAside = AppState::mapView();
        AppState::hideMapWebView();
    }
    // Does nothing when the map was not hidden above, or when its view has been destroyed since,
    // as the pointer is null in both cases.
    const auto mapBack = [mapAside] {
        if (mapAside)
            mapAside->setProperty("visible", true);
    };
    if (companyId < 1) {
        // No company to open: the message alone, rather than a question that leads nowhere.
        AppState::showAlert(s.message, QString(), MESSAGE_ONLY_ALERT_MS);
        // This alert has no button to hang the map's return on, so a timer as long as the alert
        // brings it back.
        AppState::platform().scheduler->singleShot(MESSAGE_ONLY_ALERT_MS, mapBack);
        return;
    }
    // The load started above may not have finished; the question is then shown without a title
    // instead of waiting for the name.
    const Company* company = CompanyDataContainer::defaultInstance().find(companyId);
    AppState::showAlertWithButtons(s.message + QUESTION, company ? company->name() : QString(), {YES, NO},
                                   {[companyId] { openDetail(companyId); }, mapBack});
}

void PushNotificationHelper::openDetail(int companyId)
{
    // The first callback runs once the detail is available, the second when it could not be
    // loaded. The company is selected before reinitializeDetail, which is given no id of its own,
    // and the screen is shown last.
    AppState::loadMissingDetail(
        companyId,
        [companyId](const std::shared_ptr<Company>&) {
            AppState::setLastScreenEvent(QStringLiteral("homeScreen"));
            AppState::selectDetail(companyId);
            AppState::hideMapWebView();
            AppState::reinitializeDetail();
            AppState::showScreen(QStringLiteral("detailScreen"));
        },
        [] {
            const ILanguage& texts = L::current();
            AppState::removeAlert();
            AppState::showAlert(texts.SERVER_ERROR(), texts.ERROR(), OPEN_FAILED_ALERT_MS);
        });
}
