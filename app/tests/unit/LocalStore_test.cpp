/*
 * Exercises the app's persistent state against a fake platform whose plain and secure stores are
 * held in memory, with one case on real files. A test typically seeds those stores, lets
 * AppState::initializeLocalStore load them, changes something and then looks both at the state and
 * at what reached the stores. A restart is played by carrying the stored content into a new fake
 * and initializing again, so whatever was only in memory is not carried over. Seeding has to come
 * before initialization, since that is when stored data is read and credentials are moved.
 */
#include "data/AppState.h"
#include "data/AppStateCredentials.h"
#include "data/AppStateData.h"
#include "data/LocalStore.h"
#include "data/ViewHistory.h"
#include "fakes/FakePlatform.h"
#include "platform/JsonFileStoreBackend.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// Tests seed and inspect the fake's stores under this name, so it has to equal the name AppState
// opens. One test also uses the same word as a key inside the store, which is unrelated.
const QString plainStore = QStringLiteral("kovalith");

// The tests repeat the id, email, company ids and token as literals, so a change here has to be
// made there too.
QJsonObject userObject()
{
    return {{"id", 12},
            {"jmeno", "Jana"},
            {"prijmeni", "Nováková"},
            {"email", "jana@example.com"},
            {"token", "t0k3n-secret"},
            {"ids", QJsonArray{9, 11}}};
}

// Distinctive enough to be searched for in the stored text, which is how a copy in the clear is
// found.
const QString digest = QStringLiteral("5f4dcc3b5aa765d61d8327deb882cf99");

QJsonObject parsed(const QString& text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

// Everything a backend ever received, as text, to look for secrets written in the clear.
QString allPlainContent(const MemoryStoreBackend& backend)
{
    QString text;
    // Walks through all named stores, not just the main one, so a secret that ended up in another
    // store is found too.
    for (const QJsonObject& content : backend.stores)
        text += QString::fromUtf8(QJsonDocument(content).toJson(QJsonDocument::Compact));
    return text;
}

// Counts the warnings that match a pattern while it lives and swallows them; every other message goes on to
// the test's own handler.
class WarningCounter {
public:
    // Qt takes a plain function pointer as message handler, so the instance is reached through a
    // static pointer. Only one counter may therefore live at a time.
    explicit WarningCounter(QRegularExpression pattern)
        : m_pattern(std::move(pattern))
    {
        // Set before the handler is installed, because handle() uses the pointer without checking
        // it.
        s_current = this;
        m_previous = qInstallMessageHandler(handle);
    }
    ~WarningCounter()
    {
        // The reverse of the constructor: the old handler goes back first, so that no message
        // reaches handle() once the pointer is null.
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    WarningCounter(const WarningCounter&) = delete;
    WarningCounter& operator=(const WarningCounter&) = delete;

    int count() const { return m_count; }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        // Both the type and the pattern must match. A debug message with the same text is passed
        // on, not counted.
        if (type == QtWarningMsg && s_current->m_pattern.match(message).hasMatch()) {
            ++s_current->m_count;
            return;
        }
        if (s_current->m_previous)
            s_current->m_previous(type, context, message);
    }

    static inline WarningCounter* s_current = nullptr;
    QRegularExpression m_pattern;
    QtMessageHandler m_previous = nullptr;
    int m_count = 0;
};

} // namespace

// The store "kovalith" across restarts, credentials kept out of it, and the register of overlays shown.
class LocalStoreTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakePlatform> fake;

    // A new run of the app over what the previous run left on the device.
    void restart()
    {
        // The old fake has to stay alive until its content is copied; the assignment to fake then
        // destroys it. Save counts, written texts and the geolocation setting are not carried
        // over, so the new run starts with the new fake's own.
        auto next = std::make_unique<FakePlatform>();
        next->store.stores = fake->store.stores;
        next->secureStore.values = fake->secureStore.values;
        next->secureStore.available = fake->secureStore.available;
        fake = std::move(next);
        AppState::initializeLocalStore();
    }

