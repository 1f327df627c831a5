#pragma once

#include "data/types/User.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMargins>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>

struct Platform;
class Company;
class LocalStore;
class AlertPresenter;
class ScreenManager;
class QObject;
class QDateTime;
class StartupProgress;
struct HttpResult;
class RequestOutcome;

// The whole application state, as one static class. Its operations are grouped by theme, one source file
// each:
//   AppState.cpp           platform, screen metrics
//   AppStateNavigation.cpp screen switching and the navigation state
//   AppStateStartup.cpp    the start-up chain and the start-up gate
//   AppStateStore.cpp      the local store "kovalith", credentials, list positions
//   AppStatePosition.cpp   position and distance order
//   AppStateCatalogue.cpp  catalogue loads, paging, search, selection, lookups
//   AppStateSession.cpp    login, the user, owner data
//   AppStateFollowing.cpp  following, ratings, company news
//   AppStateAlerts.cpp     the one alert slot
// The state itself is one struct (AppStateData) that tests reset between cases.
class AppState {
public:
    AppState() = delete;

    using Callback = std::function<void()>;

    // --- platform ---------------------------------------------------------------------------------------
    // Installs the device capabilities once, at start (tests install fakes and reset between cases).
    static void install(const Platform& platform);
    static const Platform& platform();
    // Forgets all state and the installed platform.
    static void reset();

    // --- screen metrics --------------------------------------------------------------------------------
    static constexpr double defaultPPI = 196;
    // A screen whose shorter side has this many points (dp on Android) or more is a tablet.
    static constexpr double TABLET_POINTS = 600;
    static double getScale();
    static int getStageHeight();
    static bool isIOS();
    // A stage this many points (dp on Android) wide or wider shows the home list with the detail or the
    // map beside it; the list keeps a phone's width there, half the stage at most.
    static constexpr double TWO_PANE_POINTS = 600;
    static constexpr double LIST_PANE_POINTS = 360;
    static bool twoPane();
    // The list's pane on a two-pane stage, in pixels.
    static int listPaneWidth();
    // Forms and editors keep a column this many points wide at most, centred on a wider stage, so that
    // lines stay readable and fields within a thumb's reach of their labels.
    static constexpr double READABLE_POINTS = 560;
    // The column that a form or an editor of `width` pixels lays out in, in pixels.
    static int readableWidth(int width);
    // The stage's edges that the system's bars cover (the status bar the app runs under on iOS, the home
    // indicator or gesture bar at the bottom), in pixels.
    static QMargins safeAreaInsets();
    // The user's text size setting, from 1 (the design's sizes) to 1.5; beyond that the screens' layouts
    // would no longer hold, so larger settings get 1.5 and smaller ones the design's sizes.
    static constexpr double MAX_FONT_SCALE = 1.5;
    static double fontScale();

    // --- navigation ------------------------------------------------------------------------------------
    static void setScreenManager(ScreenManager* manager);
    static void showScreen(const QString& screen = QStringLiteral("homeScreen"));
    static void setLastScreenEvent(const QString& e);
    static QString getLastScreenEvent();
    static void homePageLoaded();
    static void homePageNotLoaded();
    static bool getHomePageLoaded();
    // The map's native web view (it lies above the display tree, so it is hidden before screens change).
    static void setWebView(QObject* view);
    static QObject* mapView();
    static void hideMapWebView();
    static void setDetailInitializeFunction(Callback f);
    static void reinitializeDetail();

    // --- start-up --------------------------------------------------------------------------------------
    // Opens the store, restores position, followed list and user, starts geolocation and the start-up loads.
    static void initializeLocalStore();
    // The start-up loads; may run again (the waiting screen's "try again"), each time counted afresh.
    static void loadAllData();
    // True when a catalogue reply has arrived and every other start-up load has answered or failed; no
    // time-out.
    static bool ready();
    // True while the start-up is still reading the stored login from the credential store.
    static bool credentialsPending();
    // Signals the end of the start-up loads and changes of the offline state below.
    static StartupProgress& startupProgress();
    // True while the home list shows the catalogue stored by an earlier run because the service could not
    // be reached at start; the start-up loads are then tried again with a growing pause until they succeed.
    static bool offline();
    // When the catalogue shown offline was loaded; invalid when online or not known.
    static QDateTime offlineListTime();
    // Application activation and deactivation (analytics "Session Start" / "Session End", geolocation).
    static void activated();
    static void deactivated();

