#include "platform/JsonFileStoreBackend.h"
#include "platform/KeychainSecureStore.h"
#include "platform/QtHttpClient.h"
#include "platform/QtPhotoSource.h"
#include "platform/QtScheduler.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTest>
#include <QTimer>
#include <QUuid>
#include <memory>
#include <optional>

namespace {

constexpr int kIoTimeoutMs = 20000;

// A one-request-at-a-time HTTP server on 127.0.0.1 that keeps the raw bytes of what arrives and answers
// with a fixed status and body.
class RawHttpServer {
public:
    struct Received {
        QByteArray requestLine;
        QByteArray headers; // lower-cased, one "name: value" per line
        QByteArray body;
    };

    RawHttpServer()
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                serve(socket);
        });
    }

    bool start() { return m_server.listen(QHostAddress::LocalHost, 0); }

    QString origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }
    void answerWith(int status, QByteArray body)
    {
        m_status = status;
        m_body = std::move(body);
    }
    const QList<Received>& received() const { return m_received; }

private:
    void serve(QTcpSocket* socket)
    {
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            buffer->append(socket->readAll());
            const qsizetype headEnd = buffer->indexOf("\r\n\r\n");
            if (headEnd < 0)
                return;
            const QByteArray head = buffer->left(headEnd);
            const qsizetype lineEnd = head.indexOf("\r\n");
            Received request{head.left(lineEnd), head.mid(lineEnd + 2).toLower(), {}};
            qsizetype length = 0;
            for (const QByteArray& line : request.headers.split('\n')) {
                if (line.startsWith("content-length:"))
                    length = line.mid(15).trimmed().toLongLong();
            }
            if (buffer->size() < headEnd + 4 + length)
                return;
            request.body = buffer->mid(headEnd + 4, length);
            m_received.append(request);
            socket->write("HTTP/1.1 " + QByteArray::number(m_status) +
                          " Status\r\nContent-Type: text/plain; "
                          "charset=utf-8\r\nConnection: close\r\nContent-Length: " +
                          QByteArray::number(m_body.size()) + "\r\n\r\n" + m_body);
            socket->disconnectFromHost();
        });
    }

    QTcpServer m_server;
    QList<Received> m_received;
    int m_status = 200;
    QByteArray m_body = "{}";
};

// The one completion of a request; empty until it has come.
struct Outcome {
    std::optional<HttpResult> result;
    HttpClient::Completion completion()
    {
        return [this](const HttpResult& r) { result = r; };
    }
};

// A real Secret Service answers on the session bus (`./dev test` starts one); without a bus there is none.
bool secretServiceRunning()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    // A keyring started just before the tests may take a moment to claim its name.
    return QTest::qWaitFor(
        [&] {
            return bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets")).value();
        },
        5000);
}

// A store's content as LocalStore hands it to the backend.
QByteArray textOf(const QJsonObject& content)
{
    return QJsonDocument(content).toJson(QJsonDocument::Compact);
}

QJsonObject parsedFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

} // namespace

// The Qt implementations of the platform against real sockets, files, timers and the credential store.
class QtPlatformTest : public QObject {
    Q_OBJECT

private slots:
    // --- QtHttpClient -------------------------------------------------------------------------------------

