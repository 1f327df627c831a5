/*
 * Splits the item's size into the widths of a left, a middle and a right image, anew on each
 * change of size, with ratios read once at construction.
 */
#include "visuals/SearchBoxBackground.h"

#include "graphics/AssetsManager.h"

namespace {

double ratioOf(const QString& name)
{
    const QSize size = AssetsManager::defaultInstance().getTexture(name).size();
    // An image without height gets ratio 0 instead of a division by zero.
    return size.height() > 0 ? double(size.width()) / size.height() : 0;
}

} // namespace

SearchBoxBackground::SearchBoxBackground(QQuickItem* parent)
    : QQuickItem(parent)
    , m_leftRatio(ratioOf(QStringLiteral("searchField_left")))
    , m_middleRatio(ratioOf(QStringLiteral("searchField_middle")))
    , m_rightRatio(ratioOf(QStringLiteral("searchField_right")))
{
}

void SearchBoxBackground::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        layOut();
}

void SearchBoxBackground::layOut()
{
    const double h = height();
    m_leftWidth = h * m_leftRatio;
    m_rightWidth = h * m_rightRatio;
    const double ends = m_leftWidth + m_rightWidth;
    if (width() >= ends && width() > 0)
        m_acceptedWidth = width();
    // With ends of 20 each, a width of 100 gives a middle of 60, and shrinking to 30 keeps that
    // 60. If no accepted width holds the ends, the middle takes its own ratio.
    m_middleWidth =
        m_acceptedWidth >= ends && m_acceptedWidth > 0 ? m_acceptedWidth - ends : h * m_middleRatio;
    emit layoutChanged();
}
