#pragma once

#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>
#include <optional>

#ifndef VELMORA_SERVICE_EXECUTABLE
#error "the e2e tests need the path of velmora-service (VELMORA_SERVICE_EXECUTABLE)"
#endif

// The real velmora-service on a free loopback port, with a freshly seeded demo database in a temporary
// folder; it is stopped when the fixture goes. The service's own log goes to the test's stderr.
class ServiceProcess {
public:
    struct Owner {
        QString email;
        QString password;
    };

    ServiceProcess() = default;
    ServiceProcess(const ServiceProcess&) = delete;
    ServiceProcess& operator=(const ServiceProcess&) = delete;
    ~ServiceProcess() { stop(); }

    // Seeds and serves, with `environment` (the Graph host and the Facebook secret) added to the
    // service's and `serveArguments` after its own. False, with error() saying why, when either step fails.
    bool start(const QProcessEnvironment& environment = {}, const QStringList& serveArguments = {})
    {
        if (!m_dir.isValid())
            return failed(QStringLiteral("no temporary folder"));
        QProcess seed;
        seed.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        seed.start(executable(), {QStringLiteral("seed-demo"), QStringLiteral("--db"), databasePath()});
        if (!seed.waitForFinished(kStartMs) || seed.exitStatus() != QProcess::NormalExit ||
            seed.exitCode() != 0)
            return failed(QStringLiteral("seed-demo failed: ") + seed.errorString());
        // "  e-mail / password", one owner a line, under its heading.
        static const QRegularExpression ownerLine(QStringLiteral("^[ \\t]+(\\S+@\\S+) / (\\S+)$"),
                                                  QRegularExpression::MultilineOption);
        const QString seeded = QString::fromUtf8(seed.readAllStandardOutput());
        for (auto it = ownerLine.globalMatch(seeded); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            m_owners.append({m.captured(1), m.captured(2)});
        }
        if (m_owners.isEmpty())
            return failed(QStringLiteral("seed-demo printed no owners: ") + seeded);

        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QProcessEnvironment serviceEnvironment = QProcessEnvironment::systemEnvironment();
        serviceEnvironment.insert(environment);
        m_process.setProcessEnvironment(serviceEnvironment);
        m_serveArguments = serveArguments;
        return serve(QStringLiteral("127.0.0.1:0"));
    }

    // After stop(): serves the same database again on the same address, as after an outage.
    bool serveAgain() { return serve(m_host); }

    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        // SIGTERM: the service finishes the requests in flight and closes its database.
        m_process.terminate();
        if (!m_process.waitForFinished(kStopMs))
            m_process.kill();
        m_process.waitForFinished(kStopMs);
    }

    QString error() const { return m_error; }
    // 127.0.0.1:PORT, as the app's host settings take it.
    QString host() const { return m_host; }
    QString origin() const { return QStringLiteral("http://") + m_host; }
    QString databasePath() const { return m_dir.filePath(QStringLiteral("service.sqlite")); }
    // Where the service leaves its mail: beside the database.
    QString outboxPath() const { return m_dir.filePath(QStringLiteral("outbox")); }
    // The demo owners seed-demo printed, in its order.
    QList<Owner> owners() const { return m_owners; }

    // GET `target` (path and query, already encoded) on the service, asked directly and not through the
    // app; nothing when the request fails or the reply is not a JSON object.
    std::optional<QJsonObject> getJson(const QString& target)
    {
        const std::optional<QByteArray> body = get(origin() + target);
        const QJsonDocument document = body ? QJsonDocument::fromJson(*body) : QJsonDocument();
        return document.isObject() ? std::optional(document.object()) : std::nullopt;
    }
    // GET the whole address `url` (already encoded); the body, nothing when the request fails.
    std::optional<QByteArray> get(const QString& url)
    {
        QNetworkRequest request(QUrl::fromEncoded(url.toUtf8(), QUrl::StrictMode));
        std::unique_ptr<QNetworkReply> reply(m_network.get(request));
        QSignalSpy finished(reply.get(), &QNetworkReply::finished);
        if (!reply->isFinished() && !finished.wait(kRequestMs))
            return std::nullopt;
        if (reply->error() != QNetworkReply::NoError)
            return std::nullopt;
        return reply->readAll();
    }

private:
    static QString executable() { return QStringLiteral(VELMORA_SERVICE_EXECUTABLE); }

    bool serve(const QString& listen)
    {
        m_process.start(executable(), QStringList{QStringLiteral("serve"), QStringLiteral("--listen"), listen,
                                                  QStringLiteral("--db"), databasePath()} +
                                          m_serveArguments);
        if (!m_process.waitForStarted(kStartMs))
            return failed(QStringLiteral("serve did not start: ") + m_process.errorString());
        // Its first line names the port it bound.
        static const QRegularExpression listening(
            QStringLiteral("^listening on http://(127\\.0\\.0\\.1:\\d+)"));
        const QDeadlineTimer deadline(kStartMs);
        while (!m_process.canReadLine()) {
            if (m_process.state() != QProcess::Running || deadline.hasExpired())
                return failed(QStringLiteral("serve printed no address"));
            m_process.waitForReadyRead(100);
        }
        const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
        const QRegularExpressionMatch m = listening.match(line);
        if (!m.hasMatch())
            return failed(QStringLiteral("unexpected first line: ") + line);
        m_host = m.captured(1);
        return true;
    }

    bool failed(const QString& why)
    {
        m_error = why;
        return false;
    }

    // Generous: these bound waits for a state, they measure nothing.
    static constexpr int kStartMs = 30000;
    static constexpr int kStopMs = 15000;
    static constexpr int kRequestMs = 15000;

    QTemporaryDir m_dir;
    QProcess m_process;
    QStringList m_serveArguments;
    QNetworkAccessManager m_network;
    QString m_host;
    QString m_error;
    QList<Owner> m_owners;
};
