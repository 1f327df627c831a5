// The app's resident memory while it is used: the home list scrolled up and down and a company detail opened
// and left about every seven seconds, against the real service with the demo catalogue. The memory is
// printed after each period and at twice its length, so a growth without bound shows as the second
// figure running away from the first.
//   VELMORA_SCROLL_SECONDS=N bench-scroll-memory   (the period; 60 s by default)

#include "AppUnderTest.h"
#include "ServiceProcess.h"

#include <QElapsedTimer>
#include <QFile>
#include <cstdio>

namespace {

long long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

} // namespace

class ScrollMemory : public QObject {
    Q_OBJECT

private slots:
    void scrollAndOpenDetails()
    {
        const int seconds = qEnvironmentVariableIntValue("VELMORA_SCROLL_SECONDS");
        const int periodMs = 1000 * (seconds > 0 ? seconds : 60);
        ServiceProcess service;
        QVERIFY2(service.start(), qPrintable(service.error()));
        AppUnderTest app;
        QVERIFY(app.start(service.host()));
        QVERIFY(app.waitForScreen(Main::HOME_SCREEN));
        std::printf("rss at the home list: %lld kB\n", residentKb());

        QElapsedTimer clock;
        clock.start();
        int details = 0;
        int reports = 0;
        bool down = true;
        while (reports < 2) {
            QQuickItem* list = app.find(QStringLiteral("companyList"));
            QVERIFY(list);
            // Within the list's ends: a pull past them would load more rows, which is no leak.
            for (int drag = 0; drag < 4; ++drag) {
                app.driver().drag(list, QPointF(list->width() / 2, list->height() * (down ? 0.7 : 0.3)),
                                  QPointF(0, list->height() * (down ? -0.35 : 0.35)));
                QTest::qWait(500);
                down = drag % 2 == 0 ? !down : down;
            }
            app.driver().tap(list, QPointF(list->width() / 2, list->height() * 0.4));
            QVERIFY(app.waitForScreen(Main::DETAIL_SCREEN));
            QTest::qWait(1200);
            app.driver().pressBackKey();
            QVERIFY(app.waitForScreen(Main::HOME_SCREEN));
            ++details;
            if (clock.elapsed() >= (reports + 1) * qint64(periodMs)) {
                ++reports;
                std::printf("rss after %lld s: %lld kB (%d details opened)\n", clock.elapsed() / 1000,
                            residentKb(), details);
                std::fflush(stdout);
            }
        }
    }
};

VELMORA_E2E_MAIN(ScrollMemory)
#include "ScrollMemory.moc"
