#pragma once

#include <QQuickItem>
#include <QRectF>
#include <QStringList>

// Walks a shown view's item tree and names every text that a reader could not read: two texts drawn over
// each other or a text over an icon or picture, a text cut short without "…", or one that runs past the
// window's edges. A text inside a picture (a count in a badge) is the picture's own.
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

// Texts and pictures (icons, images) as drawn; a picture's `text` is empty.
inline void collect(QQuickItem* item, QList<DrawnText>& texts, QList<DrawnText>& pictures)
{
    if (!shows(item))
        return;
    if (qstrcmp(item->metaObject()->className(), "QQuickText") == 0) {
        const QString text = item->property("text").toString();
        if (!text.trimmed().isEmpty())
            texts.append({item, text, paintedRect(item)});
    } else if (item->inherits("ResizableImage") || item->inherits("QQuickImage")) {
        if (item->width() > 0 && item->height() > 0)
            pictures.append({item, item->objectName(), item->mapRectToScene(QRectF(0, 0, item->width(), item->height()))});
    }
    for (QQuickItem* child : item->childItems())
        collect(child, texts, pictures);
}

inline QStringList faults(QQuickItem* root, const QSizeF& window)
{
    QList<DrawnText> texts;
    QList<DrawnText> pictures;
    collect(root, texts, pictures);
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
    for (const DrawnText& t : texts) {
        for (const DrawnText& p : pictures) {
            const QRectF both = t.painted.intersected(p.painted);
            if (both.width() > 1 && both.height() > 1 && !p.item->isAncestorOf(t.item))
                found << QStringLiteral("\"%1\" over a picture (%2)").arg(t.text, p.text);
        }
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
