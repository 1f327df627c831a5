#pragma once

#include "screen/editing/PictureEditingScreen.h"

// The company's profile picture: the owner picks a photo, slides a square window over it and saves; the
// square under the window is encoded and uploaded. The upload goes on when the owner leaves the screen;
// meanwhile the hub refuses to open it again (AppState::isUploadingProfile).
class EditCompanyPictureScreen : public PictureEditingScreen {
    Q_OBJECT
    QML_ELEMENT

    // The crop overlay (logoScroller): the window's side and the scroll where it covers the first square.
    Q_PROPERTY(int windowSide READ windowSide NOTIFY pictureChanged)
    Q_PROPERTY(bool portrait READ portrait NOTIFY pictureChanged)
    Q_PROPERTY(QPointF initialScroll READ initialScroll NOTIFY pictureChanged)
    // The overlay's scroll position, kept up to date by the view.
    Q_PROPERTY(QPointF cropScroll MEMBER m_cropScroll)
    Q_PROPERTY(bool overlayEnabled READ overlayEnabled NOTIFY pictureChanged)

public:
    explicit EditCompanyPictureScreen(QQuickItem* parent = nullptr);

    int windowSide() const { return preview().windowSide(); }
    bool portrait() const { return preview().portrait(); }
    QPointF initialScroll() const { return preview().initialScroll(); }
    bool overlayEnabled() const { return !saveStarted(); }
    bool saveEnabled() const override { return hasPicture() && !saveStarted(); }

    Q_INVOKABLE void saveInfo();

protected:
    QString screenTitle() const override;

private:
    // The square under the window becomes the bitmap that is uploaded.
    void cutBmpData();

    QPointF m_cropScroll;
};
