#pragma once

#include "screen/browsing/MapScreen.h"

// The map page of the followed companies, wherever they lie, which the favorites' map button opens. A
// company tapped on it opens its detail, whose back arrow returns here; the back key leads back to the
// favorites.
class FavoritesMapScreen : public MapScreen {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit FavoritesMapScreen(QQuickItem* parent = nullptr);

    // The map page with the followed companies as its pins.
    static QString favoritesMapPageUrl();

protected:
    QString mapPageAddress() const override;
    void rememberMapReturn() override;
    QString backTarget() const override;
};
