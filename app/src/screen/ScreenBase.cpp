#include "screen/ScreenBase.h"

#include "Main.h"
#include "data/AppState.h"
#include "data/Capabilities.h"
#include "data/StartupProgress.h"
#include "data/UnreadCompanyNewsDataContainer.h"
#include "data/languages/ILanguage.h"
#include "data/languages/L.h"
#include "data/service/ServiceHosts.h"
#include "data/service/ServiceRequest.h"
#include "data/types/JsonValue.h"
#include "platform/Platform.h"
#include "visuals/Footer.h"
#include "visuals/SearchBox.h"

#include <QKeyEvent>
#include <QLineF>
#include <QLoggingCategory>
#include <algorithm>

Q_LOGGING_CATEGORY(lcFrame, "velmora.frame")

ScreenBase::ScreenBase(QQuickItem* parent)
    : Screen(parent)
{
    connect(&AppState::startupProgress(), &StartupProgress::offlineChanged, this,
            &ScreenBase::serviceMayBeBack);
}

ScreenBase::~ScreenBase()
{
    if (m_mapRetry != 0)
        AppState::platform().scheduler->cancel(m_mapRetry);
}

int ScreenBase::stageWidth() const
{
    return m_paneWidth > 0 ? m_paneWidth : Capabilities::screenResolutionX();
}

int ScreenBase::besideWidth() const
{
    // On a screen 1280 wide with a pane of 800 this gives 480; without a pane it gives 0.
    return Capabilities::screenResolutionX() - stageWidth();
}

int ScreenBase::readableWidth() const
{
    return AppState::readableWidth(stageWidth());
}

int ScreenBase::stageHeight() const
{
    return AppState::getStageHeight();
}

double ScreenBase::scale() const
{
    return AppState::getScale();
}

bool ScreenBase::iOS() const
{
    return AppState::isIOS();
}

int ScreenBase::headerHeight() const
{
    // Worked out at first use and then kept; -1 means not yet. The scaled part is cut to whole
    // pixels before the offset is added: scale 1.5 on iOS gives 90 + 40 = 130. A scale that
    // changes later is not followed.
    if (m_headerHeight < 0)
        m_headerHeight = int(kHeaderHeight * scale()) + headerOffset();
    return m_headerHeight;
}

int ScreenBase::headerOffset() const
{
    return AppState::safeAreaInsets().top();
}

int ScreenBase::bottomInset() const
{
    return AppState::safeAreaInsets().bottom();
}

// The bar's own 55 × s and, below it, the strip that the home indicator covers.
int ScreenBase::footerHeight() const
{
    return m_hasFooter ? int(kFooterHeight * scale()) + bottomInset() : 0;
}

void ScreenBase::componentComplete()
{
    Screen::componentComplete();
    // Called from here and not from the constructor, because initialize is virtual and the view's
    // properties, such as the pane width, are set only by now.
    initialize();
}

void ScreenBase::initialize()
{
    // Has to come before setHeader: restoreSearch emits searchRestored only if m_hasSearchResult
    // is already set.
    setSearchResult();
    setHeader();
    setFooter();
    setMap();
    startListeningForKeys();
}

Footer* ScreenBase::footer() const
{
    return m_footer;
}

SearchBox* ScreenBase::searchBox() const
{
    return m_searchBox;
}

void ScreenBase::attachFooter(Footer* footer)
{
    m_footer = footer;
}

void ScreenBase::attachSearchBox(SearchBox* box)
{
    m_searchBox = box;
    if (box)
        box->onFocus = [this] { showSearchResult(); };
}

void ScreenBase::attachMapView(QObject* view)
{
    m_mapView = view;
    AppState::setWebView(view);
    if (!view)
        return;
    updateMapViewVisible();
    if (!m_mapUrl.isEmpty())
        view->setProperty("url", QUrl(m_mapUrl));
}

void ScreenBase::setHeader(std::function<void()> headerCallback, bool hasSearchBox,
                           bool /*hasCategorySelector*/, bool hasBackArrow, bool hasLogo,
                           const QString& title)
{
    m_headerCallback = std::move(headerCallback);
    m_hasHeader = true;
    m_hasLogo = hasLogo;
    m_hasSearchBox = hasSearchBox;
    m_title = title;
    emit frameChanged();
    // An open search comes back, also one for an empty text (it lists every company around): the overlay
    // is shown again, so it must show its results again too.
    if (hasSearchBox && (!AppState::lastSearch.isEmpty() || AppState::searchVisible))
        restoreSearch();
    if (hasBackArrow)
        addBackArrow();
}

