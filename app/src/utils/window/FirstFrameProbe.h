#pragma once

#include <QCoreApplication>
#include <QFile>
#include <QQuickWindow>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <functional>

// For the cold-start benchmark: print the wall-clock time of the first frame of any kind on screen ("first
// frame at NS ns"); once a frame on which `shown` held is on screen, print its time and the resident memory
// ("first list frame at NS ns, rss KB kB") and quit. `shown` is asked on the GUI thread just before each
// sync; the frame synced then is the one whose swap counts. One probe a process.
inline void reportFirstFrame(QQuickWindow* window, std::function<bool()> shown)
{
    static std::atomic<bool> shownBeforeSync = false, armed = false, done = false, anyFrame = false;
    const auto wallClockNs = [] {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        return now.tv_sec * 1000000000LL + now.tv_nsec;
    };
    QObject::connect(window, &QQuickWindow::afterAnimating, window,
                     [shown = std::move(shown)] { shownBeforeSync = shown(); });
    QObject::connect(
        window, &QQuickWindow::beforeSynchronizing, window, [] { armed = shownBeforeSync.load(); },
        Qt::DirectConnection);
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [wallClockNs] {
            if (!anyFrame.exchange(true)) {
                const long long ns = wallClockNs();
                QMetaObject::invokeMethod(
                    qApp,
                    [ns] {
                        std::printf("first frame at %lld ns\n", ns);
                        std::fflush(stdout);
                    },
                    Qt::QueuedConnection);
            }
            if (!armed || done.exchange(true))
                return;
            const long long ns = wallClockNs();
            QMetaObject::invokeMethod(
                qApp,
                [ns] {
                    long long rssKb = -1;
                    QFile status(QStringLiteral("/proc/self/status"));
                    if (status.open(QIODevice::ReadOnly)) {
                        for (const QByteArray& line : status.readAll().split('\n')) {
                            if (line.startsWith("VmRSS:"))
                                rssKb = line.mid(6).trimmed().split(' ').value(0).toLongLong();
                        }
                    }
                    std::printf("first list frame at %lld ns, rss %lld kB\n", ns, rssKb);
                    std::fflush(stdout);
                    QCoreApplication::exit(0);
                },
                Qt::QueuedConnection);
        },
        Qt::DirectConnection);
}