    void getSendsTheTargetByteForByte_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("php array keys") << "/json.2.0.5.php?lat=50&lon=14.4213&favs[]=1&favs[]=7&square=10";
        QTest::newRow("path form")
            << "/api/set/opening-hours/token=t%20o%2Bk&zaznam=42&data[0][from]=08%3A00";
        QTest::newRow("utf-8 escapes") << "/search.2.0.5.php?fulltext=P%C5%99%C3%ADkop%C4%9B";
        QTest::newRow("escaped delimiters") << "/search.2.0.5.php?fulltext=a%2Bb%26c%3Dd%23e%2Ff%3Fg";
        QTest::newRow("escaped percent and space") << "/search.2.0.5.php?fulltext=100%25%20sure";
        QTest::newRow("escaped sub-delimiters and brackets")
            << "/search.2.0.5.php?fulltext=%21%24%27%28%29%2A%2C%3B%40%5B%5D";
        QTest::newRow("escaped unsafe characters")
            << "/search.2.0.5.php?fulltext=%22%3C%3E%5C%5E%60%7B%7C%7D";
        QTest::newRow("no query") << "/push_unread.php";
    }
    void getSendsTheTargetByteForByte()
    {
        QFETCH(QString, target);
        RawHttpServer server;
        QVERIFY(server.start());
        server.answerWith(200, "{\"ok\":\"Příkopě\"}");
        Outcome outcome; // outlives the client, which may still complete while it goes
        QtHttpClient client(kIoTimeoutMs);

        client.get(server.origin() + target, outcome.completion());
        QVERIFY2(!outcome.result, "the completion runs later, never inside get()");

        QTRY_VERIFY_WITH_TIMEOUT(outcome.result.has_value(), kIoTimeoutMs);
        QCOMPARE(server.received().size(), 1);
        QCOMPARE(server.received().front().requestLine, "GET " + target.toUtf8() + " HTTP/1.1");
        QVERIFY(outcome.result->completed);
        QCOMPARE(outcome.result->text(), QStringLiteral("{\"ok\":\"Příkopě\"}"));
    }

    void postCarriesTheFormBodyAndItsType()
    {
        RawHttpServer server;
        QVERIFY(server.start());
        server.answerWith(200, "result=true");
        Outcome outcome; // outlives the client, which may still complete while it goes
        QtHttpClient client(kIoTimeoutMs);
        const QByteArray body = "id=3&img=a%2Bb%2F%3D&favs[]=1";

        client.post(server.origin() + "/mobileEdit2.0.5.php?id=3&x=%C5%99", body, outcome.completion());

        QTRY_VERIFY_WITH_TIMEOUT(outcome.result.has_value(), kIoTimeoutMs);
        QCOMPARE(server.received().size(), 1);
        const RawHttpServer::Received& received = server.received().front();
        QCOMPARE(received.requestLine, QByteArray("POST /mobileEdit2.0.5.php?id=3&x=%C5%99 HTTP/1.1"));
        QVERIFY2(received.headers.contains("content-type: application/x-www-form-urlencoded"),
                 received.headers.constData());
        QCOMPARE(received.body, body);
        QVERIFY(outcome.result->completed);
        QCOMPARE(outcome.result->text(), QStringLiteral("result=true"));
    }

    void errorStatusWithABodyStillCompletes_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("server error") << 500;
        QTest::newRow("not found") << 404;
    }
    void errorStatusWithABodyStillCompletes()
    {
        QFETCH(int, status);
        RawHttpServer server;
        QVERIFY(server.start());
        server.answerWith(status, "{\"error\":\"broken\"}");
        Outcome outcome; // outlives the client, which may still complete while it goes
        QtHttpClient client(kIoTimeoutMs);

        client.get(server.origin() + "/json.2.0.5.php?lat=50", outcome.completion());

        QTRY_VERIFY_WITH_TIMEOUT(outcome.result.has_value(), kIoTimeoutMs);
        QVERIFY(outcome.result->completed);
        QCOMPARE(outcome.result->status, status);
        QCOMPARE(outcome.result->text(), QStringLiteral("{\"error\":\"broken\"}"));
    }

    void aServiceThatNeverAnswersIsAnIoErrorAfterTheTimeLimit()
    {
        // Accepts the connection and reads the request, and says nothing.
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
        Outcome outcome; // outlives the client, which may still complete while it goes
        QtHttpClient client(300);

        client.get(QStringLiteral("http://127.0.0.1:%1/json.2.0.5.php?lat=50").arg(silent.serverPort()),
                   outcome.completion());

        QTRY_VERIFY_WITH_TIMEOUT(outcome.result.has_value(), kIoTimeoutMs);
        QVERIFY(!outcome.result->completed);
        QVERIFY(!outcome.result->error.isEmpty());
    }

    void unreachableHostIsAnIoError_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QByteArray>("formBody"); // empty: GET
        // A port that was just free: nothing listens there.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        const QString refused =
            QStringLiteral("http://127.0.0.1:%1/json.2.0.5.php?lat=50").arg(probe.serverPort());
        probe.close();
        QTest::newRow("refused get") << refused << QByteArray();
        QTest::newRow("refused post") << refused << QByteArray("data=1");
        QTest::newRow("no address") << QString() << QByteArray();
    }
    void unreachableHostIsAnIoError()
    {
        QFETCH(QString, address);
        QFETCH(QByteArray, formBody);
        Outcome outcome; // outlives the client, which may still complete while it goes
        QtHttpClient client(kIoTimeoutMs);

        if (formBody.isEmpty())
            client.get(address, outcome.completion());
        else
            client.post(address, formBody, outcome.completion());
        QVERIFY2(!outcome.result, "the completion runs later, never inside the call");

        QTRY_VERIFY_WITH_TIMEOUT(outcome.result.has_value(), kIoTimeoutMs);
        QVERIFY(!outcome.result->completed);
        QVERIFY(!outcome.result->error.isEmpty());
    }

    // --- JsonFileStoreBackend -----------------------------------------------------------------------------

    void storeRoundTrip()
    {
        QTemporaryDir dir;
        const QJsonObject content{{"favorites", QJsonArray{12, 7}},
                                  {"lat", 50.0875},
                                  {"street", QStringLiteral("Na Příkopě 12")},
                                  {"user", QJsonObject{{"email", "a@b.cz"}, {"id", 3}}},
                                  {"empty", QJsonValue::Null}};

        QVERIFY(JsonFileStoreBackend(dir.path()).save("kovalith", textOf(content)));

        // A new instance reads what the last one wrote, as the app does at its next start.
        JsonFileStoreBackend reopened(dir.path());
        QCOMPARE(reopened.load("kovalith"), content);
        QCOMPARE(reopened.load("viewsHistory"), QJsonObject());
    }

    void saveReplacesTheWholeFileWithValidJson()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath("not/yet/there");
        JsonFileStoreBackend backend(folder);
        QVERIFY(backend.save("kovalith", textOf({{"a", 1}, {"b", 2}})));
        QVERIFY(backend.save("kovalith", textOf({{"c", 3}})));

        QCOMPARE(parsedFile(backend.pathOf("kovalith")), QJsonObject({{"c", 3}}));
        // Nothing but the store is left behind: the temporary file was renamed onto it.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"kovalith.json"});
    }

    void saveFailsWhenTheFolderCannotExist()
    {
        QTemporaryDir dir;
        QFile blocker(dir.filePath("file"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();

        QVERIFY(!JsonFileStoreBackend(dir.filePath("file/sub")).save("kovalith", textOf({{"a", 1}})));
    }

    void corruptFileCountsAsEmptyAndIsKeptAside_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("cut short") << QByteArray("{\"favorites\": [12, 7");
        QTest::newRow("array, not object") << QByteArray("[1, 2, 3]");
        QTest::newRow("garbage") << QByteArray("\x00\xff\xfe not json", 12);
        QTest::newRow("empty file") << QByteArray();
    }
    void corruptFileCountsAsEmptyAndIsKeptAside()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        JsonFileStoreBackend backend(dir.path());
        const QString path = backend.pathOf("kovalith");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();

        QCOMPARE(backend.load("kovalith"), QJsonObject());

        QVERIFY(!QFile::exists(path));
        QFile aside(path + ".corrupt");
        QVERIFY(aside.open(QIODevice::ReadOnly));
        QCOMPARE(aside.readAll(), bytes);
        // The store goes on working from empty.
        QVERIFY(backend.save("kovalith", textOf({{"a", 1}})));
        QCOMPARE(backend.load("kovalith"), QJsonObject({{"a", 1}}));
    }

    // --- QtScheduler --------------------------------------------------------------------------------------
    // A later marker timer shows that an earlier timer had its chance to run (again).

    void singleShotRunsOnce_data()
    {
        QTest::addColumn<int>("delayMs");
        QTest::newRow("later") << 10;
        QTest::newRow("now") << 0;
        QTest::newRow("below zero means now") << -5;
    }
    void singleShotRunsOnce()
    {
        QFETCH(int, delayMs);
        QtScheduler scheduler;
        int runs = 0;
        bool marker = false;
        scheduler.singleShot(delayMs, [&] { ++runs; });
        scheduler.singleShot(200, [&] { marker = true; });

        QTRY_VERIFY_WITH_TIMEOUT(marker, kIoTimeoutMs);
        QCOMPARE(runs, 1);
    }

    void cancelStopsATimer()
    {
        QtScheduler scheduler;
        int oneShotRuns = 0;
        int repeatRuns = 0;
        bool marker = false;
        const Scheduler::TimerId oneShot = scheduler.singleShot(10, [&] { ++oneShotRuns; });
        const Scheduler::TimerId repeat = scheduler.repeating(5, [&] { ++repeatRuns; });
        scheduler.cancel(oneShot);
        // Unknown and already cancelled ids are ignored.
        scheduler.cancel(0);
        scheduler.cancel(oneShot);
        scheduler.cancel(9999);

        QTRY_VERIFY_WITH_TIMEOUT(repeatRuns >= 2, kIoTimeoutMs);
        scheduler.cancel(repeat);
        const int runsAtCancel = repeatRuns;
        scheduler.singleShot(200, [&] { marker = true; });
        QTRY_VERIFY_WITH_TIMEOUT(marker, kIoTimeoutMs);
        QCOMPARE(oneShotRuns, 0);
        QCOMPARE(repeatRuns, runsAtCancel);
    }

    void repeatingTaskCancelsItsOwnTimer()
    {
        QtScheduler scheduler;
        int runs = 0;
        bool marker = false;
        Scheduler::TimerId id = 0;
        id = scheduler.repeating(5, [&] {
            if (++runs == 3)
                scheduler.cancel(id);
        });

        QTRY_COMPARE_WITH_TIMEOUT(runs, 3, kIoTimeoutMs);
        scheduler.singleShot(200, [&] { marker = true; });
        QTRY_VERIFY_WITH_TIMEOUT(marker, kIoTimeoutMs);
        QCOMPARE(runs, 3);
    }

    void nothingRunsAfterTheSchedulerIsGone()
    {
        auto scheduler = std::make_unique<QtScheduler>();
        int runs = 0;
        bool marker = false;
        scheduler->singleShot(10, [&] { ++runs; });
        scheduler->repeating(10, [&] { ++runs; });
        scheduler.reset();

        QTimer::singleShot(200, [&] { marker = true; });
        QTRY_VERIFY_WITH_TIMEOUT(marker, kIoTimeoutMs);
        QCOMPARE(runs, 0);
    }

    // --- KeychainSecureStore ------------------------------------------------------------------------------

    void credentialStoreKeepsSecretsOrSaysItIsUnavailable()
    {
        // A fresh service name per run: parallel test runs share one keyring.
        const QString service = QStringLiteral("velmora-test-") + QUuid::createUuid().toString(QUuid::Id128);
        KeychainSecureStore store(service);
        const QString key = QStringLiteral("passHash");
        const QString digest = QStringLiteral("5f4dcc3b5aa765d61d8327deb882cf99");

        if (!secretServiceRunning()) {
            // No keyring: the store says it cannot keep the secret, and it kept it nowhere else. (Without a
            // bus the read is Unavailable too; a keyring that the bus starts on demand, with no unlocked
            // collection, finds nothing.)
            QCOMPARE(writeAndWait(store, key, digest), Status::Unavailable);
            const auto [status, value] = readAndWait(store, key);
            QVERIFY2(status == Status::Unavailable || status == Status::NotFound,
                     qPrintable(QString::number(int(status))));
            QCOMPARE(value, QString());
            return;
        }

        QCOMPARE(writeAndWait(store, key, digest), Status::Ok);
        QCOMPARE(readAndWait(store, key), std::make_pair(Status::Ok, digest));
        // A second store of the same service reads what the first wrote, through the same worker.
        {
            KeychainSecureStore again(service);
            QCOMPARE(readAndWait(again, key), std::make_pair(Status::Ok, digest));
        }
        QCOMPARE(writeAndWait(store, key, QStringLiteral("heslo ř")), Status::Ok);
        QCOMPARE(readAndWait(store, key), std::make_pair(Status::Ok, QStringLiteral("heslo ř")));
        QCOMPARE(removeAndWait(store, key), Status::Ok);
        QCOMPARE(readAndWait(store, key), std::make_pair(Status::NotFound, QString()));
        // Removing what is not there is fine.
        QCOMPARE(removeAndWait(store, key), Status::Ok);
    }

    // The keychain works on a thread of its own; what it answers arrives on the main thread, and nothing
    // arrives for a store that is gone by then.
    void credentialStoreAnswersOnTheMainThreadAndNotAfterItIsGone()
    {
        const QString service = QStringLiteral("velmora-test-") + QUuid::createUuid().toString(QUuid::Id128);
        auto answeredOn = std::make_shared<QThread*>(nullptr);
        {
            KeychainSecureStore store(service);
            store.read(QStringLiteral("loggedUser"),
                       [answeredOn](Status, const QString&) { *answeredOn = QThread::currentThread(); });
            QVERIFY(QTest::qWaitFor([&] { return *answeredOn != nullptr; }, kIoTimeoutMs));
            QCOMPARE(*answeredOn, QCoreApplication::instance()->thread());
        }

        auto lateAnswers = std::make_shared<int>(0);
        auto gone = std::make_unique<KeychainSecureStore>(service);
        gone->read(QStringLiteral("loggedUser"), [lateAnswers](Status, const QString&) { ++*lateAnswers; });
        gone->remove(QStringLiteral("passHash"), [lateAnswers](Status) { ++*lateAnswers; });
        gone.reset();
        // A live store's answer, asked after the others, comes after theirs would have.
        KeychainSecureStore live(service);
        const auto [status, value] = readAndWait(live, QStringLiteral("loggedUser"));
        QVERIFY(status != kNoAnswer);
        QCoreApplication::processEvents();
        QCOMPARE(*lateAnswers, 0);
    }

    // --- QtPhotoSource ------------------------------------------------------------------------------------

    // The camera's libraries are loaded when the owner first asks for a photo, not with the app; a machine
    // without a camera says it has none and takes nothing.
    void theCameraIsLoadedOnItsFirstUse()
    {
        QTemporaryDir cache;
        QQmlEngine engine;
        QtPhotoSource photos(cache.filePath(QStringLiteral("camera")));
        photos.attach(&engine, nullptr, nullptr);
        QVERIFY(!mapped("libQt6Multimedia.so"));

        QTest::failOnWarning(QRegularExpression(QStringLiteral("could not be (loaded|made)")));
        const bool camera = photos.hasCamera();
        QVERIFY(mapped("libQt6Multimedia.so"));
        if (!QDir(QStringLiteral("/dev")).entryList({QStringLiteral("video*")}, QDir::System).isEmpty())
            return; // A machine with a camera: whether it answers is the device's business.
        QVERIFY(!camera);
        bool taken = false;
        photos.launchCamera([&](const QUrl&) { taken = true; });
        QCoreApplication::processEvents();
        QVERIFY(!taken);
        QVERIFY(!QFile::exists(cache.filePath(QStringLiteral("camera"))));
    }