    // --- local store -----------------------------------------------------------------------------------
    // The store "kovalith"; opened by initializeLocalStore (or on first use).
    static LocalStore& store();
    // Writes the store a moment later, after the frames that show the change rather than before them;
    // several calls meanwhile make one write.
    static void flushStoreSoon();
    static void setListPosition(double n);
    static double getListPosition();
    static void setSearchListPosition(double n);
    static double getSearchListPosition();

    // --- position --------------------------------------------------------------------------------------
    static void loadPosition();
    static void savePosition();
    // As savePosition, with the write left to flushStoreSoon.
    static void savePositionSoon();
    static void initializeGeolocation();
    // [lat, lon]; [0, 0] when geolocation is refused, [1, 1] when the device has none.
    static QList<double> getLocation();
    static QList<double> getLastLocation();
    // Nearest first, stable; rows whose `distance` is not a number go last.
    static QVariantList sortByDistance(QVariantList items, bool removeAlertAfter = true,
                                       bool sortingOnHomescreen = false);

    // --- catalogue -------------------------------------------------------------------------------------
    using PageCallback = std::function<void(const QJsonArray& newItems, bool newList)>;
    using RowsCallback = std::function<void(const QVariantList& rows)>;
    using CompanyCallback = std::function<void(std::shared_ptr<Company> company)>;

    static void loadJSON(Callback callBack = nullptr);
    // `failed` runs, after the connection alert, for each of its requests that fails or answers unreadably,
    // so the caller can end its loading state.
    static void loadJSONlogged(Callback callBack = nullptr, Callback failed = nullptr);
    // Calls back with the companies of the reply and true; with an empty list and false when the area stays
    // empty up to the widest square. `failed` runs instead when the request fails or its reply is unreadable,
    // so the caller can end its loading state.
    static void loadNextItems(const QVariantList& items, int numberOfPreviousItems, PageCallback callback,
                              int numberOfAddedItems = 10, int sq = 100, Callback failed = nullptr);
    static void searchItems(const QString& fulltext, RowsCallback callback, int idKategorie = -1,
                            bool prace = false, int sq = 2000);
    // As searchItems, around `latitude`/`longitude` instead of the device (the map's "search this area").
    static void searchItemsAround(double latitude, double longitude, const QString& fulltext,
                                  RowsCallback callback, bool prace = false, int sq = 2000);
    // What a search being typed may become (the service's `/api/suggestions`), around the device. Calls
    // back with the reply's suggestions, each a map of `text` and `kind` (and `id`); a failed or unreadable
    // reply calls back with none, silently: suggestions only help.
    using SuggestionsCallback = std::function<void(const QVariantList& suggestions)>;
    static void loadSuggestions(const QString& fulltext, SuggestionsCallback callback, int sq = 2000);
    // The companies the held search found, in reply order, with its jobs-only switch: the map shows them
    // while the search is held, and searches its area again the same way. Forgotten with the search.
    static void setSearchResults(const QList<int>& ids, bool jobsOnly);
    static void clearSearchResults();
    static std::optional<QList<int>> searchResults();
    static bool searchJobsOnly();
    // The open-now filter of the list, the search and the map (`otevreno=1`); kept for this run.
    static bool openNowOnly();
    static void setOpenNowOnly(bool on);
    // The callback gets a new record of the company; `failed` runs instead when the request fails or its
    // reply is unreadable.
    static void loadMissingDetail(int id, CompanyCallback callback = nullptr, Callback failed = nullptr);
    static void selectDetail(int id);
    static int getSelectedDetail();
    static std::optional<QJsonObject> getSelectedDetailObject();
    static QJsonArray getKovalith();
    static QJsonArray getKovalithLogged();
    static QJsonArray getCategoryObjects();
    static QVariantList getFirstItems(const QVariantList& items, int numberOfItems = 25);
    static QVariantList getNextItems(const QVariantList& items, int numberOfPreviousItems,
                                     int numberOfAddedItems = 10);
    static QString getFavsString();
    static QString getJSONgps();
    static int square();
    static int itemsCount();
    // Kept for the screen frame and the search overlay so a rebuilt screen reopens the same search.
    static QString lastSearch;
    static bool searchVisible;
    // A company was opened from the map: the home screen built next shows the map again, as it was.
    static bool mapOnReturn;
    // A detail was asked for while another screen was shown on a two-pane stage: the home screen opens it
    // in its pane when it is built.
    static bool detailInPane;

