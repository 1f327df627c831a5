#pragma once

#include "visuals/ResizableImage.h"

// One star of a rating: its picture and the value it stands for. When interactive, a touch that ends on
// the star rates the company shown with that value.
class RatingStar : public ResizableImage {
    Q_OBJECT
    QML_ELEMENT
    // 1 to 5.
    Q_PROPERTY(int rating READ rating WRITE setRating NOTIFY ratingChanged)
    Q_PROPERTY(bool interactive READ interactive WRITE setInteractive NOTIFY interactiveChanged)

public:
    explicit RatingStar(QQuickItem* parent = nullptr);

    int rating() const { return m_rating; }
    void setRating(int rating);
    bool interactive() const { return m_interactive; }
    void setInteractive(bool interactive);
    // Rates the company shown with this star's value, when the star takes ratings.
    Q_INVOKABLE void rate();

signals:
    void ratingChanged();
    void interactiveChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int m_rating = 0;
    bool m_interactive = false;
};