private:
    // Whether a library of that name is mapped into this process.
    static bool mapped(const char* library)
    {
        QFile maps(QStringLiteral("/proc/self/maps"));
        return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
    }

    using Status = SecureStore::Status;
    // The store's calls, each awaited; a call that never completes gives a result no case expects. The
    // results are shared with the completion, which may outlive a timed-out wait.
    static constexpr auto kNoAnswer = Status(-1);

    static Status writeAndWait(SecureStore& store, const QString& key, const QString& value)
    {
        auto status = std::make_shared<Status>(kNoAnswer);
        store.write(key, value, [status](Status s) { *status = s; });
        (void)QTest::qWaitFor([&] { return *status != kNoAnswer; }, kIoTimeoutMs);
        return *status;
    }
    static std::pair<Status, QString> readAndWait(SecureStore& store, const QString& key)
    {
        auto result = std::make_shared<std::pair<Status, QString>>(kNoAnswer, QStringLiteral("no answer"));
        store.read(key, [result](Status s, const QString& value) { *result = {s, value}; });
        (void)QTest::qWaitFor([&] { return result->first != kNoAnswer; }, kIoTimeoutMs);
        return *result;
    }
    static Status removeAndWait(SecureStore& store, const QString& key)
    {
        auto status = std::make_shared<Status>(kNoAnswer);
        store.remove(key, [status](Status s) { *status = s; });
        (void)QTest::qWaitFor([&] { return *status != kNoAnswer; }, kIoTimeoutMs);
        return *status;
    }
};

QTEST_GUILESS_MAIN(QtPlatformTest)
#include "QtPlatform_test.moc"
