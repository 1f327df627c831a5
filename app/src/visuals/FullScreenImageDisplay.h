#pragma once

#include <QPointF>
#include <QQuickItem>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

// The offer picture over the whole device screen on a dark veil. Built hidden; its owner opens it, and it
// hides itself on a tap or when the picture is pushed away. Pinching scales the picture about the
// screen's centre, a pure move (no change of scale) moves it; letting go of a picture that was pushed
// away or zoomed out below its own size puts it back at scale 1 in the top left corner.
class FullScreenImageDisplay : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString offerUrl READ offerUrl WRITE setOfferUrl NOTIFY offerUrlChanged)
    // The device screen, D_W × D_H pixels; the picture is sized to it (aspect ratio kept).
    Q_PROPERTY(int displayWidth READ displayWidth CONSTANT)
    Q_PROPERTY(int displayHeight READ displayHeight CONSTANT)
    Q_PROPERTY(double veilOpacity READ veilOpacity CONSTANT)
    // The picture's scale (both axes) and its top left corner.
    Q_PROPERTY(double pictureScale READ pictureScale NOTIFY pictureChanged)
    Q_PROPERTY(double pictureX READ pictureX NOTIFY pictureChanged)
    Q_PROPERTY(double pictureY READ pictureY NOTIFY pictureChanged)
    // A gesture is under way (the view animates only what the fingers do not move).
    Q_PROPERTY(bool transforming READ transforming NOTIFY transformingChanged)

public:
    explicit FullScreenImageDisplay(QQuickItem* parent = nullptr);

    QString offerUrl() const { return m_offerUrl; }
    void setOfferUrl(const QString& url);
    int displayWidth() const;
    int displayHeight() const;
    // Black: the picture stands letterboxed, with nothing of the screen showing through.
    double veilOpacity() const { return 1.0; }
    double pictureScale() const { return m_scale; }
    double pictureX() const { return m_position.x(); }
    double pictureY() const { return m_position.y(); }
    bool transforming() const { return m_transforming; }
    // Where the picture lies on the screen.
    QRectF pictureRect() const;

    // Pushed away: the picture's left edge right of a third of the screen, its right edge left of two
    // thirds, its top edge below a third, or its bottom edge above two thirds.
    static bool isPushedAway(const QRectF& picture, const QSizeF& screen);

    Q_INVOKABLE void open();

    // The view's gestures report what they did since they began; a one-finger drag never scales.
    Q_INVOKABLE void gestureStarted();
    Q_INVOKABLE void gestureUpdated(double scaleSinceStart, const QPointF& translationSinceStart);
    Q_INVOKABLE void gestureEnded();
    Q_INVOKABLE void tapped();
    // Zooms in on the tapped point (the screen's coordinates); zoomed, back to the whole picture.
    Q_INVOKABLE void doubleTapped(const QPointF& at);
    // The close button and the back key.
    Q_INVOKABLE void close();
    static constexpr double DOUBLE_TAP_SCALE = 2.5;
    Q_INVOKABLE void pictureFailed(const QString& source);

    // One step of a transform: the scale is multiplied by `scaleChange`; a change of exactly 1 moves the
    // picture by `offset`, any other centres it on the screen.
    void transformChanged(double scaleChange, const QPointF& offset);
    void transformEnded();

signals:
    void offerUrlChanged();
    void pictureChanged();
    void transformingChanged();

private:
    void setTransforming(bool transforming);
    void resetPicture();

    QString m_offerUrl;
    double m_scale = 1;
    QPointF m_position;
    bool m_transforming = false;
    // What the running gesture had reported so far.
    double m_gestureScale = 1;
    QPointF m_gestureTranslation;
};
