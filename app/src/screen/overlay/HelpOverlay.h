#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QRectF>

// A one-off hint: a hand pointing at a control and a framed box with the explanation below it, over a
// touch catcher that keeps every touch from the screen underneath. The owner removes it (on `dismissed`,
// a touch on it that ended) and remembers through the view history that it was shown.
class HelpOverlay : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QQuickItem* target READ target WRITE setTarget NOTIFY layoutChanged)
    Q_PROPERTY(QString info READ info WRITE setInfo NOTIFY layoutChanged)
    Q_PROPERTY(bool showArrow READ showArrow WRITE setShowArrow NOTIFY layoutChanged)
    // Mirrors the hand so it points from the right.
    Q_PROPERTY(bool swap READ swap WRITE setSwap NOTIFY layoutChanged)
    // The display scale s.
    Q_PROPERTY(double unit READ unit WRITE setUnit NOTIFY layoutChanged)
    Q_PROPERTY(double margin READ margin NOTIFY layoutChanged)
    // The hand's picture size, for its aspect ratio; the text's laid-out height (the view's).
    Q_PROPERTY(QSizeF handPicture READ handPicture WRITE setHandPicture NOTIFY layoutChanged)
    Q_PROPERTY(double textHeight READ textHeight WRITE setTextHeight NOTIFY layoutChanged)
    Q_PROPERTY(QPointF anchorPoint READ anchorPoint NOTIFY layoutChanged)
    Q_PROPERTY(QRectF handRect READ handRect NOTIFY layoutChanged)
    Q_PROPERTY(QRectF boxRect READ boxRect NOTIFY layoutChanged)

public:
    static inline const QString FAVORITES_MAP = QStringLiteral("favorites_map_help");
    static constexpr double HAND_HEIGHT = 50;   // × s
    static constexpr double HAND_OFFSET = 10;   // × s, from the anchor
    static constexpr double BOX_MARGIN = 20;    // × s, on both sides and around the text

    explicit HelpOverlay(QQuickItem* parent = nullptr);

    QQuickItem* target() const { return m_target; }
    void setTarget(QQuickItem* target);
    QString info() const { return m_info; }
    void setInfo(const QString& info);
    bool showArrow() const { return m_showArrow; }
    void setShowArrow(bool show);
    bool swap() const { return m_swap; }
    void setSwap(bool swap);
    double unit() const { return m_unit; }
    void setUnit(double unit);
    double margin() const { return BOX_MARGIN * m_unit; }
    QSizeF handPicture() const { return m_handPicture; }
    void setHandPicture(const QSizeF& size);
    double textHeight() const { return m_textHeight; }
    void setTextHeight(double height);

    QPointF anchorPoint() const;
    QRectF handRect() const;
    QRectF boxRect() const;

    Q_INVOKABLE void touchEnded();

signals:
    void layoutChanged();
    void dismissed();

private:
    QPointer<QQuickItem> m_target;
    QString m_info;
    bool m_showArrow = true;
    bool m_swap = false;
    double m_unit = 1;
    QSizeF m_handPicture{1, 1};
    double m_textHeight = 0;
};
