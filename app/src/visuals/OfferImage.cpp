/*
 * Derives the on-screen measures from the loaded picture's pixel size and the item's width.
 * pictureLoaded sets the size and setUrl clears it; while it is empty the measures are 0 and
 * pressPlus does nothing. cutChanged announces them together when either input changes.
 */
#include "visuals/OfferImage.h"

#include "data/AppState.h"

#include <QLoggingCategory>
#include <algorithm>

Q_LOGGING_CATEGORY(lcOfferImage, "velmora.offerimage")

OfferImage::OfferImage(QQuickItem* parent)
    : QQuickItem(parent)
{
}

void OfferImage::setUrl(const QString& url)
{
    if (url == m_url)
        return;
    m_url = url;
    // The old picture's size must not describe the new address, so loaded() is false until the
    // view reports again.
    m_loadedSize = {};
    emit urlChanged();
    emit cutChanged();
}

int OfferImage::cutHeight(int width)
{
    // Dividing by 16.0 keeps the fraction until the final truncation: 1000 gives 562, where
    // whole-number division would give 558.
    return int(width / 16.0 * 9);
}

QRect OfferImage::sourceRectOf(const QSize& size)
{
    if (size.isEmpty())
        return {};
    return QRect(0, 0, size.width(), std::min(size.height(), cutHeight(size.width())));
}

double OfferImage::scaledPictureHeight() const
{
    return loaded() ? width() * m_loadedSize.height() / m_loadedSize.width() : 0;
}

double OfferImage::shownPictureHeight() const
{
    return loaded() ? width() * sourceRect().height() / m_loadedSize.width() : 0;
}

double OfferImage::plusSize() const
{
    return loaded() ? std::min(width() / 6, 56 * AppState::getScale()) : 0;
}

double OfferImage::cutPictureHeight() const
{
    // Drawn 500 wide, a 1000 × 400 picture shows 200 high while the cut is 281 high, which leaves
    // 81 for the white strip.
    return loaded() ? width() * cutHeight(m_loadedSize.width()) / m_loadedSize.width() : 0;
}

void OfferImage::pictureLoaded(const QSize& size)
{
    if (size.isEmpty()) {
        pictureFailed(QStringLiteral("empty picture"));
        return;
    }
    m_loadedSize = size;
    emit cutChanged();
}

void OfferImage::pictureFailed(const QString& error)
{
    // The placeholder stays and no plus button is offered.
    qCInfo(lcOfferImage) << "offer picture failed to load:" << error;
}

void OfferImage::pressPlus()
{
    if (loaded())
        emit plusPressed();
}

void OfferImage::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.width() != oldGeometry.width())
        emit cutChanged();
}