    // --- session ---------------------------------------------------------------------------------------
    static void logIn(const QString& email, const QString& pass, Callback callback = nullptr);
    static void relogin(Callback callback = nullptr);
    // Hands a completed login request (its result) to the login reply handler.
    static void loginLoadedFacebook(const HttpResult& e);
    static void logOut();
    static void changePassword(const QString& oldPass, const QString& newPass, Callback callback = nullptr);
    static bool loggedIn();
    static std::optional<User> getUserInfo();
    static QString loginToken();
    // The logged-in user from the service's user object; nothing when it lacks `email`, `id` or `token`.
    static std::optional<User> jsonToUser(const QJsonValue& usr);
    static QList<int> getUserCompanyIDs();
    static QVariantList getLoggedUserItemsArray();
    static void loadUserCompanies();
    static void setEditedId(int id);
    static int getEditedId();
    static bool isUploadingOffer();
    static void setUploadingOffer(bool uploading);
    static bool isUploadingProfile();
    static void setUploadingProfile(bool uploading);
    // An editor's save of company `id` went through: the next hub of that company says so. `part` is the
    // editor's title ("Contacts").
    static void noteSaved(int id, const QString& part);
    // The part saved since the last hub of company `id` (empty when none); asking clears it.
    static QString takeSavedPart(int id);
    static void setRedirectToUserScreen(Callback callback);
    // MD5 of the UTF-8 bytes, 32 lowercase hexadecimal digits.
    static QString passwordDigest(const QString& pass);

    // --- following, ratings, news ----------------------------------------------------------------------
    static QList<int> getFavorites();
    static bool isFavorite(int id);
    static void pushFavorite(int id);
    static void removeFavorite(int id);
    // [push token ("null" while there is none), "iOS" or "Android"]
    static QStringList getTokenOS();
    static void loadFavorites();
    static void ratingCurrentDetail(int rating);
    // `failed` runs when the request fails (the callback does not).
    static void loadUnreadNotifications(const QString& token, Callback callback = nullptr,
                                        Callback failed = nullptr);
    static void notificationRead(double id);
    static void notificationReadCompanyAll(int companID);
    // `callback` gets what became of the message: taken by the service, or why not.
    using OutcomeCallback = std::function<void(const RequestOutcome& outcome)>;
    static void sendNotification(int company_id, const QString& message, OutcomeCallback callback = nullptr);
    // A message the service did not take, kept until the company's message screen shows it again.
    static void keepUnsentNotification(int companyId, const QString& message);
    static QString takeUnsentNotification(int companyId);

    // --- alerts ----------------------------------------------------------------------------------------
    // The screens install the presenter that draws alerts; without one alerts are only logged.
    static void setAlertPresenter(AlertPresenter* presenter);
    static void showAlert(const QString& message, const QString& title, int duration = 18001,
                          Callback callback = nullptr);
    static void showAlertWithButtons(const QString& message, const QString& title,
                                     const QStringList& buttonLabels, const QList<Callback>& buttonFunctions);
    static void showAlertPostpone(const QString& message, const QString& title, Callback callback);
    static void removeAlert();
    static bool alertPresent();
};
