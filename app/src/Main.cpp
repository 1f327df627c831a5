/*
 * Moves the app between its screens by id. A static table ties each id to a view name and to the
 * list of ids that screen may ask for. A request arrives either through showScreen, which ignores
 * those lists, or as an event of the current Screen, which onScreenEvent checks against its list
 * first. showScreen updates the current id and the history and then emits navigate; the view
 * builds the item and hands it back through screenCreated, which connects the next events. The
 * navigator is registered with AppState only after the first screen was requested, and is
 * withdrawn when it is destroyed.
 */
#include "Main.h"

#include "Screen.h"
#include "data/AppState.h"

#include <QFile>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcNavigation, "velmora.navigation")

const QString Main::WAITING_SCREEN = QStringLiteral("waitingScreen");
// The ids have to be defined above the event lists: statics of one source file are initialised in
// the order they stand, and the lists copy these strings.
const QString Main::HOME_SCREEN = QStringLiteral("homeScreen");
const QString Main::DETAIL_SCREEN = QStringLiteral("detailScreen");
const QString Main::MAP_SCREEN = QStringLiteral("mapScreen");
const QString Main::FAVORITES_SCREEN = QStringLiteral("favoritesScreen");
const QString Main::LOGIN_SCREEN = QStringLiteral("loginScreen");
const QString Main::REGISTRATION_SCREEN = QStringLiteral("registrationScreen");
const QString Main::CHANGE_PASS_SCREEN = QStringLiteral("changePassScreen");
const QString Main::USER_SCREEN = QStringLiteral("userScreen");
const QString Main::USER_LIST_SCREEN = QStringLiteral("userListScreen");
const QString Main::SETTINGS_SCREEN = QStringLiteral("settingsScreen");
const QString Main::EDIT_ITEM_HUB_SCREEN = QStringLiteral("editItemHubScreen");
const QString Main::EDIT_BASIC_INFO_SCREEN = QStringLiteral("editBasicInfoScreen");
const QString Main::EDIT_CONTACTS_SCREEN = QStringLiteral("editContactsScreen");
const QString Main::EDIT_SOCIAL_SCREEN = QStringLiteral("editSocialScreen");
const QString Main::EDIT_COMPANY_ADDRESS_SCREEN = QStringLiteral("editCompanyAddressScreen");
const QString Main::EDIT_OPENING_HOURS_SCREEN = QStringLiteral("editOpeningHoursScreen");
const QString Main::EDIT_COMPANY_PICTURE_SCREEN = QStringLiteral("editCompanyPictureScreen");
const QString Main::EDIT_COMPANY_OFFER_SCREEN = QStringLiteral("editCompanyOfferScreen");
const QString Main::SEND_PUSH_SCREEN = QStringLiteral("sendPushScreen");
const QString Main::ACTIVATE_PREMIUM_SCREEN = QStringLiteral("activatePremiumScreen");
const QString Main::NEW_ITEM_SCREEN = QStringLiteral("newItemScreen");
const QString Main::SEARCH_SCREEN = QStringLiteral("searchScreen");
const QString Main::FAVORITES_MAP_SCREEN = QStringLiteral("favoritesMapScreen");
const QString Main::EDIT_ITEM_SCREEN = QStringLiteral("editItemScreen");

// An event list is only searched for membership, so the order of its ids has no effect. An id left
// out here makes the screen's event for it do nothing.
const QStringList Main::WAITING_SCREEN_EVENTS{HOME_SCREEN, DETAIL_SCREEN, LOGIN_SCREEN};
const QStringList Main::HOME_SCREEN_EVENTS{
    HOME_SCREEN,        SETTINGS_SCREEN,      REGISTRATION_SCREEN, DETAIL_SCREEN, LOGIN_SCREEN,
    SEARCH_SCREEN,      FAVORITES_SCREEN,     MAP_SCREEN,          USER_SCREEN,   NEW_ITEM_SCREEN,
    CHANGE_PASS_SCREEN, EDIT_ITEM_HUB_SCREEN, EDIT_ITEM_SCREEN,    WAITING_SCREEN};
const QStringList Main::DETAIL_SCREEN_EVENTS{
    HOME_SCREEN, SEARCH_SCREEN, LOGIN_SCREEN,         FAVORITES_SCREEN, FAVORITES_MAP_SCREEN,
    MAP_SCREEN,  USER_SCREEN,   EDIT_ITEM_HUB_SCREEN, DETAIL_SCREEN,    EDIT_ITEM_SCREEN};
const QStringList Main::LOGIN_SCREEN_EVENTS{HOME_SCREEN, SEARCH_SCREEN, LOGIN_SCREEN,  FAVORITES_SCREEN,
                                            MAP_SCREEN,  USER_SCREEN,   DETAIL_SCREEN, REGISTRATION_SCREEN};
const QStringList Main::REGISTRATION_SCREEN_EVENTS{LOGIN_SCREEN};
const QStringList Main::FAVORITES_SCREEN_EVENTS{
    HOME_SCREEN, DETAIL_SCREEN, LOGIN_SCREEN, SEARCH_SCREEN, MAP_SCREEN, USER_SCREEN, FAVORITES_MAP_SCREEN};