void ScreenBase::restoreSearch()
{
    if (m_searchBox) {
        m_searchBox->setSearchString(AppState::lastSearch);
        m_searchBox->setFocus();
    }
    if (m_hasSearchResult)
        emit searchRestored();
}

void ScreenBase::showBackArrow(std::function<void()> onTap)
{
    // The function is also the flag: hasBackArrow is true as long as one is set, so an empty one
    // takes the arrow away.
    m_backArrowFunction = std::move(onTap);
    emit frameChanged();
}

void ScreenBase::setSearchResult()
{
    m_hasSearchResult = true;
    m_searchResultVisible = AppState::searchVisible;
    // Once true it stays true, even while the overlay is hidden.
    m_searchResultWanted = m_searchResultWanted || m_searchResultVisible;
    emit frameChanged();
    emit searchChanged();
}

void ScreenBase::showSearchResult()
{
    // Set even if this screen has no overlay; setSearchResult reads it when the next screen is
    // built.
    AppState::searchVisible = true;
    if (m_hasSearchResult && !m_searchResultVisible) {
        m_searchResultVisible = true;
        m_searchResultWanted = true;
        emit searchChanged();
    }
    if (m_mapVisible && !m_mapBeside) {
        hideMap();
        // Must follow hideMap, which clears this flag; set earlier, it would be lost and
        // hideSearchResult would not bring the map back.
        m_mapHiddenBySearch = true;
    }
}

void ScreenBase::setSearchResultAside(bool aside)
{
    if (!m_hasSearchResult || !AppState::searchVisible || m_searchResultVisible == !aside)
        return;
    m_searchResultVisible = !aside;
    emit searchChanged();
}

void ScreenBase::hideSearchResult()
{
    AppState::lastSearch.clear();
    AppState::clearSearchResults();
    AppState::searchVisible = false;
    if (m_searchResultVisible) {
        m_searchResultVisible = false;
        emit searchChanged();
    }
    if (m_searchBox)
        m_searchBox->clear();
    // The map shows the companies around again.
    if (m_hasMap)
        loadMapPosition();
    if (m_mapHiddenBySearch)
        showMap();
}

void ScreenBase::setMap()
{
    m_hasMap = true;
    emit frameChanged();
    loadMapPosition();
}

QString ScreenBase::mapPageUrl(int zoom)
{
    // value() gives 0 for a missing entry, so without a known position the page is asked for
    // latitude 0 and longitude 0.
    const QList<double> location = AppState::getLocation();
    ServiceRequest page = ServiceRequest::query(MAP_PAGE_PATH);
    page.add(QStringLiteral("myLat"), location.value(0))
        .add(QStringLiteral("myLon"), location.value(1))
        .add(QStringLiteral("zoom"), zoom)
        .add(QStringLiteral("count"), 0)
        .add(QStringLiteral("center"), "me");
    // This last part is joined on outside the request builder, so it has to be ready-made query
    // text.
    return ServiceHosts::service() + page.target() + QLatin1Char('&') + AppState::getJSONgps();
}

QString ScreenBase::listPins()
{
    QList<int> ids;
    if (const std::optional<QList<int>> found = AppState::searchResults()) {
        ids = *found;
    } else if (AppState::openNowOnly()) {
        // The list as loaded with the filter: the companies open now.
        for (const QJsonValue& company : AppState::getKovalith())
            ids.append(JsonValue::toInt(company.toObject().value(QLatin1String("id"))));
    } else {
        return {};
    }
    // The service names at most this many pins; the list's order is nearest first.
    constexpr int pinLimit = 500;
    ServiceRequest pins = ServiceRequest::pathForm(QString());
    pins.add(QStringLiteral("pins"), "favs");
    for (int id : ids.mid(0, pinLimit))
        pins.add(QStringLiteral("favs[]"), id);
    // The pairs alone ("pins=favs&favs[]=..."), after the page's own keys.
    return QLatin1Char('&') + pins.target();
}

void ScreenBase::openNowFilterChanged()
{
    if (m_hasMap)
        loadMapPosition();
}

bool ScreenBase::searchAreaOffered() const
{
    return m_hasMap && m_mapVisible && !m_mapOffline && !m_movedView.isEmpty() &&
           AppState::searchResults().has_value();
}

QString ScreenBase::searchAreaText() const
{
    return L::current().SEARCH_THIS_AREA();
}

