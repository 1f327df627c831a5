#pragma once

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// A word-wrapped text, HTML by default, whose links open outside the app when tapped. It listens for
// touches only while in HTML mode.
class HyperlinkTextFieldTextRenderer : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(bool isHTML READ isHTML WRITE setIsHTML NOTIFY isHTMLChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY styleChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY styleChanged)

public:
    explicit HyperlinkTextFieldTextRenderer(QQuickItem* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    bool isHTML() const { return m_isHTML; }
    void setIsHTML(bool isHTML);
    QFont font() const { return m_font; }
    void setFont(const QFont& font);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);

    // The address of the link that holds the displayed character at displayedIndex, or "" when that
    // character is not in a link. Tags count as no character and an entity as one; the link is the last
    // tag before the character, when it is an `a` tag with a quoted href.
    static QString linkAt(const QString& html, int displayedIndex);

signals:
    void textChanged();
    void isHTMLChanged();
    void styleChanged();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void showText();
    // The displayed character under a point of the item, or -1.
    int characterAt(const QPointF& point) const;

    QString m_text;
    bool m_isHTML = true;
    QFont m_font;
    QColor m_color = Qt::black;
    QPointer<QQuickItem> m_field;
};
