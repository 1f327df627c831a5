#include "screen/browsing/HomeScreen.h"

#include "Main.h"
#include "data/AppState.h"
#include "data/CompanyDataContainer.h"
#include "data/StartupProgress.h"
#include "data/constants/MenuConstants.h"
#include "data/languages/ILanguage.h"
#include "data/languages/L.h"
#include "data/push/PushNotificationHelper.h"
#include "data/tracking/Tracker.h"
#include "data/types/Company.h"
#include "data/types/JsonValue.h"
#include "platform/Platform.h"
#include "platform/Scheduler.h"
#include "screen/overlay/TutorialOverlay.h"
#include "visuals/Footer.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QTimeZone>
#include <algorithm>
#include <cmath>
#include <utility>

Q_LOGGING_CATEGORY(lcHome, "velmora.home")

namespace {

const QString eventKey = QStringLiteral("event");
// The page request's own default area; given only because the failure callback comes after it.
constexpr int pageSquare = 100;
const QString idKey = QStringLiteral("id");

// getLocation gives these pairs when geolocation is refused or missing: no place to compare.
bool isPositionMarker(const QList<double>& location)
{
    return (location[0] == 0 && location[1] == 0) || (location[0] == 1 && location[1] == 1);
}

} // namespace

HomeScreen::HomeScreen(QQuickItem* parent)
    : ScreenBase(parent)
    , m_twoPane(AppState::twoPane())
{
    // The open-now bar says "nothing open" only for a list that has come empty.
    connect(this, &HomeScreen::itemsChanged, this, &HomeScreen::openNowChanged);
    connect(this, &HomeScreen::loadingChanged, this, &HomeScreen::openNowChanged);
    if (m_twoPane) {
        setPaneWidth(AppState::listPaneWidth());
        setMapBeside(true);
    }
}

void HomeScreen::initialize()
{
    buildList();
    connect(&AppState::startupProgress(), &StartupProgress::offlineChanged, this,
            &HomeScreen::onlineStateChanged);

    setSearchResult();
    setHeader([this] { emit scrollToTopRequested(); }, true, false);
    // Back from a company opened on the map, the map shows again; the page keeps its own view. Beside
    // the list the map always shows.
    const bool mapShown = std::exchange(AppState::mapOnReturn, false) || m_twoPane;
    if (!m_twoPane)
        setFooter(mapShown ? MenuConstants::FOOTER_RIGHT_STATE : MenuConstants::FOOTER_LEFT_STATE);
    setMap();
    if (Footer* bar = footer()) {
        // A held search steps aside for the map, which shows its results, and comes back with the list.
        bar->leftFunction = [this] {
            hideMap();
            setSearchResultAside(false);
        };
        bar->rightFunction = [this] {
            setSearchResultAside(true);
            showMap();
        };
    }
    if (mapShown)
        showMap();
    // A detail asked for while another screen was shown (Main brings it here on a wide stage).
    if (m_twoPane && std::exchange(AppState::detailInPane, false))
        openPane();

    // The menu is built even when the unread news cannot be loaded: it is the main navigation.
    QPointer<HomeScreen> self(this);
    const auto buildMenu = [self] {
        if (self)
            self->setMenu();
    };
    AppState::loadUnreadNotifications(PushNotificationHelper::getToken(), buildMenu, buildMenu);

    startListeningForKeys();

    if (movedSinceLastRequest())
        loadList(RELOAD_COUNT);

    // The app has settled 5 s after the home screen appeared, even if the user has moved on since.
    AppState::platform().scheduler->singleShot(HOME_PAGE_LOADED_MS, [] { AppState::homePageLoaded(); });

    trackSessionStart();

    if (TutorialOverlay::takeFirstShowing()) {
        m_tutorialVisible = true;
        emit tutorialVisibleChanged();
    }
}

void HomeScreen::tutorialClosed()
{
    m_tutorialVisible = false;
    emit tutorialVisibleChanged();
}

