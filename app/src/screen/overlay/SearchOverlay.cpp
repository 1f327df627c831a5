#include "screen/overlay/SearchOverlay.h"

#include "Main.h"
#include "data/AppState.h"
#include "data/languages/ILanguage.h"
#include "data/languages/L.h"
#include "data/search/RecentSearches.h"
#include "screen/ScreenBase.h"
#include "visuals/SearchBox.h"

#include <QLoggingCategory>
#include <algorithm>

Q_LOGGING_CATEGORY(lcSearch, "velmora.search")

SearchOverlay::SearchOverlay(QQuickItem* parent)
    : QQuickItem(parent)
    , m_recent(RecentSearches::list())
    , m_suggestionFeed([this](const QVariantList& suggestions) {
        if (suggestions == m_suggestions)
            return;
        m_suggestions = suggestions;
        emit suggestionsChanged();
    })
{
}

ScreenBase* SearchOverlay::owner() const
{
    return m_owner;
}

void SearchOverlay::setOwner(ScreenBase* owner)
{
    if (owner == m_owner)
        return;
    if (m_owner)
        disconnect(m_owner, nullptr, this, nullptr);
    m_owner = owner;
    if (owner) {
        closeFunction = [owner = QPointer(owner)] {
            if (owner)
                owner->hideSearchResult();
        };
        searchStringProvider = [owner = QPointer(owner)] {
            const SearchBox* box = owner ? owner->searchBox() : nullptr;
            return box ? box->getSearchString() : QString();
        };
        connect(owner, &ScreenBase::searchRestored, this, &SearchOverlay::search);
        if (SearchBox* box = owner->searchBox()) {
            box->searchFunction = [self = QPointer(this)] {
                if (self)
                    self->search();
            };
            connect(box, &SearchBox::searchStringChanged, this, &SearchOverlay::textTyped);
        }
    }
    emit ownerChanged();
}

// Leaves m_answered alone, so setting empty rows before the first search does not make
// nothingFound true.
void SearchOverlay::setDataProvider(const QVariantList& rows)
{
    if (rows == m_rows)
        return;
    m_rows = rows;
    emit dataProviderChanged();
}

void SearchOverlay::setJobsOnly(bool jobsOnly)
{
    if (jobsOnly == m_jobsOnly)
        return;
    m_jobsOnly = jobsOnly;
    emit jobsOnlyChanged();
    emit filtersChanged();
}

bool SearchOverlay::openNowOnly() const
{
    return AppState::openNowOnly();
}

void SearchOverlay::setOpenNowOnly(bool on)
{
    if (on == AppState::openNowOnly())
        return;
    AppState::setOpenNowOnly(on);
    emit openNowOnlyChanged();
    emit filtersChanged();
    // The list and the map under the search keep to the same companies.
    if (m_owner)
        m_owner->openNowFilterChanged();
}

QString SearchOverlay::openNowOnlyText() const
{
    return L::current().OPEN_NOW_ONLY();
}

bool SearchOverlay::recentVisible() const
{
    return !m_recent.isEmpty() && boxText().trimmed().isEmpty() && (m_typing || !m_answered);
}

QString SearchOverlay::recentSearchesText() const
{
    return L::current().RECENT_SEARCHES();
}

QString SearchOverlay::removeRecentText() const
{
    return L::current().REMOVE_RECENT_SEARCH();
}

QString SearchOverlay::showClosedTooText() const
{
    return L::current().SHOW_CLOSED_TOO();
}

QString SearchOverlay::boxText() const
{
    return searchStringProvider ? searchStringProvider() : QString();
}

void SearchOverlay::textTyped()
{
    m_typing = true;
    m_suggestionFeed.textTyped(boxText());
    emit suggestionsChanged();
}

void SearchOverlay::setListTop(double top)
{
    if (top == m_listTop)
        return;
    m_listTop = top;
    emit listHeightChanged();
}

double SearchOverlay::listHeight() const
{
    // Built before its screen's footer, the list leaves the footer's room; once the screen has sized the
    // overlay between header and footer, it reaches the top of the footer, which sits a little low. A
    // screen built without a footer (a tablet's home beside its map) keeps its size: the list reaches the
    // bottom.
    const bool noFooter = m_owner && !m_owner->hasFooter();
    // With height 500, list top 120 and scale 2, the list is 500 - 120 - 110 = 270 high before a
    // resize, 500 - 120 + 4 = 384 after one, and 380 without a footer.
    const double bottom = noFooter ? 0 : m_resized ? kFooterDrop * unit() : -kFooterRoom * unit();
    return std::max(0.0, height() - m_listTop + bottom);
}

double SearchOverlay::unit() const
{
    return AppState::getScale();
}

