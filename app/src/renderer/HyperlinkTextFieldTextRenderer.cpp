/*
 * Shows a plain or rich text in a TextEdit child and turns a tap into an opened link. The setters
 * store their value and push the whole state to the child through showText(), which does nothing
 * until componentComplete() has made the child. When the button is released, characterAt() turns
 * the point into a character index, linkAt() finds the address by walking the HTML source, and the
 * platform's UrlOpener gets it. The child and linkAt() each count characters on their own, so the
 * two counts have to agree.
 */
#include "renderer/HyperlinkTextFieldTextRenderer.h"

#include "data/AppState.h"
#include "platform/Platform.h"
#include "platform/UrlOpener.h"

#include <QLoggingCategory>
#include <QMouseEvent>
#include <QQmlComponent>
#include <QQmlEngine>

namespace {

Q_LOGGING_CATEGORY(lcRenderer, "velmora.renderer")

// The address in an `a` tag's text (what stands between "<" and ">"), or "".
QString hrefOf(const QString& tag)
{
    // The second character must be a space, so that `abbr`, `address` and the closing `/a` are not
    // taken for links.
    if (tag.size() < 2 || tag[0] != u'a' || !tag[1].isSpace())
        return {};
    const QLatin1String href("href=");
    const qsizetype at = tag.indexOf(href);
    const qsizetype quoteAt = at + href.size();
    if (at < 0 || quoteAt >= tag.size() || (tag[quoteAt] != u'"' && tag[quoteAt] != u'\''))
        return {};
    // The address ends at the quote that opened it: a single-quoted address may be followed by
    // double-quoted attributes, whose quotes are no part of it.
    const qsizetype end = tag.indexOf(tag[quoteAt], quoteAt + 1);
    // For `a href="x"`, at is 2, quoteAt 7 and end 9, so one character is taken from index 8: x.
    // An address whose quote never closes gives "".
    return end < 0 ? QString() : tag.mid(quoteAt + 1, end - quoteAt - 1);
}

} // namespace

HyperlinkTextFieldTextRenderer::HyperlinkTextFieldTextRenderer(QQuickItem* parent)
    : QQuickItem(parent)
{
    // Matches the initial m_isHTML of true: setIsHTML(true) returns early on a new item and would
    // never set the buttons.
    setAcceptedMouseButtons(Qt::LeftButton);
}

// In `Hi <a href="u">you</a>` index 3 is the "y": the walk stops there with the `a` tag as lastTag
// and gives "u". Index 6 lies past the end, so `/a` is the last tag and the result is "".
QString HyperlinkTextFieldTextRenderer::linkAt(const QString& html, int displayedIndex)
{
    QString lastTag;
    int displayed = 0;
    qsizetype i = 0;
    while (i < html.size()) {
        if (html[i] == u'<') {
            // Tags are skipped before the index is compared, so a tag right in front of the
            // character still counts. One without ">" takes up the rest of the text.
            const qsizetype close = html.indexOf(u'>', i);
            const qsizetype end = close < 0 ? html.size() : close;
            lastTag = html.mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        if (displayed == displayedIndex)
            break;
        if (html[i] == u'&') {
            // `&amp;` moves i by five but displayed by one; an "&" with no semicolon after it
            // counts as itself.
            const qsizetype semicolon = html.indexOf(u';', i);
            i = semicolon < 0 ? i + 1 : semicolon + 1;
        } else {
            ++i;
        }
        ++displayed;
    }
    return hrefOf(lastTag);
}

void HyperlinkTextFieldTextRenderer::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    showText();
    emit textChanged();
}

void HyperlinkTextFieldTextRenderer::setIsHTML(bool isHTML)
{
    if (isHTML == m_isHTML)
        return;
    m_isHTML = isHTML;
    setAcceptedMouseButtons(m_isHTML ? Qt::LeftButton : Qt::NoButton);
    showText();
    emit isHTMLChanged();
}

void HyperlinkTextFieldTextRenderer::setFont(const QFont& font)
{
    if (font == m_font)
        return;
    m_font = font;
    showText();
    emit styleChanged();
}

void HyperlinkTextFieldTextRenderer::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    showText();
    emit styleChanged();
}

// The text is shown by a read-only TextEdit, which can tell the character under a point. It is disabled
// so that the touches come to this item.
void HyperlinkTextFieldTextRenderer::componentComplete()
{
    QQuickItem::componentComplete();
    QQmlEngine* engine = qmlEngine(this);
    if (!engine)
        return;
    QQmlComponent component(engine);
    component.setData("import QtQuick\nTextEdit { readOnly: true; enabled: false; wrapMode: TextEdit.Wrap }",
                      QUrl());
    m_field = qobject_cast<QQuickItem*>(component.create(qmlContext(this)));
    if (!m_field) {
        qCCritical(lcRenderer) << "the text field could not be made" << component.errors();
        return;
    }
    // setParent() ties the field's lifetime to this item, while setParentItem() is what puts it
    // into the scene.
    m_field->setParent(this);
    m_field->setParentItem(this);
    m_field->setWidth(width());
    connect(m_field, &QQuickItem::implicitHeightChanged, this,
            [this] { setImplicitHeight(m_field->implicitHeight()); });
    showText();
}

void HyperlinkTextFieldTextRenderer::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // The geometry can change before componentComplete() has made the field.
    if (m_field)
        m_field->setWidth(newGeometry.width());
}

void HyperlinkTextFieldTextRenderer::showText()
{
    if (!m_field)
        return;
    // The format goes first, so that new text is not read in the old format.
    m_field->setProperty("textFormat", m_isHTML ? Qt::RichText : Qt::PlainText);
    m_field->setProperty("text", m_text);
    m_field->setProperty("font", m_font);
    m_field->setProperty("color", m_color);
    setImplicitHeight(m_field->implicitHeight());
}

int HyperlinkTextFieldTextRenderer::characterAt(const QPointF& point) const
{
    if (!m_field)
        return -1;
    int position = -1;
    QMetaObject::invokeMethod(m_field, "positionAt", Q_RETURN_ARG(int, position), Q_ARG(qreal, point.x()),
                              Q_ARG(qreal, point.y()));
    // positionAt gives the nearest cursor place, which lies after the character when the point is on its
    // right half.
    QRectF cursor;
    QMetaObject::invokeMethod(m_field, "positionToRectangle", Q_RETURN_ARG(QRectF, cursor),
                              Q_ARG(int, position));
    // With characters 10 wide, a point at 17 gives position 2, whose cursor stands at 20, so the
    // character is 1. A point at 13 gives position 1 with its cursor at 10, which stays 1.
    return position > 0 && cursor.x() > point.x() ? position - 1 : position;
}

void HyperlinkTextFieldTextRenderer::mousePressEvent(QMouseEvent* event)
{
    // Without accepting the press this item would not be sent the release, where the link is
    // opened.
    event->accept();
}

void HyperlinkTextFieldTextRenderer::mouseReleaseEvent(QMouseEvent* event)
{
    // A finger that slid off the item before lifting opens nothing.
    const int character = contains(event->position()) ? characterAt(event->position()) : -1;
    if (character < 0)
        return;
    const QString address = linkAt(m_text, character);
    if (address.isEmpty())
        return;
    qCDebug(lcRenderer) << "link tapped";
    AppState::platform().urlOpener->open(address);
}
