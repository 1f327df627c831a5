#include "Main.h"

#include "CommandLine.h"
#include "KovalithNG.h"
#include "renderer/MainListItemRenderer.h"
#include "velmora_settings.h"

#include <QFile>
#include <QGuiApplication>
#include <QQmlEngineExtensionPlugin>
#include <QQuickWindow>
#include <QtWebView>
#include <atomic>
#include <cstdio>
#include <ctime>

Q_IMPORT_QML_PLUGIN(Velmora_NativePlugin)
Q_IMPORT_QML_PLUGIN(VelmoraPlugin)

namespace {

bool homeRowsShown(QQuickWindow* window)
{
    const Main* main = window->findChild<Main*>();
    QQuickItem* list = main && main->currentScreen() == Main::HOME_SCREEN && main->currentScreenItem()
                           ? main->currentScreenItem()->findChild<QQuickItem*>(QStringLiteral("companyList"))
                           : nullptr;
    QQuickItem* rows = list ? list->property("contentItem").value<QQuickItem*>() : nullptr;
    for (QQuickItem* row : rows ? rows->childItems() : QList<QQuickItem*>()) {
        if (auto* renderer = qobject_cast<MainListItemRenderer*>(row); renderer && renderer->isVisible())
            return true;
    }
    return false;
}

// With VELMORA_BENCH_FIRST_FRAME set (bench/cold_start.sh): once a frame holding the home list's rows is on
// screen, print the wall-clock time and the resident memory, and quit. The rows are looked at on the GUI
// thread just before each sync; the frame synced then is the one whose swap counts.
void reportFirstListFrame(QQuickWindow* window)
{
    static std::atomic<bool> rowsBeforeSync = false, armed = false, done = false;
    QObject::connect(window, &QQuickWindow::afterAnimating, window,
                     [window] { rowsBeforeSync = homeRowsShown(window); });
    QObject::connect(
        window, &QQuickWindow::beforeSynchronizing, window, [] { armed = rowsBeforeSync.load(); },
        Qt::DirectConnection);
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [] {
            if (!armed || done.exchange(true))
                return;
            timespec now{};
            clock_gettime(CLOCK_REALTIME, &now);
            const long long ns = now.tv_sec * 1000000000LL + now.tv_nsec;
            QMetaObject::invokeMethod(
                qApp,
                [ns] {
                    QFile status(QStringLiteral("/proc/self/status"));
                    long long rssKb = -1;
                    if (status.open(QIODevice::ReadOnly))
                        for (const QByteArray& line : status.readAll().split('\n'))
                            if (line.startsWith("VmRSS:"))
                                rssKb = line.mid(6).trimmed().split(' ').value(0).toLongLong();
                    std::printf("first list frame at %lld ns, rss %lld kB\n", ns, rssKb);
                    std::fflush(stdout);
                    QCoreApplication::exit(0);
                },
                Qt::QueuedConnection);
        },
        Qt::DirectConnection);
}

} // namespace

int main(int argc, char* argv[])
{
    // The desktop web view runs on Qt WebEngine, which needs both before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QtWebView::initialize();
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Velmora"));
    QGuiApplication::setOrganizationName(QStringLiteral("Velmora"));
    QGuiApplication::setApplicationVersion(QStringLiteral(VELMORA_APP_VERSION));

    CommandLine options;
    if (const auto exitCode = CommandLine::parse(QGuiApplication::arguments(), options))
        return *exitCode;

    KovalithNG entry(options);
    if (!entry.start())
        return 1;
    if (qEnvironmentVariableIsSet("VELMORA_BENCH_FIRST_FRAME")) {
        for (QWindow* window : QGuiApplication::topLevelWindows())
            if (auto* quick = qobject_cast<QQuickWindow*>(window); quick && quick->findChild<Main*>())
                reportFirstListFrame(quick);
    }
    return QGuiApplication::exec();
}
