#include "data/AppState.h"
#include "data/AppStateCredentials.h"
#include "data/AppStateData.h"
#include "platform/SecureStore.h"

#include <QHash>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <memory>

Q_LOGGING_CATEGORY(lcCredentials, "velmora.credentials")

// The store "kovalith", the list positions and the session's credentials. Credentials go to the secure store
// only; the log names keys and statuses, never values.

namespace {

const QString storeName = QStringLiteral("kovalith");
const QString loggedUserKey = QStringLiteral("loggedUser");
const QString passHashKey = QStringLiteral("passHash");
// Long enough for the screen that shows the change to draw its first frame on a busy phone.
constexpr int deferredFlushMs = 1000;

using Status = SecureStore::Status;

// Nothing reachable: the session lasts for this run, and that is said once.
void noteUnavailable()
{
    AppStateData& data = appStateData();
    if (!data.secureStoreAvailable)
        return;
    data.secureStoreAvailable = false;
    qCWarning(lcCredentials) << "no credential store is reachable; the login lasts for this run only and is "
                                "not saved";
}

SecureStore::WriteDone reportWrite(const QString& key)
{
    return [key](Status status) {
        if (status == Status::Unavailable)
            noteUnavailable();
        else if (status != Status::Ok)
            qCWarning(lcCredentials) << "credential" << key << "could not be saved";
    };
}

void writeSecure(const QString& key, const QString& value)
{
    if (!appStateData().secureStoreAvailable)
        return;
    AppState::platform().secureStore->write(key, value, reportWrite(key));
}

QString userText(const QJsonObject& user)
{
    return QString::fromUtf8(QJsonDocument(user).toJson(QJsonDocument::Compact));
}

std::optional<User> userFromText(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isObject()) {
        qCWarning(lcCredentials) << "stored user record is not a JSON object; nobody is logged in";
        return std::nullopt;
    }
    return AppState::jsonToUser(document.object());
}

// A credential as the plain store held it, as secure-store text; empty when there is none worth keeping.
QString plainCredential(const QString& key)
{
    const QJsonValue value = AppState::store().get(key);
    if (value.isObject())
        return userText(value.toObject());
    return value.isString() ? value.toString() : QString();
}

// Takes credentials written by older versions out of the plain store at once, so they are not left in the
// clear even when the secure store cannot take them. Gives the values found, by key.
QHash<QString, QString> takePlainCredentials()
{
    LocalStore& store = AppState::store();
    QHash<QString, QString> found;
    bool changed = false;
    for (const QString& key : {loggedUserKey, passHashKey}) {
        if (!store.contains(key))
            continue;
        const QString value = plainCredential(key);
        if (!value.isEmpty())
            found.insert(key, value);
        store.remove(key);
        changed = true;
    }
    if (changed && !store.flush())
        qCWarning(lcCredentials)
            << "credentials taken out of the plain store, but the store could not be written";
    return found;
}

// Completes once both credentials are known, whichever order the secure store answers in.
struct CredentialRead {
    QString user;
    QString passHash;
    int outstanding = 2;
    std::function<void()> done;

    void settle()
    {
        if (--outstanding > 0)
            return;
        AppStateData& data = appStateData();
        data.loggedUser = userFromText(user);
        data.passHash = passHash;
        if (done)
            done();
    }
};

} // namespace

LocalStore& AppState::store()
{
    AppStateData& data = appStateData();
    if (!data.store)
        data.store = std::make_unique<LocalStore>(*platform().store, storeName);
    return *data.store;
}

void AppState::flushStoreSoon()
{
    AppStateData& data = appStateData();
    if (data.deferredFlush != 0)
        return;
    data.deferredFlush = platform().scheduler->singleShot(deferredFlushMs, [] {
        appStateData().deferredFlush = 0;
        store().flush();
    });
}

void AppState::setListPosition(double n)
{
    appStateData().listPosition = n;
}

double AppState::getListPosition()
{
    return appStateData().listPosition;
}

void AppState::setSearchListPosition(double n)
{
    appStateData().searchListPosition = n;
}

double AppState::getSearchListPosition()
{
    return appStateData().searchListPosition;
}

void saveLoggedUser(const QJsonObject& user)
{
    writeSecure(loggedUserKey, userText(user));
}

void clearLoggedUser()
{
    if (!appStateData().secureStoreAvailable)
        return;
    AppState::platform().secureStore->remove(loggedUserKey, reportWrite(loggedUserKey));
}

void savePassHash(const QString& digest)
{
    writeSecure(passHashKey, digest);
}

void loadCredentials(std::function<void()> done)
{
    const QHash<QString, QString> moved = takePlainCredentials();
    auto read = std::make_shared<CredentialRead>();
    read->done = std::move(done);
    const auto deliver = [read](const QString& key, const QString& value) {
        (key == loggedUserKey ? read->user : read->passHash) = value;
        read->settle();
    };
    for (const QString& key : {loggedUserKey, passHashKey}) {
        if (moved.contains(key)) {
            // The moved value is already at hand; the write only has to keep it for the next start.
            writeSecure(key, moved.value(key));
            deliver(key, moved.value(key));
            continue;
        }
        AppState::platform().secureStore->read(key, [key, deliver](Status status, const QString& value) {
            if (status == Status::Unavailable)
                noteUnavailable();
            deliver(key, status == Status::Ok ? value : QString());
        });
    }
}
