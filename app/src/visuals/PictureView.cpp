/*
 * Paints the bitmap stretched to the item's bounds, without keeping its aspect ratio; a null image
 * paints nothing.
 */
#include "visuals/PictureView.h"

#include <QPainter>

PictureView::PictureView(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void PictureView::setImage(const QImage& image)
{
    m_image = image;
    emit imageChanged();
    update();
}

void PictureView::paint(QPainter* painter)
{
    if (m_image.isNull())
        return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(boundingRect(), m_image);
}
