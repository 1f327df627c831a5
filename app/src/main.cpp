/*
 * Runs the app from command line to event loop: the parsed options go to a KovalithNG, which must
 * start before the loop is entered. The exit code is the parser's, 1 after a failed start, or the
 * loop's own. For the benchmark, homeRowsShown tells the first-frame probe whether the home list
 * has visible rows.
 */
#include "Main.h"

#include "CommandLine.h"
#include "KovalithNG.h"
#include "renderer/MainListItemRenderer.h"
#include "utils/window/FirstFrameProbe.h"
#include "utils/window/MapViewSetup.h"
#include "velmora_settings.h"

#include <QGuiApplication>
#include <QQmlEngineExtensionPlugin>
#include <QQuickWindow>

Q_IMPORT_QML_PLUGIN(Velmora_NativePlugin)
Q_IMPORT_QML_PLUGIN(VelmoraPlugin)

namespace {

// Each step of the lookup yields null when its object is missing, so asking before the home screen
// or its list exists gives false.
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

} // namespace

int main(int argc, char* argv[])
{
    prepareMapView();
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Velmora"));
    QGuiApplication::setOrganizationName(QStringLiteral("Velmora"));
    QGuiApplication::setApplicationVersion(QStringLiteral(VELMORA_APP_VERSION));

    CommandLine options;
    // The optional is tested, not the number in it: an exit code of 0 ends the run here too.
    if (const auto exitCode = CommandLine::parse(QGuiApplication::arguments(), options))
        return *exitCode;

    // Declared after `app`, so it is destroyed first, while the application object still exists.
    KovalithNG entry(options);
    if (!entry.start())
        return 1;
    // The cold-start benchmark (bench/cold_start.sh) times the first frame of the home list.
    if (qEnvironmentVariableIsSet("VELMORA_BENCH_FIRST_FRAME")) {
        for (QWindow* window : QGuiApplication::topLevelWindows())
            if (auto* quick = qobject_cast<QQuickWindow*>(window); quick && quick->findChild<Main*>())
                reportFirstFrame(quick, [quick] { return homeRowsShown(quick); });
    }
    return QGuiApplication::exec();
}
