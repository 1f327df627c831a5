#include "screen/overlay/HelpOverlay.h"

HelpOverlay::HelpOverlay(QQuickItem* parent)
    : QQuickItem(parent)
{
}

void HelpOverlay::setTarget(QQuickItem* target)
{
    if (m_target)
        disconnect(m_target, nullptr, this, nullptr);
    m_target = target;
    // A target inside a row or strip takes its place when that lays out.
    if (target) {
        for (auto changed : {&QQuickItem::xChanged, &QQuickItem::yChanged, &QQuickItem::widthChanged,
                             &QQuickItem::heightChanged})
            connect(target, changed, this, &HelpOverlay::layoutChanged);
    }
    emit layoutChanged();
}

void HelpOverlay::setInfo(const QString& info)
{
    m_info = info;
    emit layoutChanged();
}

void HelpOverlay::setShowArrow(bool show)
{
    m_showArrow = show;
    emit layoutChanged();
}

void HelpOverlay::setSwap(bool swap)
{
    m_swap = swap;
    emit layoutChanged();
}

void HelpOverlay::setUnit(double unit)
{
    m_unit = unit;
    emit layoutChanged();
}

void HelpOverlay::setHandPicture(const QSizeF& size)
{
    if (size.isEmpty())
        return;
    m_handPicture = size;
    emit layoutChanged();
}

void HelpOverlay::setTextHeight(double height)
{
    m_textHeight = height;
    emit layoutChanged();
}

QPointF HelpOverlay::anchorPoint() const
{
    if (!m_target)
        return {};
    // The target's centre: its place within its parent plus half its size. A target nested deeper than
    // the overlay's own level (a button in a header's strip) is found where it shows, in the overlay's
    // coordinates.
    const QPointF centre(m_target->width() / 2, m_target->height() / 2);
    if (m_target->window() && m_target->window() == window() && m_target->parentItem() != parentItem())
        return m_target->mapToItem(this, centre);
    return {m_target->x() + centre.x(), m_target->y() + centre.y()};
}

QRectF HelpOverlay::handRect() const
{
    const QPointF anchor = anchorPoint();
    const double height = HAND_HEIGHT * m_unit;
    const double width = height * m_handPicture.width() / m_handPicture.height();
    const double offset = HAND_OFFSET * m_unit;
    // Unswapped its top-left corner is up and left of the anchor; swapped, its right edge right of it.
    const double x = m_swap ? anchor.x() + offset - width : anchor.x() - offset;
    return {x, anchor.y() - offset, width, height};
}

QRectF HelpOverlay::boxRect() const
{
    // Below the hand's place whether the hand is drawn or not, as high as its text needs.
    return {margin(), handRect().bottom(), width() - 2 * margin(), m_textHeight + 2 * margin()};
}

void HelpOverlay::touchEnded()
{
    emit dismissed();
}
