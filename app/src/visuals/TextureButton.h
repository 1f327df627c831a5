#pragma once

#include "visuals/ResizableImage.h"

// An atlas image that reacts to presses. Its touch area is 1.5 times the picture's width and height and
// centred on it, so a press just beside a small icon still counts; it follows every change of size.
class TextureButton : public ResizableImage {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit TextureButton(QQuickItem* parent = nullptr);

    // The touch area, in the button's own coordinates.
    QRectF touchArea() const;
    bool contains(const QPointF& point) const override;

signals:
    void triggered();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};
