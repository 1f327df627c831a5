#pragma once

#include "Screen.h"
#include "platform/Scheduler.h"
#include "visuals/Footer.h"
#include "visuals/SearchBox.h"

#include <QPointer>
#include <QUrl>
#include <functional>

// The frame that most screens share: the header (gradient, logo or title, back arrow, search box, menu
// button with the unread-news count), the footer with its list and map halves, the search overlay under the
// header, the map web view between header and footer, and the device back key. A screen replaces
// initialize() and calls, in its own order, only the building steps it needs; the frame's view
// (qml/ScreenFrame.qml, placed in the screen's own view) binds to the state these steps set.
//
// The frame's view hands the screen its parts: Footer and SearchBox through the `footer` and `searchBox`
// properties (given before any build step runs), the web view through attachMapView() once it is made (on
// the first showMap; the map page's address is kept until then). The parts know nothing of the screen.
class ScreenBase : public Screen {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("ScreenBase is the base of the framed screens")

    // Screen units: W (stage width), H (usable height), s (display scale). The header reaches under the
    // status bar where the app runs under it (iOS) and its content starts below it (headerOffset); the
    // footer reaches under the home indicator or gesture bar and its buttons stay above it (bottomInset).
    // A screen in a pane of a two-pane tablet lays out in its pane: W is then the pane's width, given
    // before the screen is complete, and besideWidth the rest of the stage.
    Q_PROPERTY(int stageWidth READ stageWidth CONSTANT)
    Q_PROPERTY(int paneWidth READ paneWidth WRITE setPaneWidth)
    Q_PROPERTY(int besideWidth READ besideWidth CONSTANT)
    // The centred column that forms and editors keep on a wide stage (W on a phone).
    Q_PROPERTY(int readableWidth READ readableWidth CONSTANT)
    Q_PROPERTY(int stageHeight READ stageHeight CONSTANT)
    Q_PROPERTY(double scale READ scale CONSTANT)
    Q_PROPERTY(bool iOS READ iOS CONSTANT)
    Q_PROPERTY(int headerHeight READ headerHeight CONSTANT)
    Q_PROPERTY(int headerOffset READ headerOffset CONSTANT)
    Q_PROPERTY(int bottomInset READ bottomInset CONSTANT)
    Q_PROPERTY(int footerHeight READ footerHeight NOTIFY frameChanged)

    // What the header shows (set by setHeader and setMenu).
    Q_PROPERTY(bool hasHeader READ hasHeader NOTIFY frameChanged)
    Q_PROPERTY(bool hasLogo READ hasLogo NOTIFY frameChanged)
    // A tap on the logo does something (the home list scrolls to its top).
    Q_PROPERTY(bool hasHeaderAction READ hasHeaderAction NOTIFY frameChanged)
    Q_PROPERTY(bool hasSearchBox READ hasSearchBox NOTIFY frameChanged)
    Q_PROPERTY(bool hasBackArrow READ hasBackArrow NOTIFY frameChanged)
    Q_PROPERTY(QString title READ title NOTIFY frameChanged)
    Q_PROPERTY(bool hasMenu READ hasMenu NOTIFY frameChanged)
    Q_PROPERTY(int unreadNewsCount READ unreadNewsCount NOTIFY frameChanged)

