/*
 * Holds the search text and the open state, and works out from the header's width and the app's
 * scale where the view's animations lead. Signals ask the view to open, close or release the
 * input; the view reports back focus changes, the end of the opening and the return key. The last
 * two run the owner's callbacks, if set. The open state changes before the matching animation is
 * requested.
 */
#include "visuals/SearchBox.h"

#include "data/AppState.h"
#include "data/Capabilities.h"
#include "data/languages/ILanguage.h"
#include "data/languages/L.h"

SearchBox::SearchBox(QQuickItem* parent)
    : QQuickItem(parent)
{
}

void SearchBox::setSearchString(const QString& text)
{
    if (text == m_searchString)
        return;
    m_searchString = text;
    emit searchStringChanged();
    emit clearableChanged();
}

void SearchBox::setOpened(bool opened)
{
    if (opened == m_opened)
        return;
    m_opened = opened;
    emit openedChanged();
    emit clearableChanged();
}

int SearchBox::gap() const
{
    return int(kGap * AppState::getScale());
}

int SearchBox::headerWidth() const
{
    // Zero counts as a given width; only a negative one falls back to the screen's.
    return m_headerWidth >= 0 ? m_headerWidth : Capabilities::screenResolutionX();
}

void SearchBox::setHeaderWidth(int width)
{
    if (width == m_headerWidth)
        return;
    m_headerWidth = width;
    emit headerWidthChanged();
}

int SearchBox::openWidth() const
{
    return headerWidth() / 3;
}

int SearchBox::openX() const
{
    // A header 1080 wide at scale 2 gives 1080 − 360 − 20 = 700.
    return headerWidth() - openWidth() - gap();
}

double SearchBox::closedWidth() const
{
    return kClosedWidth * AppState::getScale();
}

double SearchBox::closedX() const
{
    return headerWidth() - closedWidth() - gap();
}

int SearchBox::magnifierSize() const
{
    return int(kMagnifierShare * height());
}

double SearchBox::magnifierX() const
{
    return width() - kMagnifierInset * AppState::getScale() - magnifierSize();
}

void SearchBox::setSearchResultShown(bool shown)
{
    if (shown == m_searchResultShown)
        return;
    m_searchResultShown = shown;
    emit clearableChanged();
}

bool SearchBox::clearable() const
{
    // The setter of each of these three fields emits clearableChanged; a further condition here
    // would need the same.
    return m_opened && !m_searchString.isEmpty() && !m_searchResultShown;
}

void SearchBox::setFocus()
{
    // Opening is requested even when the box is already open, whereas closing is requested only
    // for an open one.
    setOpened(true);
    emit openingRequested();
}

QString SearchBox::placeholderText() const
{
    return L::current().SEARCH_PLACEHOLDER();
}

void SearchBox::clear()
{
    setSearchString(QString());
    // The text is emptied first: if the release reports the lost focus at once, inputFocusChanged
    // finds no text and closes the box itself, and the check below then avoids a second closing
    // request.
    emit inputReleaseRequested();
    if (m_opened) {
        setOpened(false);
        emit closingRequested();
    }
}

void SearchBox::inputFocusChanged(bool focused)
{
    if (focused) {
        setFocus();
        return;
    }
    // With text in it the box stays open, so the search stays in sight.
    if (m_searchString.isEmpty() && m_opened) {
        setOpened(false);
        emit closingRequested();
    }
}

void SearchBox::openingFinished()
{
    if (onFocus)
        onFocus();
}

void SearchBox::returnPressed()
{
    if (searchFunction)
        searchFunction();
}

void SearchBox::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // A mere move changes neither magnifier value.
    if (newGeometry.size() != oldGeometry.size())
        emit layoutChanged();
}
