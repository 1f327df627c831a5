#include "screen/browsing/MapScreen.h"

#include "Main.h"
#include "data/AppState.h"
#include "visuals/Footer.h"

MapScreen::MapScreen(QQuickItem* parent)
    : ScreenBase(parent)
{
}

void MapScreen::initialize()
{
    setHeader();
    setFooter(QStringLiteral("fooRight"));
    // The footer's list half leads to the list, which is the home screen's; the map half is this screen.
    if (Footer* bar = footer())
        bar->leftFunction = [this] { leaveFor(Main::HOME_SCREEN); };
    setMap();
    showMap();
    startListeningForKeys();
}

void MapScreen::rememberMapReturn()
{
    AppState::setLastScreenEvent(Main::MAP_SCREEN);
}

QString MapScreen::backTarget() const
{
    return Main::HOME_SCREEN;
}

bool MapScreen::backKeyPressed()
{
    leaveFor(backTarget());
    return true;
}

void MapScreen::leaveFor(const QString& screenId)
{
    // A phone's web view lies over the display tree: it must be off the stage before the next screen shows.
    stopListeningForKeys();
    hideMap();
    raise(screenId);
}
