#pragma once

#include <QQuickItem>
#include <QRectF>
#include <QStringList>

// Walks a shown view's item tree and names every text that a reader could not read: two texts drawn over
// each other, a text cut short without "…", or one that runs past the window's edges.
namespace TextLayoutCheck {

struct DrawnText {
    QQuickItem* item;
    QString text;
    QRectF painted; // in window coordinates
};

inline bool shows(const QQuickItem* item)
{
    for (const QQuickItem* i = item; i; i = i->parentItem()) {
        if (!i->isVisible() || i->opacity() <= 0)
            return false;
    }
    return true;
}

// The box the glyphs take, placed by the text's alignment within its item.
inline QRectF paintedRect(QQuickItem* text)
{
    const double contentWidth = text->property("contentWidth").toDouble();
    const double contentHeight = text->property("contentHeight").toDouble();
    const int horizontal = text->property("horizontalAlignment").toInt();
    const int vertical = text->property("verticalAlignment").toInt();
    const bool elides = text->property("elide").toInt() != 0;
    const double width = elides ? std::min(contentWidth, text->width()) : contentWidth;
    double x = 0;
    if (horizontal & Qt::AlignHCenter)
        x = (text->width() - width) / 2;
    else if (horizontal & Qt::AlignRight)
        x = text->width() - width;
    double y = 0;
    if (vertical & Qt::AlignVCenter)
        y = (text->height() - contentHeight) / 2;
    else if (vertical & Qt::AlignBottom)
        y = text->height() - contentHeight;
    return text->mapRectToScene(QRectF(x, y, width, std::min(contentHeight, std::max(text->height(), 1.0))));
}

inline void collect(QQuickItem* item, QList<DrawnText>& out)
{
    if (!shows(item))
        return;
    if (qstrcmp(item->metaObject()->className(), "QQuickText") == 0) {
        const QString text = item->property("text").toString();
        if (!text.trimmed().isEmpty())
            out.append({item, text, paintedRect(item)});
    }
    for (QQuickItem* child : item->childItems())
        collect(child, out);
}

inline QStringList faults(QQuickItem* root, const QSizeF& window)
{
    QList<DrawnText> texts;
    collect(root, texts);
    QStringList found;
    for (const DrawnText& t : texts) {
        const bool truncated = t.item->property("truncated").toBool();
        if (truncated && t.item->property("elide").toInt() == 0)
            found << QStringLiteral("cut without an ellipsis: \"%1\"").arg(t.text);
        if (t.painted.left() < -0.5 || t.painted.right() > window.width() + 0.5)
            found << QStringLiteral("past the window's edge: \"%1\" at %2..%3")
                         .arg(t.text)
                         .arg(t.painted.left())
                         .arg(t.painted.right());
    }
    for (int i = 0; i < texts.size(); ++i) {
        for (int j = i + 1; j < texts.size(); ++j) {
            const QRectF both = texts[i].painted.intersected(texts[j].painted);
            if (both.width() > 1 && both.height() > 1)
                found << QStringLiteral("\"%1\" over \"%2\"").arg(texts[i].text, texts[j].text);
        }
    }
    return found;
}

} // namespace TextLayoutCheck
