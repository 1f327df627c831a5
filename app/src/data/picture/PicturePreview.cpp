/*
 * Turns a picture's pixel size and a preview width into the geometry of cropping. The constructor
 * fixes the preview and window once, and the other methods derive from them. Lengths reach the
 * bitmap through onBitmap, so scaledSize and crop share one factor.
 */
#include "data/picture/PicturePreview.h"

#include <algorithm>

PicturePreview::PicturePreview(QSize picture, double previewWidth)
    : m_picture(picture)
    , m_width(previewWidth)
{
    if (m_picture.isEmpty() || previewWidth <= 0) {
        m_picture = {};
        m_width = 0;
        return;
    }
    m_height = int(previewWidth * picture.height() / picture.width());
    m_side = std::min(m_height, int(previewWidth));
}

double PicturePreview::onBitmap(int length) const
{
    if (m_picture.width() <= imageFinalWidth)
        return length;
    return double(length) * imageFinalWidth / m_picture.width();
}

QSize PicturePreview::scaledSize() const
{
    return {int(onBitmap(m_picture.width())), int(onBitmap(m_picture.height()))};
}

QPointF PicturePreview::initialScroll() const
{
    return portrait() ? QPointF(0, m_height - m_side) : QPointF(m_width - m_side, 0);
}

QRect PicturePreview::crop(QPointF scroll) const
{
    if (isNull())
        return {};
    const int w = m_picture.width();
    const int h = m_picture.height();
    int side = 0;
    int x = 0;
    int y = 0;
    // The window's offset on the preview, as a fraction of the preview, carried over to the bitmap.
    if (w > h) {
        side = int(onBitmap(h));
        // A 4000 × 3000 picture on a 400-wide preview has a 300 window: scroll 0 gives (400 − 300)
        // / 400 × 1024 = 256, and with side 768 the crop ends exactly at 1024.
        x = int((m_width - m_side - scroll.x()) / m_width * onBitmap(w));
    } else if (w == h) {
        side = int(onBitmap(h));
    } else {
        side = int(onBitmap(w));
        y = int((m_height - m_side - scroll.y()) / m_height * onBitmap(h));
    }
    const QSize bitmap = scaledSize();
    // The side is cut to the bitmap before the offsets are clamped, so the upper bounds below
    // cannot go negative, which std::clamp requires.
    side = std::min({side, bitmap.width(), bitmap.height()});
    x = std::clamp(x, 0, bitmap.width() - side);
    y = std::clamp(y, 0, bitmap.height() - side);
    return {x, y, side, side};
}

QImage PicturePreview::scaled(const QImage& picture)
{
    // The width 1 only makes the preview non-null; scaledSize does not depend on it.
    const PicturePreview preview(picture.size(), 1);
    if (preview.isNull() || preview.scaledSize() == picture.size())
        return picture;
    return picture.scaled(preview.scaledSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
