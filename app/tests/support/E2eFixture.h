#pragma once

#include "AppUnderTest.h"
#include "ServiceProcess.h"
#include "fakes/GraphStandInProcess.h"
#include "support/BrokerProcess.h"
#include "velmora_settings.h"

#include <QTemporaryDir>
#include <filesystem>
#include <memory>

// The world of an end-to-end test, started in its initTestCase and stopped in its cleanupTestCase: a data
// folder, the Graph stand-in and a private push broker when the test needs them, the service with a freshly
// seeded demo database (pointed at both), and the app against all of it.
class E2eFixture {
public:
    enum class AppStart {
        None,    // the test starts the app itself (startApp), or runs without it
        Started, // its window is up
        Settled, // and it shows the home list with no alert up
    };
    struct Parts {
        // Facebook's Graph stand-in, knowing our application.
        bool graph = false;
        // A broker with the desktop apps' account: the service delivers through it, the app listens on it.
        bool broker = false;
        bool service = true;
        AppStart app = AppStart::Settled;
    };

    // The desktop apps' shared account at the broker.
    static inline const QString deviceUser = QStringLiteral("velmora-device");
    static inline const QString devicePassword = QStringLiteral("e2e-device-secret");

    E2eFixture() = default;
    E2eFixture(const E2eFixture&) = delete;
    E2eFixture& operator=(const E2eFixture&) = delete;
    ~E2eFixture() { stop(); }

    // Starts `parts` in order; false, with error() saying why, when one does not come up.
    bool start() { return start(Parts()); }
    bool start(const Parts& parts)
    {
        if (!folder.isValid())
            return failed(QStringLiteral("no temporary folder"));
        QProcessEnvironment environment;
        // The map shows the service's demo streets, as in `./dev run`.
        QStringList arguments{QStringLiteral("--tile-url"), QStringLiteral("/tiles/{z}/{x}/{y}.png")};
        if (parts.graph) {
            graph = std::make_unique<GraphStandInProcess>(QStringLiteral(VELMORA_FACEBOOK_APP_ID));
            if (graph->origin().isEmpty())
                return failed(QStringLiteral("the Graph stand-in did not start"));
            environment.insert(QStringLiteral("VELMORA_GRAPH_HOST"), graph->host());
            environment.insert(QStringLiteral("VELMORA_FACEBOOK_APP_ID"),
                               QStringLiteral(VELMORA_FACEBOOK_APP_ID));
            environment.insert(QStringLiteral("VELMORA_FACEBOOK_APP_SECRET"),
                               GraphStandInProcess::APP_SECRET);
        }
        if (parts.broker) {
            const std::filesystem::path brokerFolder =
                folder.filePath(QStringLiteral("broker")).toStdString();
            std::filesystem::create_directories(brokerFolder);
            broker = std::make_unique<BrokerProcess>(brokerFolder);
            broker->addDevice(deviceUser.toStdString(), devicePassword.toStdString());
            if (!broker->start())
                return failed(QStringLiteral("the broker did not start"));
            arguments << QStringLiteral("--push-broker") << QString::fromStdString(broker->url())
                      << QStringLiteral("--push-broker-password-file")
                      << QString::fromStdString(broker->servicePasswordFile().string());
            // What the desktop app logs in to the broker with.
            qputenv("VELMORA_PUSH_GATEWAY_PASSWORD", devicePassword.toUtf8());
        }
        if (parts.service && !service.start(environment, arguments))
            return failed(service.error());
        return parts.app == AppStart::None || startApp(parts.app);
    }

    // Starts the app against the service and whatever else runs; again after app.stop(), the next start of
    // the same device.
    bool startApp(AppStart how = AppStart::Settled)
    {
        if (graph)
            app.graphHost = graph->host();
        if (broker)
            app.pushGateway = gateway();
        if (!app.start(service.host()))
            return failed(QStringLiteral("the app did not start"));
        m_appStarted = true;
        if (how != AppStart::Settled)
            return true;
        if (!app.waitForScreen(Main::HOME_SCREEN))
            return failed(QStringLiteral("the app did not reach its home list"));
        if (!QTest::qWaitFor([] { return !AppState::alertPresent(); }, AppUnderTest::kWaitMs))
            return failed(QStringLiteral("an alert stayed over the home list"));
        return true;
    }

    // Stops what was started, the app first.
    void stop()
    {
        if (m_appStarted)
            app.stop();
        m_appStarted = false;
        service.stop();
        if (broker)
            broker->stop();
        graph.reset();
    }

    QString error() const { return m_error; }
    // The broker's HOST:PORT, as the app's push gateway setting takes it.
    QString gateway() const { return QStringLiteral("127.0.0.1:%1").arg(broker->port()); }

    // Beside the broker's folder, for what a test keeps of its own.
    QTemporaryDir folder;
    std::unique_ptr<GraphStandInProcess> graph;
    std::unique_ptr<BrokerProcess> broker;
    ServiceProcess service;
    AppUnderTest app;

private:
    bool failed(const QString& why)
    {
        m_error = why;
        return false;
    }

    bool m_appStarted = false;
    QString m_error;
};
