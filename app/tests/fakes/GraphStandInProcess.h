#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>

// The repository's Graph stand-in (tools/graph-standin) as a child process on a free loopback port,
// knowing our application (its id from the build) with a test secret and one demo Facebook user.
class GraphStandInProcess {
public:
    static inline const QString APP_SECRET = QStringLiteral("test-secret");

    explicit GraphStandInProcess(const QString& appId)
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral("/usr/bin/python3"),
                        {QStringLiteral(VELMORA_GRAPH_STANDIN), QStringLiteral("--listen"),
                         QStringLiteral("127.0.0.1:0"), QStringLiteral("--app"), appId + ':' + APP_SECRET});
        if (!m_process.waitForStarted(10000))
            return;
        while (m_origin.isEmpty() && m_process.waitForReadyRead(10000)) {
            const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
            const QRegularExpressionMatch match =
                QRegularExpression(QStringLiteral("^listening on (http://\\S+)$")).match(line);
            if (match.hasMatch())
                m_origin = match.captured(1);
        }
    }
    ~GraphStandInProcess()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }

    // "http://127.0.0.1:PORT"; empty when the stand-in did not start.
    QString origin() const { return m_origin; }
    QString host() const { return m_origin.mid(7); }

private:
    QProcess m_process;
    QString m_origin;
};
