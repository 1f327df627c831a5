#include "screen/overlay/SearchOverlay.h"

#include "Main.h"
#include "data/AppState.h"
#include "data/languages/ILanguage.h"
#include "data/languages/L.h"
#include "screen/ScreenBase.h"
#include "visuals/SearchBox.h"

#include <QLoggingCategory>
#include <algorithm>

Q_LOGGING_CATEGORY(lcSearch, "velmora.search")

SearchOverlay::SearchOverlay(QQuickItem* parent)
    : QQuickItem(parent)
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
        }
    }
    emit ownerChanged();
}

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
    return m_jobsOnly ? texts.NOTHING_FOUND_JOBS_ONLY_HINT() : texts.NOTHING_FOUND_HINT();
}

void SearchOverlay::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.height() == oldGeometry.height())
        return;
    if (m_sized)
        m_resized = true;
    else if (newGeometry.height() > 0)
        m_sized = true;
    emit listHeightChanged();
}

void SearchOverlay::search()
{
    const QString text = searchStringProvider ? searchStringProvider() : QString();
    AppState::lastSearch = text;
    AppState::showAlert(QString(), QString());
    qCDebug(lcSearch) << "searching" << text << (m_jobsOnly ? "(job offers only)" : "");
    AppState::searchItems(
        text,
        [self = QPointer(this)](const QVariantList& rows) {
            if (self)
                self->showRows(rows);
        },
        -1, m_jobsOnly);
}

void SearchOverlay::showRows(const QVariantList& rows)
{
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
    AppState::setSearchListPosition(listPosition);
    AppState::selectDetail(row.value(QStringLiteral("id")).toInt());
    AppState::setLastScreenEvent(Main::HOME_SCREEN);
    if (m_owner)
        m_owner->raise(Main::DETAIL_SCREEN);
}

void SearchOverlay::closeTapped()
{
    if (closeFunction)
        closeFunction();
    AppState::setSearchListPosition(0);
}