    // Footer, map and search overlay.
    Q_PROPERTY(Footer* footer READ footer WRITE attachFooter)
    Q_PROPERTY(SearchBox* searchBox READ searchBox WRITE attachSearchBox)
    Q_PROPERTY(bool hasFooter READ hasFooter NOTIFY frameChanged)
    Q_PROPERTY(bool hasMap READ hasMap NOTIFY frameChanged)
    Q_PROPERTY(bool mapVisible READ mapVisible NOTIFY mapChanged)
    // The web view is made on the first showMap: a browser engine that nobody sees would slow the start.
    Q_PROPERTY(bool mapViewWanted READ mapViewWanted NOTIFY mapChanged)
    // The map page could not be had: the frame shows its own offline state in the web view's place (the
    // view itself stays off the stage) and loads the page again until it comes.
    Q_PROPERTY(bool mapOffline READ mapOffline NOTIFY mapChanged)
    Q_PROPERTY(QString mapOfflineText READ mapOfflineText CONSTANT)
    Q_PROPERTY(QString mapOfflineHint READ mapOfflineHint CONSTANT)
    Q_PROPERTY(QString mapRetryText READ mapRetryText CONSTANT)
    Q_PROPERTY(bool hasSearchResult READ hasSearchResult NOTIFY frameChanged)
    Q_PROPERTY(bool searchResultVisible READ searchResultVisible NOTIFY searchChanged)
    // The overlay's view is made when the search is first shown, and kept.
    Q_PROPERTY(bool searchResultWanted READ searchResultWanted NOTIFY searchChanged)
    // A search is held and the user has moved the map since its page came: "search this area" is offered.
    Q_PROPERTY(bool searchAreaOffered READ searchAreaOffered NOTIFY mapChanged)
    Q_PROPERTY(QString searchAreaText READ searchAreaText CONSTANT)

public:
    static constexpr int kMapZoom = 16;
    // The pauses between loads of a map page that did not come: doubling from the first to the longest.
    static constexpr int kMapRetryFirstMs = 2000;
    static constexpr int kMapRetryLongestMs = 60000;
    static constexpr double kHeaderHeight = 60; // × s
    static constexpr double kFooterHeight = 55; // × s
    static constexpr double kLogoTapSlop = 20;  // pixels a touch may move and still be a tap
    static inline const QString MAP_PAGE_PATH = QStringLiteral("/gm/index.2.0.4.php");
    // The map page writes where the user has moved its view into its address's fragment, and opens at the
    // view a fragment of this form names: "#view=LAT,LON,ZOOM".
    static inline const QString MAP_VIEW_FRAGMENT = QStringLiteral("view=");

    explicit ScreenBase(QQuickItem* parent = nullptr);
    ~ScreenBase() override;

    int stageWidth() const;
    int paneWidth() const { return m_paneWidth; }
    void setPaneWidth(int width) { m_paneWidth = width; }
    int besideWidth() const;
    int readableWidth() const;
    int stageHeight() const;
    double scale() const;
    bool iOS() const;
    int headerHeight() const;
    int headerOffset() const;
    int bottomInset() const;
    int footerHeight() const;

    bool hasHeader() const { return m_hasHeader; }
    bool hasLogo() const { return m_hasLogo; }
    bool hasSearchBox() const { return m_hasSearchBox; }
    bool hasBackArrow() const { return bool(m_backArrowFunction); }
    bool hasHeaderAction() const { return bool(m_headerCallback); }
    QString title() const { return m_title; }
    bool hasMenu() const { return m_hasMenu; }
    int unreadNewsCount() const { return m_unreadNewsCount; }
    bool hasFooter() const { return m_hasFooter; }
    bool hasMap() const { return m_hasMap; }
    bool mapVisible() const { return m_mapVisible; }
    bool mapViewWanted() const { return m_mapViewWanted; }
    bool mapOffline() const { return m_mapOffline; }
    QString mapOfflineText() const;
    QString mapOfflineHint() const;
    QString mapRetryText() const;
    // The map page address last loaded (empty before loadMapPosition).
    QString mapUrl() const { return m_mapUrl; }
    bool hasSearchResult() const { return m_hasSearchResult; }
    bool searchResultVisible() const { return m_searchResultVisible; }
    bool searchResultWanted() const { return m_searchResultWanted; }
    bool searchAreaOffered() const;
    QString searchAreaText() const;

    // The frame's parts, once their views exist (null without a view).
    Footer* footer() const;
    SearchBox* searchBox() const;
    QObject* mapView() const { return m_mapView; }
    void attachFooter(Footer* footer);
    void attachSearchBox(SearchBox* box);
    // The map's web view: registered as the app's map view; it shows the page and follows showMap/hideMap.
    Q_INVOKABLE void attachMapView(QObject* view);

    // The frame's default build; a screen replaces it with its own steps. Runs once the view is complete.
    virtual void initialize();
    void setHeader(std::function<void()> headerCallback = nullptr, bool hasSearchBox = true,
                   bool hasCategorySelector = true, bool hasBackArrow = false, bool hasLogo = true,
                   const QString& title = QString());
    void setSearchResult();
    void setMap();
    void setMenu();
    void setFooter(const QString& state = QString());