QString SearchOverlay::jobOffersOnlyText() const
{
    return L::current().JOB_OFFERS_ONLY();
}

QString SearchOverlay::searchText() const
{
    return L::current().SEARCH();
}

QString SearchOverlay::nothingFoundText() const
{
    return L::current().NOTHING_FOUND();
}

QString SearchOverlay::nothingFoundHint() const
{
    const ILanguage& texts = L::current();
    if (AppState::openNowOnly())
        return texts.NOTHING_FOUND_OPEN_NOW_HINT();
    return m_jobsOnly ? texts.NOTHING_FOUND_JOBS_ONLY_HINT() : texts.NOTHING_FOUND_HINT();
}

void SearchOverlay::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.height() == oldGeometry.height())
        return;
    // Going from 0 to 400 only marks the overlay as sized; a later change from 400 to 450 marks it
    // as resized. The flags must be set before the signal, as listHeight reads m_resized.
    if (m_sized)
        m_resized = true;
    else if (newGeometry.height() > 0)
        m_sized = true;
    emit listHeightChanged();
}

void SearchOverlay::search()
{
    searchFor(boxText());
}

void SearchOverlay::searchFor(const QString& text)
{
    AppState::lastSearch = text;
    // What was asked for is no longer being typed: the suggestions give way to the results.
    m_typing = false;
    m_suggestionFeed.cancel();
    RecentSearches::add(text);
    m_recent = RecentSearches::list();
    emit suggestionsChanged();
    AppState::showAlert(QString(), QString());
    qCDebug(lcSearch) << "searching" << text << (m_jobsOnly ? "(job offers only)" : "")
                      << (AppState::openNowOnly() ? "(open now)" : "");
    AppState::searchItems(
        text,
        [self = QPointer(this)](const QVariantList& rows) {
            if (self)
                self->showRows(rows);
        },
        -1, m_jobsOnly);
}

void SearchOverlay::suggestionChosen(int index)
{
    if (index < 0 || index >= m_suggestions.size())
        return;
    const QString text = m_suggestions.at(index).toMap().value(QStringLiteral("text")).toString();
    showInBox(text);
    searchFor(text);
}

void SearchOverlay::recentChosen(int index)
{
    if (index < 0 || index >= m_recent.size())
        return;
    const QString text = m_recent.at(index);
    showInBox(text);
    searchFor(text);
}

void SearchOverlay::showInBox(const QString& text)
{
    SearchBox* box = m_owner ? m_owner->searchBox() : nullptr;
    if (!box)
        return;
    box->setSearchString(text);
    // A box that closed meanwhile (a switch took the focus) opens to show what is searched for, without
    // the keyboard.
    if (!box->opened())
        box->setFocus();
}

void SearchOverlay::recentRemoved(int index)
{
    if (index < 0 || index >= m_recent.size())
        return;
    RecentSearches::remove(m_recent.at(index));
    m_recent = RecentSearches::list();
    emit suggestionsChanged();
}

void SearchOverlay::showClosedToo()
{
    setOpenNowOnly(false);
    search();
}

void SearchOverlay::showRows(const QVariantList& rows)
{
    QList<int> ids;
    for (const QVariant& row : rows)
        ids.append(row.toMap().value(QStringLiteral("id")).toInt());
    // The map shows them while the search is held; a reply after the search was forgotten is not held.
    if (AppState::searchVisible) {
        AppState::setSearchResults(ids, m_jobsOnly);
        if (m_owner && m_owner->hasMap())
            m_owner->loadMapPosition();
    }
    // Set even when equal, so the list stands at the saved position again.
    m_rows = rows;
    m_answered = true;
    emit dataProviderChanged();
    emit listPositionRequested(AppState::getSearchListPosition());
    AppState::removeAlert();
}

void SearchOverlay::resultTapped(int index, double listPosition)
{
    if (index < 0 || index >= m_rows.size())
        return;
    const QVariantMap row = m_rows.at(index).toMap();
    if (row.value(QStringLiteral("event")).toString().isEmpty())
        return;
    // The position and the chosen detail are stored before the event is raised, so they are in
    // place when the owner reacts to it.
    AppState::setSearchListPosition(listPosition);
    AppState::selectDetail(row.value(QStringLiteral("id")).toInt());
    AppState::setLastScreenEvent(Main::HOME_SCREEN);
    if (m_owner)
        m_owner->raise(Main::DETAIL_SCREEN);
}

void SearchOverlay::closeTapped()
{
    m_typing = false;
    m_suggestionFeed.cancel();
    // The search is forgotten with its rows: opened again, the overlay offers the recent searches.
    m_answered = false;
    setDataProvider({});
    if (closeFunction)
        closeFunction();
    AppState::setSearchListPosition(0);
}