void ScreenBase::mapUrlChanged(const QUrl& url)
{
    // The address this screen gave the page (a view of its own included) is no move of the user's.
    if (url == QUrl(m_mapUrl) || url.path() != MAP_PAGE_PATH || !url.fragment().startsWith(MAP_VIEW_FRAGMENT))
        return;
    // LAT,LON,ZOOM as numbers, or nothing is offered.
    const QStringList parts = url.fragment().mid(MAP_VIEW_FRAGMENT.size()).split(QLatin1Char(','));
    bool ok = parts.size() == 3;
    for (const QString& part : parts) {
        bool number = false;
        part.toDouble(&number);
        ok = ok && number;
    }
    if (!ok)
        return;
    m_movedView = url.fragment().mid(MAP_VIEW_FRAGMENT.size());
    emit mapChanged();
}

void ScreenBase::searchThisArea()
{
    const QStringList view = m_movedView.split(QLatin1Char(','));
    if (view.size() != 3 || !AppState::searchResults())
        return;
    const QString moved = m_movedView;
    AppState::showAlert(QString(), QString());
    QPointer<ScreenBase> self(this);
    const bool jobsOnly = AppState::searchJobsOnly();
    AppState::searchItemsAround(
        view[0].toDouble(), view[1].toDouble(), AppState::lastSearch,
        [self, moved, jobsOnly](const QVariantList& rows) {
            AppState::removeAlert();
            QList<int> ids;
            for (const QVariant& row : rows)
                ids.append(row.toMap().value(QStringLiteral("id")).toInt());
            // A search forgotten meanwhile (the overlay's cross) stays forgotten.
            if (!AppState::searchResults())
                return;
            AppState::setSearchResults(ids, jobsOnly);
            if (rows.isEmpty())
                AppState::showAlert(L::current().NOTHING_FOUND(), QString(), 3000);
            if (!self)
                return;
            // The page opens where the user had moved it, with the pins of what was found there.
            self->m_movedView.clear();
            self->m_mapUrl = self->mapPageAddress() + QLatin1Char('#') + MAP_VIEW_FRAGMENT + moved;
            if (self->m_mapView)
                self->m_mapView->setProperty("url", QUrl(self->m_mapUrl));
            emit self->mapChanged();
        },
        jobsOnly);
}

void ScreenBase::loadMapPosition()
{
    if (!m_movedView.isEmpty()) {
        m_movedView.clear();
        emit mapChanged();
    }
    m_mapUrl = mapPageAddress();
    // Set even when unchanged: the page is loaded again on every call.
    if (m_mapView)
        m_mapView->setProperty("url", QUrl(m_mapUrl));
}

void ScreenBase::showMap()
{
    m_mapVisible = true;
    m_mapViewWanted = true;
    updateMapViewVisible();
    emit mapChanged();
    // Shown again while its page is missing: try for it now, and on from there.
    if (m_mapOffline) {
        retryMap();
        scheduleMapRetry();
    }
}

void ScreenBase::hideMap()
{
    m_mapVisible = false;
    m_mapHiddenBySearch = false;
    updateMapViewVisible();
    emit mapChanged();
}

void ScreenBase::updateMapViewVisible()
{
    if (m_mapView)
        m_mapView->setProperty("visible", m_mapVisible && !m_mapOffline);
}

void ScreenBase::mapPageLoaded(const QUrl& url, bool loaded)
{
    // Only the map page's own load tells; a pin's address is the detail's business.
    if (url.path() != MAP_PAGE_PATH || loaded == !m_mapOffline)
        return;
    qCInfo(lcFrame) << (loaded ? "the map page came" : "the map page could not be loaded");
    m_mapOffline = !loaded;
    if (loaded) {
        AppState::platform().scheduler->cancel(m_mapRetry);
        m_mapRetry = 0;
        m_mapRetries = 0;
    }
    updateMapViewVisible();
    emit mapChanged();
    if (!loaded)
        scheduleMapRetry();
}

void ScreenBase::retryMap()
{
    loadMapPosition();
}

void ScreenBase::scheduleMapRetry()
{
    if (m_mapRetry != 0)
        return;
    const int pause =
        int(std::min<qint64>(qint64(kMapRetryFirstMs) << std::min(m_mapRetries, 15), kMapRetryLongestMs));
    ++m_mapRetries;
    m_mapRetry = AppState::platform().scheduler->singleShot(pause, [this] { mapRetryDue(); });
}

