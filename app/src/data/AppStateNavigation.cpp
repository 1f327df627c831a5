#include "data/AppState.h"
#include "data/AppStateData.h"
#include "data/ScreenManager.h"

#include <QObject>
#include <QVariant>
#include <utility>

// Screen switching for code that is not a screen, and the navigation state that outlives screens.

void AppState::setScreenManager(ScreenManager* manager)
{
    AppStateData& data = appStateData();
    data.screenManager = manager;
    // A screen asked for before Main existed is shown as soon as Main registers.
    if (manager && !data.screenToShow.isEmpty())
        manager->showScreen(std::exchange(data.screenToShow, QString()));
}

void AppState::showScreen(const QString& screen)
{
    AppStateData& data = appStateData();
    if (data.screenManager) {
        data.screenManager->showScreen(screen);
        return;
    }
    // Before Main exists: the latest id wins.
    data.screenToShow = screen;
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