const QStringList Main::MAP_SCREEN_EVENTS{HOME_SCREEN,   DETAIL_SCREEN,    LOGIN_SCREEN,
                                          SEARCH_SCREEN, FAVORITES_SCREEN, USER_SCREEN};
const QStringList Main::USER_SCREEN_EVENTS{HOME_SCREEN,        DETAIL_SCREEN,    LOGIN_SCREEN,
                                           SEARCH_SCREEN,      MAP_SCREEN,       FAVORITES_SCREEN,
                                           CHANGE_PASS_SCREEN, USER_LIST_SCREEN, NEW_ITEM_SCREEN};
const QStringList Main::CHANGE_PASS_SCREEN_EVENTS{HOME_SCREEN, DETAIL_SCREEN, USER_SCREEN};
const QStringList Main::USER_LIST_SCREEN_EVENTS{USER_SCREEN, EDIT_ITEM_SCREEN, NEW_ITEM_SCREEN};
// Shared by the settings, the editors and the new-item screen as well as the hub, so an id added
// here becomes reachable from all of them.
const QStringList Main::EDIT_ITEM_HUB_SCREEN_EVENTS{HOME_SCREEN,
                                                    EDIT_ITEM_HUB_SCREEN,
                                                    DETAIL_SCREEN,
                                                    EDIT_COMPANY_PICTURE_SCREEN,
                                                    EDIT_COMPANY_ADDRESS_SCREEN,
                                                    EDIT_COMPANY_OFFER_SCREEN,
                                                    SEND_PUSH_SCREEN,
                                                    ACTIVATE_PREMIUM_SCREEN,
                                                    EDIT_SOCIAL_SCREEN,
                                                    EDIT_CONTACTS_SCREEN,
                                                    EDIT_BASIC_INFO_SCREEN,
                                                    EDIT_OPENING_HOURS_SCREEN};

// The table is built on the first call and lives until the program ends, so pointers to its
// entries stay valid. It stores the addresses of the event lists, not copies. A new screen needs
// an entry here before showScreen can find it.
const QList<Main::ScreenEntry>& Main::screens()
{
    static const QList<ScreenEntry> entries{
        {WAITING_SCREEN, QStringLiteral("WaitingScreen"), &WAITING_SCREEN_EVENTS},
        {HOME_SCREEN, QStringLiteral("HomeScreen"), &HOME_SCREEN_EVENTS},
        {DETAIL_SCREEN, QStringLiteral("DetailScreen"), &DETAIL_SCREEN_EVENTS},
        {MAP_SCREEN, QStringLiteral("MapScreen"), &MAP_SCREEN_EVENTS},
        {FAVORITES_SCREEN, QStringLiteral("FavoritesScreen"), &FAVORITES_SCREEN_EVENTS},
        {LOGIN_SCREEN, QStringLiteral("LoginScreen"), &LOGIN_SCREEN_EVENTS},
        {REGISTRATION_SCREEN, QStringLiteral("RegistrationScreen"), &REGISTRATION_SCREEN_EVENTS},
        {CHANGE_PASS_SCREEN, QStringLiteral("ChangePassScreen"), &CHANGE_PASS_SCREEN_EVENTS},
        {USER_SCREEN, QStringLiteral("UserScreen"), &USER_SCREEN_EVENTS},
        {USER_LIST_SCREEN, QStringLiteral("UserListScreen"), &USER_LIST_SCREEN_EVENTS},
        {SETTINGS_SCREEN, QStringLiteral("EditSettingsScreen"), &EDIT_ITEM_HUB_SCREEN_EVENTS},
        {EDIT_ITEM_HUB_SCREEN, QStringLiteral("EditItemHubScreen"), &EDIT_ITEM_HUB_SCREEN_EVENTS},
        {EDIT_BASIC_INFO_SCREEN, QStringLiteral("EditBasicInfoScreen"), &EDIT_ITEM_HUB_SCREEN_EVENTS},
        {EDIT_CONTACTS_SCREEN, QStringLiteral("EditContactsScreen"), &EDIT_ITEM_HUB_SCREEN_EVENTS},
        {EDIT_SOCIAL_SCREEN, QStringLiteral("EditSocialScreen"), &EDIT_ITEM_HUB_SCREEN_EVENTS},
        {EDIT_COMPANY_ADDRESS_SCREEN, QStringLiteral("EditAddressScreen"), &EDIT_ITEM_HUB_SCREEN_EVENTS},
        {EDIT_OPENING_HOURS_SCREEN, QStringLiteral("EditOpeningHoursScreen"), &EDIT_ITEM_HUB_SCREEN_EVENTS},
        {EDIT_COMPANY_PICTURE_SCREEN, QStringLiteral("EditCompanyPictureScreen"),
         &EDIT_ITEM_HUB_SCREEN_EVENTS},
        {EDIT_COMPANY_OFFER_SCREEN, QStringLiteral("EditCompanyOfferScreen"), &EDIT_ITEM_HUB_SCREEN_EVENTS},
        {SEND_PUSH_SCREEN, QStringLiteral("SendPushScreen"), &EDIT_ITEM_HUB_SCREEN_EVENTS},
        {ACTIVATE_PREMIUM_SCREEN, QStringLiteral("ActivatePremiumScreen"), &EDIT_ITEM_HUB_SCREEN_EVENTS},
        {NEW_ITEM_SCREEN, QStringLiteral("NewItemScreen"), &EDIT_ITEM_HUB_SCREEN_EVENTS},
        // The map of the followed companies moves on as the map screen does.
        {FAVORITES_MAP_SCREEN, QStringLiteral("FavoritesMapScreen"), &MAP_SCREEN_EVENTS},
    };
    return entries;
}

