/*
 * Runs the app's executable as a child process, once per data row, against a service that the
 * fixture starts once for the whole class. Each row has its own temporary folder for the app's
 * data and its pictures. The test judges the run from outside: by the exit, by the step log and by
 * the pictures written.
 */
#include "E2eFixture.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#ifndef VELMORA_APP_EXECUTABLE
#error "the tour test needs the path of velmora (VELMORA_APP_EXECUTABLE)"
#endif

// `velmora --tour` as `./dev tour` runs it, on the start of a fresh installation (VELMORA_TOUR_FLOWS=start)
// against the real service: a phone whose position is fixed and one whose location has not come yet both
// get through the waiting screen, the tutorial and the home list.
class TourTest : public QObject {
    Q_OBJECT

    E2eFixture m_e2e;

private slots:
    void initTestCase()
    {
        QVERIFY2(m_e2e.start({.app = E2eFixture::AppStart::None}), qPrintable(m_e2e.error()));
    }

    void cleanupTestCase() { m_e2e.stop(); }

    void theStartPassesWithOrWithoutAPosition_data()
    {
        QTest::addColumn<QStringList>("position");
        // A row holds extra arguments for the command line; the empty list adds none, so that run
        // gets no --position at all.
        QTest::newRow("a fixed position") << QStringList{"--position", "50.0755,14.4378"};
        QTest::newRow("no position") << QStringList{};
    }
    void theStartPassesWithOrWithoutAPosition()
    {
        QFETCH(QStringList, position);
        // Declared before the process, so it is destroyed after it: when a check fails early,
        // QProcess kills the child before the folder is removed.
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString shots = folder.filePath("shots");
        QProcess app;
        app.setProcessChannelMode(QProcess::ForwardedChannels);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("VELMORA_TOUR_FLOWS", "start");
        app.setProcessEnvironment(environment);
        const QString host = m_e2e.service.host();
        app.start(VELMORA_APP_EXECUTABLE,
                  QStringList{"--service-host", host, "--web-host", host, "--maps-host", host,
                              "--maps-site-host", host, "--analytics-host", host, "--data-dir",
                              folder.filePath("app"), "--tour", shots} +
                      position);
        // False after two minutes, and also when the executable could not be started.
        QVERIFY(app.waitForFinished(120000));
        QFile log(shots + "/tour.txt");
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString steps = QString::fromUtf8(log.readAll());
        // Checked before the exit code, which means nothing after a crash. The log is read earlier
        // so that a non-zero code can print the steps reached.
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QVERIFY2(app.exitCode() == 0, qPrintable(steps));
        QCOMPARE(steps, QString("01\twaiting screen\twaitingScreen\t01-waiting-screen.png\n"
                                "02\ttutorial's first page\thomeScreen\t02-tutorial's-first-page.png\n"
                                "03\thome list\thomeScreen\t03-home-list.png\n"));
        // An image that is missing or cannot be decoded loads as a null QImage of width 0.
        for (const QString& picture :
             {"01-waiting-screen.png", "02-tutorial's-first-page.png", "03-home-list.png"})
            QVERIFY2(QImage(shots + "/" + picture).width() > 0, qPrintable(picture));
    }
};

VELMORA_E2E_MAIN(TourTest)
#include "Tour_test.moc"
