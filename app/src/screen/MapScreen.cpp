#include "screen/MapScreen.h"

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
        bar->leftFunction = [this] { raise(Main::HOME_SCREEN); };
    setMap();
    showMap();
    startListeningForKeys();
}

void MapScreen::rememberMapReturn()
{
    AppState::setLastScreenEvent(Main::MAP_SCREEN);
}

bool MapScreen::backKeyPressed()
{
    stopListeningForKeys();
    hideMap();
    raise(Main::HOME_SCREEN);
    return true;
}