private slots:
    // Qt Test calls this before each test function and before each data row, so no row sees what
    // another one stored.
    void init()
    {
        fake = std::make_unique<FakePlatform>();
        fake->geolocation.supported = false;
    }

    void freshInstallHasNothingStored()
    {
        AppState::initializeLocalStore();
        // With neither a stored position nor geolocation, the location falls back to 50, 15. Other
        // tests rely on this pair to show that nothing was loaded.
        QCOMPARE(AppState::getLastLocation(), (QList<double>{50, 15}));
        QVERIFY(AppState::getFavorites().isEmpty());
        QVERIFY(!AppState::loggedIn());
        QVERIFY(!AppState::getUserInfo());
        QVERIFY(!ViewHistory::alreadyRegistered("tutorial"));
        QCOMPARE(AppState::getListPosition(), 0.0);
        QCOMPARE(AppState::getSearchListPosition(), 0.0);
    }

    void flushedStateSurvivesARestart()
    {
        fake->geolocation.supported = true;
        AppState::initializeLocalStore();
        // The reported position and the registered view have to come before the change to the
        // favorites below, because a flush after that change would write the favorites as well.
        fake->geolocation.report(49.2, 16.6);
        ViewHistory::registerView("tutorial");
        AppState::setListPosition(340.5);
        AppState::setSearchListPosition(80);
        // Changed in memory but never flushed: a forced stop loses it.
        AppState::store().set("favorites", QJsonArray{4});

        restart();
        // The restart copies only what reached the backend, so finding 49.2, 16.6 again proves
        // that the report led to a write without an explicit flush in the test.
        QCOMPARE(AppState::getLocation(), (QList<double>{49.2, 16.6}));
        QVERIFY(ViewHistory::alreadyRegistered("tutorial"));
        QVERIFY(AppState::getFavorites().isEmpty());
        // List positions live for the run only.
        QCOMPARE(AppState::getListPosition(), 0.0);
        QCOMPARE(AppState::getSearchListPosition(), 0.0);
    }

    void everyFlushWritesTheContentAsItIsThen()
    {
        LocalStore store(fake->store, plainStore);
        // Looks the content up anew at each call, so each comparison sees the latest flush.
        const auto written = [this] { return fake->store.stores.value(plainStore); };

        // A list given with its text as it arrived (here a piece of a reply) is written as that text.
        store.set("kovalith", QJsonArray{1, 2}, JsonText::Piece("{\"kovalith\": [1, 2]}", 13, 6));
        store.set("gps_lat", 50.087);
        // The piece starts at offset 13 of the reply and is 6 characters long, which gives [1, 2]
        // with its space. Compact output would be [1,2], so the space in the expected bytes proves
        // that the given text was used.
        QVERIFY(store.flush());
        QCOMPARE(fake->store.texts.value(plainStore), QByteArray(R"({"gps_lat":50.087,"kovalith":[1, 2]})"));

        // A value set again without its text is written out anew, not as the text it had.
        store.set("kovalith", QJsonArray{3});
        QVERIFY(store.flush());
        QCOMPARE(written(), (QJsonObject{{"gps_lat", 50.087}, {"kovalith", QJsonArray{3}}}));

        // Removing a key must drop its kept text too. If the text [7] outlived the removal, the
        // flush would write it in place of the new value [9]. The removed "kovalith" must be gone
        // from the output altogether.
        store.remove("kovalith");
        store.set("favorites", QJsonArray{7}, JsonText::Piece("[7]"));
        store.remove("favorites");
        store.set("favorites", QJsonArray{9});
        QVERIFY(store.flush());
        QCOMPARE(written(), (QJsonObject{{"gps_lat", 50.087}, {"favorites", QJsonArray{9}}}));

        // What was written is what the next run reads.
        QCOMPARE(LocalStore(fake->store, plainStore).get("favorites"), QJsonValue(QJsonArray{9}));
    }

    void aCorruptStoreFileCountsAsEmptyAndIsKeptAside()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        JsonFileStoreBackend backend(dir.path());
        // Cut off in the middle of the second number. The latitude before the cut is still
        // readable, but the test expects the defaults, so nothing is salvaged from a torn file.
        const QByteArray torn = R"({"gps_lat": 49.2, "gps_lon": 16.)";
        {
            // The inner block closes the file, which writes out QFile's buffer before the backend
            // reads it.
            QFile file(backend.pathOf(plainStore));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(torn);
        }
        // Only the plain store is swapped for real files; the rest of the platform stays fake. It
        // is installed before initialization so that the torn file is what gets loaded.
        Platform platform = fake->platform();
        platform.store = &backend;
        AppState::install(platform);

        AppState::initializeLocalStore();
        QCOMPARE(AppState::getLastLocation(), (QList<double>{50, 15}));
        QFile aside(backend.pathOf(plainStore) + ".corrupt");
        QVERIFY(aside.open(QIODevice::ReadOnly));
        QCOMPARE(aside.readAll(), torn);

        // The next flush writes a sound file that a later run reads back.
        AppState::savePosition();
        // The saved position is the default one in memory, so 50.0 and not the 49.2 of the torn
        // file shows that the content was replaced.
        QCOMPARE(LocalStore(backend, plainStore).get("gps_lat").toDouble(), 50.0);
    }

    void credentialsMoveOutOfThePlainStoreAndTheSessionIsRestored()
    {
        // The state of a device that still has its credentials in the plain store, next to an
        // ordinary value that must stay where it is.
        fake->store.stores[plainStore] = {
            {"loggedUser", userObject()}, {"passHash", digest}, {"favorites", QJsonArray{3}}};
        AppState::initializeLocalStore();

        QVERIFY(AppState::loggedIn());
        QCOMPARE(AppState::getUserInfo()->email(), QString("jana@example.com"));
        QCOMPARE(AppState::getUserCompanyIDs(), (QList<int>{9, 11}));
        QCOMPARE(appStateData().passHash, digest);
        const QJsonObject onDevice = fake->store.stores[plainStore];
        QVERIFY(!onDevice.contains("loggedUser"));
        QVERIFY(!onDevice.contains("passHash"));
        QCOMPARE(onDevice.value("favorites").toArray(), QJsonArray{3});
        // Compared as parsed objects, so the spacing and key order of the stored text do not
        // matter.
        QCOMPARE(parsed(fake->secureStore.values.value("loggedUser")), userObject());
        QCOMPARE(fake->secureStore.values.value("passHash"), digest);

        // The next run finds them in the secure store only.
        restart();
        QVERIFY(AppState::loggedIn());
        QCOMPARE(AppState::getUserInfo()->id(), 12);
        QCOMPARE(appStateData().passHash, digest);
    }

    void aBrokenUserRecordLeavesNobodyLoggedIn()
    {
        // The record is cut off after the key. The valid hash beside it must not be enough to
        // count as a login.
        fake->secureStore.values.insert("loggedUser", "{\"email\":");
        fake->secureStore.values.insert("passHash", digest);
        AppState::initializeLocalStore();
        QVERIFY(!AppState::loggedIn());
        QVERIFY(!AppState::getUserInfo());
    }

    void withoutAKeyringTheSessionLastsForTheRunAndNothingIsInTheClear()
    {
        // The credentials start out in the plain store and have nowhere to move. They must still
        // leave it, and live on in memory only.
        fake->secureStore.available = false;
        fake->store.stores[plainStore] = {{"loggedUser", userObject()}, {"passHash", digest}};
        const WarningCounter unreachable(QRegularExpression("no credential store is reachable"));

        AppState::initializeLocalStore();
        QVERIFY(AppState::loggedIn());
        QCOMPARE(AppState::getUserInfo()->email(), QString("jana@example.com"));
        QCOMPARE(appStateData().passHash, digest);
        QVERIFY(!appStateData().secureStoreAvailable);

        // A later login is not written anywhere either.
        saveLoggedUser(userObject());
        savePassHash(digest);
        clearLoggedUser();
        // Taken after the move, a login and a logout, so one search covers what each of them could
        // have written.
        const QString plain = allPlainContent(fake->store);
        QVERIFY(!plain.contains("t0k3n-secret"));
        QVERIFY(!plain.contains(digest));
        QVERIFY(fake->secureStore.values.isEmpty());
        // Said once, however many credentials could not be kept.
        QCOMPARE(unreachable.count(), 1);

        // The next run says it again, and has nobody to restore.
        restart();
        // The restart carries the unavailable keyring over, so the warning comes once more and the
        // total is 2. The counter spans both runs.
        QVERIFY(!AppState::loggedIn());
        QCOMPARE(unreachable.count(), 2);
    }

    void loginAndLogoutReachTheSecureStoreOnly()
    {
        AppState::initializeLocalStore();
        saveLoggedUser(userObject());
        savePassHash(digest);
        QCOMPARE(parsed(fake->secureStore.values.value("loggedUser")), userObject());
        QCOMPARE(fake->secureStore.values.value("passHash"), digest);
        // The secure store was reachable this time, and still no copy of the token may be left in
        // the plain stores.
        QVERIFY(!allPlainContent(fake->store).contains("t0k3n-secret"));

        clearLoggedUser();
        QVERIFY(!fake->secureStore.values.contains("loggedUser"));
        // Initializing again shows that the logout also holds for the next run, not just for the
        // state in memory.
        restart();
        QVERIFY(!AppState::loggedIn());
    }

    void viewHistory_data()
    {
        // Each step is a sign and a view name: + registers the view, - unregisters it. The two
        // flags are the expected state of "tutorial" and "favorites_map_help" after the last step.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("tutorial");
        QTest::addColumn<bool>("help");

        QTest::newRow("fresh") << QStringList{} << false << false;
        QTest::newRow("registered") << QStringList{"+tutorial"} << true << false;
        QTest::newRow("unregistered again") << QStringList{"+tutorial", "-tutorial"} << false << false;
        QTest::newRow("views are separate")
            << QStringList{"+favorites_map_help", "+tutorial", "-tutorial"} << false << true;
    }

    void viewHistory()
    {
        QFETCH(QStringList, steps);
        QFETCH(bool, tutorial);
        QFETCH(bool, help);

        for (const QString& step : steps) {
            // Read before the step, and 0 if the store was never saved. The check below expects
            // exactly one more save, so each change is written at once and does not wait for a
            // later flush.
            const int saves = fake->store.saves.value("viewsHistory");
            const QString view = step.mid(1);
            if (step.startsWith('+'))
                ViewHistory::registerView(view);
            else
                ViewHistory::unregisterView(view);
            QCOMPARE(fake->store.saves.value("viewsHistory"), saves + 1);
        }
        QCOMPARE(ViewHistory::alreadyRegistered("tutorial"), tutorial);
        QCOMPARE(ViewHistory::alreadyRegistered("favorites_map_help"), help);

        // The same answers are expected from the stored content alone. In the last row the removal
        // of "tutorial" must persist without taking "favorites_map_help" with it.
        restart();
        QCOMPARE(ViewHistory::alreadyRegistered("tutorial"), tutorial);
        QCOMPARE(ViewHistory::alreadyRegistered("favorites_map_help"), help);
    }
};

QTEST_GUILESS_MAIN(LocalStoreTest)
#include "LocalStore_test.moc"
