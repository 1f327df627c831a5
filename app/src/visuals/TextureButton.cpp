#include "visuals/TextureButton.h"

#include <QMouseEvent>

TextureButton::TextureButton(QQuickItem* parent)
    : ResizableImage(parent)
{
    setAcceptedMouseButtons(Qt::LeftButton);
}

QRectF TextureButton::touchArea() const
{
    return QRectF(-width() / 4, -height() / 4, width() * 1.5, height() * 1.5);
}

// Hit testing asks this, so presses outside the picture but inside the touch area reach the button.
bool TextureButton::contains(const QPointF& point) const
{
    return touchArea().contains(point);
}

void TextureButton::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

// A press counts when it is let go inside the touch area; a drag taken over by a scrolling parent never
// reaches here, so scrolling a column of buttons presses none.
void TextureButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (contains(event->position()))
        emit triggered();
}