// Returns nullptr for an id without an entry, which viewOf and onScreenEvent both test for.
const Main::ScreenEntry* Main::entryOf(const QString& id)
{
    for (const ScreenEntry& entry : screens()) {
        if (entry.id == id)
            return &entry;
    }
    return nullptr;
}

// Builds the view's resource path and checks that it exists. For the home screen,
// ":/qt/qml/Velmora/HomeScreen.qml" is looked up and "qrc:/qt/qml/Velmora/HomeScreen.qml"
// returned; the two differ because QFile and QUrl write resource paths differently.
QUrl Main::viewOf(const QString& id)
{
    const ScreenEntry* entry = entryOf(id);
    if (!entry)
        return {};
    const QString path = QStringLiteral(":/qt/qml/Velmora/%1.qml").arg(entry->className);
    return QFile::exists(path) ? QUrl(QStringLiteral("qrc") + path) : QUrl();
}

Main::Main(QQuickItem* parent)
    : QQuickItem(parent)
{
}

// Withdraws the pointer handed out in componentComplete, so AppState does not keep the address of
// a destroyed navigator.
Main::~Main()
{
    AppState::setScreenManager(nullptr);
}

void Main::componentComplete()
{
    // QQuickItem needs its own completion to run when this is overridden. The navigation waits for
    // this point because the QML handlers of the signals are in place by now.
    QQuickItem::componentComplete();
    // The first screen comes without a transition.
    m_current = WAITING_SCREEN;
    emit navigate(viewOf(WAITING_SCREEN), false, false);
    // Notifies both currentScreen and starting, which are computed from the same id.
    emit currentScreenChanged();
    // After the first screen: a screen asked for meanwhile (by a push notification) replaces it at once.
    AppState::setScreenManager(this);
}

void Main::showScreen(const QString& requested)
{
    // A copy, since the two-pane case below swaps the requested id for another.
    QString screen = requested;
    // On a stage wide enough for two panes a company's detail opens beside the home list.
    if (screen == DETAIL_SCREEN && AppState::twoPane()) {
        // Home is already showing and opens details in its own pane, so the event goes to it and
        // neither the history nor the current id changes.
        if (m_currentItem && m_current == HOME_SCREEN && m_currentItem->keepsInItsPane(DETAIL_SCREEN)) {
            m_currentItem->raise(DETAIL_SCREEN);
            return;
        }
        // Otherwise the wish for a detail is noted in AppState and the request becomes one for the
        // home screen.
        AppState::detailInPane = true;
        screen = HOME_SCREEN;
    }
    // Without this test a repeated request would put the current screen into its own history.
    if (screen == m_current)
        return;
    // Checked before any state changes, so an id without a view leaves the current screen and the
    // history as they were.
    const QUrl view = viewOf(screen);
    if (view.isEmpty()) {
        qCDebug(lcNavigation) << "no screen for" << screen << "- staying on" << m_current;
        return;
    }
    // A screen found in the history counts as going back, and it is cut off there with everything
    // after it. With history [waiting, home] and detail current, asking for home finds index 1,
    // leaves [waiting] and slides back; asking for the map instead appends detail and slides
    // forward. So no id is ever in the history twice, nor there while it is current.
    const qsizetype earlier = m_history.indexOf(screen);
    const bool back = earlier >= 0;
    if (back)
        m_history.resize(earlier);
    else
        m_history.append(m_current);
    // Set before the signals, so that their handlers already read the new id.
    m_current = screen;
    AppState::hideMapWebView();
    emit navigate(view, back, true);
    emit currentScreenChanged();
}

// Called by the view for each screen it builds. The old connection goes first, so a screen still
// sliding out can no longer navigate. An item that is no Screen, or a null one, leaves the
// navigator without a current item and without events.
void Main::screenCreated(QQuickItem* item)
{
    disconnect(m_eventConnection);
    m_currentItem = qobject_cast<Screen*>(item);
    if (m_currentItem)
        m_eventConnection = connect(m_currentItem, &Screen::screenEvent, this, &Main::onScreenEvent);
}

void Main::onScreenEvent(const QString& type)
{
    // The list is that of the current id. The registration screen, for example, may only ask for
    // the login; any other id it raises is dropped silently.
    const ScreenEntry* entry = entryOf(m_current);
    if (!entry || !entry->events->contains(type))
        return;
    showScreen(type);
}
