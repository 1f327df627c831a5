#include "data/AppState.h"
#include "data/AppStateData.h"
#include "data/ScreenManager.h"
#include "platform/Scheduler.h"

#include <QObject>
#include <QVariant>

// Screen switching for code that is not a screen, and the navigation state that outlives screens.

namespace {

constexpr int delayedShowIntervalMs = 200;

void showWhenManagerKnown()
{
    AppStateData& data = appStateData();
    if (!data.screenManager)
        return;
    AppState::platform().scheduler->cancel(data.delayedShowTimer);
    data.delayedShowTimer = 0;
    const QString screen = std::exchange(data.screenToShow, QString());
    data.screenManager->showScreen(screen);
}

} // namespace

void AppState::setScreenManager(ScreenManager* manager)
{
    appStateData().screenManager = manager;
}

void AppState::showScreen(const QString& screen)
{
    AppStateData& data = appStateData();
    if (data.screenManager) {
        data.screenManager->showScreen(screen);
        return;
    }
    // Before Main exists: the latest id wins, and one timer shows it once Main has registered.
    data.screenToShow = screen;
    if (data.delayedShowTimer == 0)
        data.delayedShowTimer = platform().scheduler->repeating(delayedShowIntervalMs, showWhenManagerKnown);
}

void AppState::setLastScreenEvent(const QString& e)
{
    appStateData().lastScreenEvent = e;
}

QString AppState::getLastScreenEvent()
{
    return appStateData().lastScreenEvent;
}

void AppState::homePageLoaded()
{
    appStateData().homePageLoaded = true;
}

void AppState::homePageNotLoaded()
{
    appStateData().homePageLoaded = false;
}

bool AppState::getHomePageLoaded()
{
    return appStateData().homePageLoaded;
}

void AppState::setWebView(QObject* view)
{
    appStateData().mapView = view;
}

QObject* AppState::mapView()
{
    return appStateData().mapView;
}

void AppState::hideMapWebView()
{
    // The native view lies above the display tree, so hiding it is what takes it off the stage.
    if (QObject* view = appStateData().mapView)
        view->setProperty("visible", false);
}

void AppState::setDetailInitializeFunction(Callback f)
{
    appStateData().detailInitializeFunction = std::move(f);
}

void AppState::reinitializeDetail()
{
    // A copy: the function may register another.
    const Callback f = appStateData().detailInitializeFunction;
    if (f)
        f();
}
