/*
 * Turns gesture reports into a scale and a top left position, which the view reads back on
 * pictureChanged. The reports count from the gesture's start, so each is reduced to the step since
 * the last one before it is applied. Where the picture ends up is judged only when the gesture
 * ends: it closes, returns to scale 1 or stays. Updates and ends count only after a start.
 */
#include "visuals/FullScreenImageDisplay.h"

#include "data/Capabilities.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcFullScreenImage, "velmora.fullscreenimage")

FullScreenImageDisplay::FullScreenImageDisplay(QQuickItem* parent)
    : QQuickItem(parent)
{
    setVisible(false);
}

void FullScreenImageDisplay::setOfferUrl(const QString& url)
{
    if (url == m_offerUrl)
        return;
    m_offerUrl = url;
    emit offerUrlChanged();
}

int FullScreenImageDisplay::displayWidth() const
{
    return Capabilities::screenResolutionX();
}

int FullScreenImageDisplay::displayHeight() const
{
    return Capabilities::screenResolutionY();
}

QRectF FullScreenImageDisplay::pictureRect() const
{
    return QRectF(m_position, QSizeF(displayWidth() * m_scale, displayHeight() * m_scale));
}

bool FullScreenImageDisplay::isPushedAway(const QRectF& picture, const QSizeF& screen)
{
    // On a screen 1080 wide the left edge may reach 360 and the right edge 720. A centred picture
    // pinched below a third is caught too: at scale 0.3 it spans 378 to 702, so letting go closes
    // the display.
    return picture.left() > screen.width() / 3 || picture.right() < screen.width() * 2 / 3 ||
           picture.top() > screen.height() / 3 || picture.bottom() < screen.height() * 2 / 3;
}

void FullScreenImageDisplay::open()
{
    setVisible(true);
}

void FullScreenImageDisplay::gestureStarted()
{
    m_gestureScale = 1;
    m_gestureTranslation = {};
    setTransforming(true);
}

void FullScreenImageDisplay::gestureUpdated(double scaleSinceStart, const QPointF& translationSinceStart)
{
    // Reports that still arrive after close() has ended the gesture are dropped. A scale of zero
    // must not be stored, since the next report is divided by it.
    if (!m_transforming || scaleSinceStart <= 0)
        return;
    // Reports of 1.5 and then 1.8 give steps of 1.5 and 1.2, whose product is 1.8 again.
    const double change = scaleSinceStart / m_gestureScale;
    const QPointF offset = translationSinceStart - m_gestureTranslation;
    m_gestureScale = scaleSinceStart;
    m_gestureTranslation = translationSinceStart;
    transformChanged(change, offset);
}

void FullScreenImageDisplay::gestureEnded()
{
    if (!m_transforming)
        return;
    // Lowered before the picture is put back, so the view can animate that move.
    setTransforming(false);
    transformEnded();
}

void FullScreenImageDisplay::transformChanged(double scaleChange, const QPointF& offset)
{
    m_scale *= scaleChange;
    // An unchanged scale divided by itself is exactly 1, so the comparison is reliable for a drag.
    if (scaleChange == 1)
        m_position += offset;
    else
        m_position = QPointF((displayWidth() - displayWidth() * m_scale) / 2,
                             (displayHeight() - displayHeight() * m_scale) / 2);
    emit pictureChanged();
}

void FullScreenImageDisplay::transformEnded()
{
    const bool pushedAway = isPushedAway(pictureRect(), QSizeF(displayWidth(), displayHeight()));
    if (pushedAway)
        close();
    else if (m_scale < 1)
        resetPicture();
}

void FullScreenImageDisplay::tapped()
{
    close();
}

void FullScreenImageDisplay::doubleTapped(const QPointF& at)
{
    if (m_scale > 1) {
        resetPicture();
        return;
    }
    // The point under the finger stays where it is.
    m_scale = DOUBLE_TAP_SCALE;
    // From position 0, a tap at 100 gives 100 − 100 × 2.5 = −150; the picture's point 100 is then
    // drawn at −150 + 250 = 100.
    m_position = at - (at - m_position) * DOUBLE_TAP_SCALE;
    emit pictureChanged();
}

void FullScreenImageDisplay::pictureFailed(const QString& source)
{
    // The veil alone shows; nothing else to do.
    qCInfo(lcFullScreenImage) << "full-screen picture failed to load:" << source;
}

void FullScreenImageDisplay::setTransforming(bool transforming)
{
    if (transforming == m_transforming)
        return;
    m_transforming = transforming;
    emit transformingChanged();
}

// Hidden either way, the picture opens unzoomed the next time.
void FullScreenImageDisplay::close()
{
    setVisible(false);
    // Also ends a running gesture, so its remaining reports cannot move the reset picture.
    setTransforming(false);
    resetPicture();
}

void FullScreenImageDisplay::resetPicture()
{
    m_scale = 1;
    m_position = {};
    emit pictureChanged();
}