void HomeScreen::buildList()
{
    // The companies of the last catalogue, not every company seen in the session: those came from other
    // positions (the start-up load before the first fix, searches, followed companies) with distances
    // measured from there.
    QList<QJsonObject> catalogue;
    for (const QJsonValue& company : AppState::getKovalith())
        catalogue.append(company.toObject());
    // Nearest first by the distance as a number; companies without one last, in the order they came.
    std::stable_sort(catalogue.begin(), catalogue.end(), [](const QJsonObject& a, const QJsonObject& b) {
        const double da = JsonValue::toReal(a.value(QLatin1String("distance")));
        const double db = JsonValue::toReal(b.value(QLatin1String("distance")));
        return std::isnan(db) ? !std::isnan(da) : da < db;
    });
    QVariantList listItems;
    for (const QJsonObject& company : catalogue)
        listItems.append(Company::listObjectOf(company));
    m_items = AppState::getFirstItems(listItems, PAGE_COUNT);
    emit itemsChanged();
    emit listPositionRequested(AppState::getListPosition());
    AppState::removeAlert();
    if (m_items.isEmpty())
        loadList(PAGE_COUNT);
}

bool HomeScreen::movedSinceLastRequest() const
{
    const QList<double> location = AppState::getLocation();
    if (isPositionMarker(location))
        return false;
    const QList<double> last = AppState::getLastLocation();
    // Positions are decimal degrees: 50.001 against 50 is a move of 0.001, though its binary difference
    // is a hair below.
    const auto moved = [](double a, double b) { return std::abs(a - b) >= MOVED_DEGREES - 1e-9; };
    return moved(location[0], last[0]) || moved(location[1], last[1]);
}

void HomeScreen::loadList(int count)
{
    AppState::showAlert(QString(), QString());
    // As the catalogue counts it: the whole list again, at least a page.
    m_requested = std::max<int>(PAGE_COUNT, int(m_items.size()) + count);
    QPointer<HomeScreen> self(this);
    AppState::loadNextItems(
        m_items, int(m_items.size()),
        [self](const QJsonArray& records, bool newList) {
            if (self)
                self->listLoaded(records, newList);
        },
        count, pageSquare,
        [self] {
            // The catalogue has said why (its alert); the list must become usable again.
            if (self)
                self->setLoading(false);
        });
}

void HomeScreen::listLoaded(const QJsonArray& records, bool newList)
{
    loadMapPosition();
    if (newList)
        m_items.clear();
    // The container was fed with these records just now; its records are the ones every screen shares.
    CompanyDataContainer& container = CompanyDataContainer::defaultInstance();
    for (const QJsonValue& record : records) {
        const QJsonValue id = record.toObject().value(idKey);
        if (!JsonValue::isPresent(id) || std::isnan(JsonValue::toReal(id)))
            continue;
        if (const Company* company = container.getCompany(JsonValue::toInt(id)))
            m_items.append(company->listObject());
    }
    m_reachedEnd = records.size() < m_requested;
    emit itemsChanged();
    emit listPositionRequested(AppState::getListPosition());
    setLoading(false);
}

void HomeScreen::openNowFilterChanged()
{
    // The rows shown belong to the other filter: none stand until the new list comes.
    m_items.clear();
    m_reachedEnd = false;
    emit itemsChanged();
    AppState::setListPosition(0);
    loadList(RELOAD_COUNT);
}

bool HomeScreen::openNowOnly() const
{
    return AppState::openNowOnly();
}

QString HomeScreen::openNowText() const
{
    const ILanguage& texts = L::current();
    return m_items.isEmpty() && !m_loading ? texts.NOTHING_OPEN_NOW() : texts.OPEN_NOW_ONLY();
}

QString HomeScreen::showClosedTooText() const
{
    return L::current().SHOW_CLOSED_TOO();
}

void HomeScreen::showClosedToo()
{
    AppState::setOpenNowOnly(false);
    openNowFilterChanged();
}

QString HomeScreen::listEndText() const
{
    return L::current().LIST_END();
}

void HomeScreen::setLoading(bool loading)
{
    if (loading == m_loading)
        return;
    m_loading = loading;
    emit loadingChanged();
}

void HomeScreen::scrolled(double position, double contentHeight, double viewHeight)
{
    m_scrollPosition = position;
    const double s = scale();
    const int p = int(std::trunc(position));
    const double maxPosition = std::max(0.0, contentHeight - viewHeight);
    const int o = int(std::trunc(maxPosition - p));

    m_refreshVisible = p < 0;
    m_refreshRatio = m_refreshVisible ? -p / (REFRESH_PULL * s) : m_refreshRatio;
    m_loadMoreVisible = o < 0;
    m_loadMoreRatio = m_loadMoreVisible ? -o / (LOAD_MORE_PULL * s) : m_loadMoreRatio;
    emit pullChanged();

    if (m_loading)
        return;
    if (m_refreshVisible && m_refreshRatio >= 1) {
        setLoading(true);
        AppState::setListPosition(0);
        loadList(RELOAD_COUNT);
        Tracker::sharedInstance().track(Tracker::LIST_REFRESHED);
    } else if (m_loadMoreVisible && m_loadMoreRatio >= 1) {
        setLoading(true);
        // Where the list stood before the pull: its end, not the overshoot.
        AppState::setListPosition(std::min(position, maxPosition));
        loadList(PAGE_COUNT);
        Tracker::sharedInstance().track(Tracker::LIST_EXTENDED);
    }
}