    // The map page: (re)loads it, shows and hides the web view.
    Q_INVOKABLE void loadMapPosition();
    Q_INVOKABLE void showMap();
    Q_INVOKABLE void hideMap();
    // The page navigated away (a tap on a company pin): open that company's detail.
    Q_INVOKABLE void navigateToDetail(const QString& location);
    // The web view started loading `url`: an address of the service other than the map page is a tap.
    Q_INVOKABLE void mapLocationChanged(const QUrl& url);
    // The web view's load of `url` ended: the page came, or it could not be had.
    Q_INVOKABLE void mapPageLoaded(const QUrl& url, bool loaded);
    // Loads the map page again at once (the offline state's retry).
    Q_INVOKABLE void retryMap();
    // The web view's address changed without a load: the map page telling where the user moved its view.
    Q_INVOKABLE void mapUrlChanged(const QUrl& url);
    // Runs the held search again around the map's centre, and shows what it finds where the map stands.
    Q_INVOKABLE void searchThisArea();
    // The map page address for the current position.
    static QString mapPageUrl(int zoom = kMapZoom);
    // The pins the list's map shows instead of the companies around: the held search's results, else with
    // the open-now filter on the open companies of the list; empty for the companies around.
    static QString listPins();
    // The search overlay's open-now switch changed: what this screen shows keeps to it.
    virtual void openNowFilterChanged();

    Q_INVOKABLE void showSearchResult();
    Q_INVOKABLE void hideSearchResult();

    // Touches the view forwards.
    Q_INVOKABLE void logoTouchEnded(const QPointF& pressedAt, const QPointF& releasedAt);
    // The logo pressed without a finger (a screen reader's press, Enter on the keyboard).
    Q_INVOKABLE void logoPressed();
    Q_INVOKABLE void backArrowTapped();
    Q_INVOKABLE void menuButtonPressed();
    // The device back key (Escape on the desktop); true when the screen handled it, which cancels the
    // system's default (leaving the app). The frame's own: swallow the first press and stop listening.
    Q_INVOKABLE virtual bool backKeyPressed();

    bool listensForKeys() const { return m_listensForKeys; }
    void startListeningForKeys();
    void stopListeningForKeys() { m_listensForKeys = false; }

signals:
    void frameChanged();
    void mapChanged();
    void searchChanged();
    // Asks the left menu's view to open or close.
    void menuToggleRequested();
    // The header reopened a remembered search: the search overlay runs it again.
    void searchRestored();

protected:
    void componentComplete() override;
    bool handleBackKey() override;
    void keyPressEvent(QKeyEvent* event) override;

    // Called by setHeader when a back arrow is asked for. The frame's own adds none; a screen shows its
    // arrow with showBackArrow, saying where it leads.
    virtual void addBackArrow() {}
    // Where the detail opened from the map page returns: home, with the map shown again.
    virtual void rememberMapReturn();
    // The map page this screen shows: the companies around the position.
    virtual QString mapPageAddress() const { return mapPageUrl() + listPins(); }
    void showBackArrow(std::function<void()> onTap);
    // Steps the held search's overlay aside for the map, and back, without forgetting the search.
    void setSearchResultAside(bool aside);
    // The map stands beside the screen's content instead of over it: neither the search nor the menu
    // hides it then.
    void setMapBeside(bool beside) { m_mapBeside = beside; }

private:
    void restoreSearch();
    // The web view is on the stage while the map is shown and its page is there.
    void updateMapViewVisible();
    void scheduleMapRetry();
    void mapRetryDue();
    void serviceMayBeBack();

    std::function<void()> m_headerCallback;
    std::function<void()> m_backArrowFunction;
    bool m_hasHeader = false;
    bool m_hasLogo = false;
    bool m_hasSearchBox = false;
    QString m_title;
    bool m_hasMenu = false;
    int m_unreadNewsCount = 0;
    bool m_hasFooter = false;
    bool m_hasMap = false;
    bool m_mapVisible = false;
    bool m_mapViewWanted = false;
    bool m_mapHiddenBySearch = false;
    bool m_mapBeside = false;
    bool m_mapOffline = false;
    int m_mapRetries = 0;
    Scheduler::TimerId m_mapRetry = 0;
    QString m_mapUrl;
    // Where the user has moved the map's view since its page came (the page's "view=" fragment); empty
    // until then.
    QString m_movedView;
    bool m_hasSearchResult = false;
    bool m_searchResultVisible = false;
    bool m_searchResultWanted = false;
    bool m_listensForKeys = false;
    int m_paneWidth = 0; // 0: the whole stage
    mutable int m_headerHeight = -1;
    QPointer<Footer> m_footer;
    QPointer<SearchBox> m_searchBox;
    QPointer<QObject> m_mapView;
};
