#include "screen/browsing/FavoritesMapScreen.h"

#include "Main.h"
#include "data/AppState.h"

FavoritesMapScreen::FavoritesMapScreen(QQuickItem* parent)
    : MapScreen(parent)
{
}

QString FavoritesMapScreen::favoritesMapPageUrl()
{
    // Nothing followed still names the pins, so the page shows none rather than the companies around.
    return mapPageUrl() + QStringLiteral("&pins=favs") + AppState::getFavsString();
}

QString FavoritesMapScreen::mapPageAddress() const
{
    return favoritesMapPageUrl();
}

void FavoritesMapScreen::rememberMapReturn()
{
    AppState::setLastScreenEvent(Main::FAVORITES_MAP_SCREEN);
}

QString FavoritesMapScreen::backTarget() const
{
    return Main::FAVORITES_SCREEN;
}