void HomeScreen::itemTapped(int index)
{
    loadMapPosition();
    if (index < 0 || index >= m_items.size())
        return;
    const QVariantMap item = m_items.at(index).toMap();
    const QString event = item.value(eventKey).toString();
    if (event.isEmpty())
        return;
    AppState::setListPosition(m_scrollPosition);
    const int id = item.value(idKey).toInt();
    AppState::selectDetail(id);
    AppState::setLastScreenEvent(Main::HOME_SCREEN);
    if (AppState::getSelectedDetailObject()) {
        raise(event);
        return;
    }
    qCDebug(lcHome) << "company" << id << "is not in the stored catalogue; loading it";
    AppState::showAlert(QString(), QString());
    QPointer<HomeScreen> self(this);
    AppState::loadMissingDetail(id, [self, id, event](std::shared_ptr<Company>) {
        if (!self)
            return;
        AppState::removeAlert();
        AppState::selectDetail(id);
        self->raise(event);
    });
}

void HomeScreen::raise(const QString& type)
{
    if (m_twoPane && type == Main::DETAIL_SCREEN) {
        openPane();
        return;
    }
    ScreenBase::raise(type);
}

void HomeScreen::rememberMapReturn()
{
    if (!m_twoPane) {
        ScreenBase::rememberMapReturn();
        return;
    }
    // Its back arrow closes the panel (it leads home), and the map beside it stays as it is.
    AppState::setLastScreenEvent(Main::HOME_SCREEN);
    m_paneOverList = true;
}

bool HomeScreen::keepsInItsPane(const QString& type) const
{
    return type == Main::DETAIL_SCREEN;
}

void HomeScreen::openPane()
{
    m_paneCompany = AppState::getSelectedDetail();
    ++m_paneShowing;
    if (m_paneOverList) {
        // The page followed the pin to the company: the map comes back beside the panel.
        loadMapPosition();
        showMap();
    } else {
        // A native web view lies above everything drawn, a pane over the map too.
        hideMap();
    }
    emit paneChanged();
}

void HomeScreen::closePane()
{
    m_paneScreen = nullptr;
    m_paneCompany = 0;
    const bool mapKept = std::exchange(m_paneOverList, false);
    emit paneChanged();
    if (mapKept)
        return;
    // The page followed the pin to the company; it opens again where the user left it.
    loadMapPosition();
    showMap();
}

void HomeScreen::attachPaneScreen(ScreenBase* screen)
{
    m_paneScreen = screen;
    if (screen)
        connect(screen, &Screen::screenEvent, this, &HomeScreen::paneEvent);
}

void HomeScreen::paneEvent(const QString& type)
{
    // Its back arrow leads here: the pane shows the map again. Anything else goes where the home screen
    // may go.
    if (type == Main::HOME_SCREEN)
        closePane();
    else
        raise(type);
}

bool HomeScreen::backKeyPressed()
{
    // The pane's detail answers first (it closes its full-screen picture, then goes back to the map).
    if (m_paneCompany != 0 && m_paneScreen)
        return m_paneScreen->backKeyPressed();
    return ScreenBase::backKeyPressed();
}

void HomeScreen::onlineStateChanged()
{
    // Back online: the catalogue just loaded replaces the stored one.
    if (!AppState::offline())
        buildList();
    emit offlineChanged();
}

QString HomeScreen::offlineText() const
{
    if (!AppState::offline())
        return {};
    const ILanguage& texts = L::current();
    const QDateTime loadedAt = AppState::offlineListTime();
    if (!loadedAt.isValid())
        return texts.OFFLINE();
    return texts.OFFLINE_LIST_FROM_(
        loadedAt.toTimeZone(QTimeZone::systemTimeZone()).toString(QStringLiteral("HH:mm")));
}

void HomeScreen::trackSessionStart()
{
    QJsonObject properties;
    if (const std::optional<User> user = AppState::getUserInfo(); user && AppState::loggedIn())
        properties.insert(Tracker::USER_EMAIL, user->email());
    Tracker::sharedInstance().track(Tracker::SESSION_START, properties);
}