void ScreenBase::mapRetryDue()
{
    m_mapRetry = 0;
    // A hidden map waits for showMap, which tries at once.
    if (!m_mapOffline || !m_mapVisible)
        return;
    retryMap();
    // A failure of this try changes no state, and a load may never end: the next try is due either way.
    scheduleMapRetry();
}

void ScreenBase::serviceMayBeBack()
{
    if (m_mapOffline && !AppState::offline())
        retryMap();
}

QString ScreenBase::mapOfflineText() const
{
    return L::current().MAP_OFFLINE();
}

QString ScreenBase::mapOfflineHint() const
{
    return L::current().MAP_OFFLINE_HINT();
}

QString ScreenBase::mapRetryText() const
{
    return L::current().TRY_AGAIN();
}

void ScreenBase::mapLocationChanged(const QUrl& url)
{
    // A pin leads to another address of the service; the map page itself (its first load, a reload) and
    // whatever the engine shows of its own (an error page) are not taps.
    const QUrl page(m_mapUrl);
    const bool onService = !page.isEmpty() && url.scheme() == page.scheme() && url.host() == page.host() &&
                           url.port() == page.port();
    // Only the path is compared, so the map page with another position or zoom in its query still
    // counts as the map page.
    if (!onService || url.path() == MAP_PAGE_PATH)
        return;
    navigateToDetail(url.toString());
}

void ScreenBase::navigateToDetail(const QString& location)
{
    // Hides just the web view; m_mapVisible keeps its value and no signal goes out.
    if (m_mapView)
        m_mapView->setProperty("visible", false);
    // The id is what follows the last slash: "detail/123" gives 123. A trailing slash, a query as
    // in "detail/123?x=1" or a number too large for int fails to convert, and 0 is selected.
    const QString last = location.section(QLatin1Char('/'), -1);
    bool isNumber = false;
    const int id = last.toInt(&isNumber);
    qCDebug(lcFrame) << "map page opens company" << (isNumber ? id : 0);
    AppState::selectDetail(isNumber ? id : 0);
    // The selection and the way back are stored before the event is raised, since its listeners
    // may change the screen at once.
    rememberMapReturn();
    raise(Main::DETAIL_SCREEN);
}

void ScreenBase::rememberMapReturn()
{
    AppState::setLastScreenEvent(Main::HOME_SCREEN);
    AppState::mapOnReturn = true;
}

void ScreenBase::setMenu()
{
    m_hasMenu = true;
    // Read once per call; news arriving later does not change the count until setMenu runs again.
    m_unreadNewsCount = UnreadCompanyNewsDataContainer::defaultInstance().size();
    emit frameChanged();
}

void ScreenBase::menuButtonPressed()
{
    if (!m_mapBeside)
        hideMap();
    if (m_footer)
        m_footer->selectLeft();
    emit menuToggleRequested();
    // Runs whether or not the map is showing, so the page has the current position when it is next
    // seen.
    loadMapPosition();
}

void ScreenBase::setFooter(const QString& state)
{
    m_hasFooter = true;
    // The state reaches only a footer that is already attached; attachFooter does not pass it on
    // later.
    if (m_footer)
        m_footer->setFooterState(state);
    emit frameChanged();
}

void ScreenBase::logoTouchEnded(const QPointF& pressedAt, const QPointF& releasedAt)
{
    if (QLineF(pressedAt, releasedAt).length() < kLogoTapSlop)
        logoPressed();
}

void ScreenBase::logoPressed()
{
    if (m_headerCallback)
        m_headerCallback();
}

void ScreenBase::backArrowTapped()
{
    // Leaving through its own back control, the screen stops listening for the back key.
    stopListeningForKeys();
    if (m_backArrowFunction)
        m_backArrowFunction();
}

void ScreenBase::startListeningForKeys()
{
    m_listensForKeys = true;
    // Key events go to the item with the focus and climb up to the screen from the inputs inside it.
    setFocus(true);
}

bool ScreenBase::backKeyPressed()
{
    // With listening ended, the next press is no longer taken here and gets the system's default.
    stopListeningForKeys();
    return true;
}

bool ScreenBase::handleBackKey()
{
    return m_listensForKeys && backKeyPressed();
}

void ScreenBase::keyPressEvent(QKeyEvent* event)
{
    const bool backKey = event->key() == Qt::Key_Back || event->key() == Qt::Key_Escape;
    if (backKey && handleBackKey()) {
        event->accept();
        return;
    }
    // Not the back key: Enter and the rest, as every screen takes them; an unhandled back key goes to
    // the system (on Android it closes the app).
    Screen::keyPressEvent(event);
}
