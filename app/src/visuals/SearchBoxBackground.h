#pragma once

#include <QQuickItem>

// The search box's background: the images "searchField_left", "searchField_middle" and "searchField_right"
// side by side. The height gives each end the width its own ratio gives; the width stretches the middle
// between the ends. A width smaller than the two ends together is ignored: the last one that fitted stays.
class SearchBoxBackground : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double leftWidth READ leftWidth NOTIFY layoutChanged)
    Q_PROPERTY(double middleWidth READ middleWidth NOTIFY layoutChanged)
    Q_PROPERTY(double rightWidth READ rightWidth NOTIFY layoutChanged)
    Q_PROPERTY(double rightX READ rightX NOTIFY layoutChanged)
    // The width the three images cover.
    Q_PROPERTY(double shownWidth READ shownWidth NOTIFY layoutChanged)

public:
    explicit SearchBoxBackground(QQuickItem* parent = nullptr);

    double leftWidth() const { return m_leftWidth; }
    double middleWidth() const { return m_middleWidth; }
    double rightWidth() const { return m_rightWidth; }
    double rightX() const { return m_leftWidth + m_middleWidth; }
    double shownWidth() const { return m_leftWidth + m_middleWidth + m_rightWidth; }

signals:
    void layoutChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void layOut();

    // Width over height of each image, from the atlas.
    double m_leftRatio = 0;
    double m_middleRatio = 0;
    double m_rightRatio = 0;
    double m_leftWidth = 0;
    double m_middleWidth = 0;
    double m_rightWidth = 0;
    // The last width that the two ends fitted into; 0: none yet.
    double m_acceptedWidth = 0;
};
