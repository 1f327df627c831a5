#pragma once

#include "screen/ScreenBase.h"

#include <QJsonArray>
#include <QPointer>
#include <QVariantList>

// The list of companies near the user, nearest first. It grows by a page when pulled past its end and
// reloads when pulled past its top; a tap opens the company's detail. The view reports every scroll
// position (scrolled) and row tap (itemTapped); the pull bars, the loading state and what is loaded when
// are decided here.
//
// On a stage wide enough for two panes (tablets) the list keeps a phone's width on the left and the rest
// shows the map, or the detail of the company opened from the list, the search, the menu or the map. The
// footer then has nothing to switch and is left out; the detail's back arrow brings the map back.
class HomeScreen : public ScreenBase {
    Q_OBJECT
    QML_ELEMENT
    // The rows: each company's `listObject`, in list order.
    Q_PROPERTY(QVariantList items READ items NOTIFY itemsChanged)
    // A load started by a pull is under way; the list ignores touches meanwhile.
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    // The pull bars: shown while the list is pulled past its top (refresh) or its end (load more); the
    // ratio is how far, 1 being the pull that starts the load.
    Q_PROPERTY(bool refreshVisible READ refreshVisible NOTIFY pullChanged)
    Q_PROPERTY(double refreshRatio READ refreshRatio NOTIFY pullChanged)
    Q_PROPERTY(bool loadMoreVisible READ loadMoreVisible NOTIFY pullChanged)
    Q_PROPERTY(double loadMoreRatio READ loadMoreRatio NOTIFY pullChanged)
    // The last load brought fewer companies than it asked for: the list ends here and says so.
    Q_PROPERTY(bool reachedEnd READ reachedEnd NOTIFY itemsChanged)
    Q_PROPERTY(QString listEndText READ listEndText CONSTANT)
    // The tutorial covers the screen the first time it is built (and after the settings asked for it).
    Q_PROPERTY(bool tutorialVisible READ tutorialVisible NOTIFY tutorialVisibleChanged)
    // The banner under the header while the list is the stored one of an earlier run (the service cannot
    // be reached): "Offline – list from HH:MM"; empty while online.
    Q_PROPERTY(QString offlineText READ offlineText NOTIFY offlineChanged)
    // The open-now filter of the search is on: a bar over the list says so (and that nothing is open, when
    // the list is empty) and shows the closed companies too at a tap.
    Q_PROPERTY(bool openNowOnly READ openNowOnly NOTIFY openNowChanged)
    Q_PROPERTY(QString openNowText READ openNowText NOTIFY openNowChanged)
    Q_PROPERTY(QString showClosedTooText READ showClosedTooText CONSTANT)
    Q_PROPERTY(bool twoPane READ twoPane CONSTANT)
    // The company whose detail the pane beside the list shows, 0 while it shows the map.
    Q_PROPERTY(int paneCompany READ paneCompany NOTIFY paneChanged)
    // Counts the details opened in the pane, so that the view builds each one afresh.
    Q_PROPERTY(int paneShowing READ paneShowing NOTIFY paneChanged)
    // A company tapped on the map opens as a side panel in the list's place, and the map stays beside it
    // (a phone's native web view lies over anything drawn on it, so the panel cannot lie over the map).
    Q_PROPERTY(bool paneOverList READ paneOverList NOTIFY paneChanged)

public:
    static constexpr int PAGE_COUNT = 25;
    static constexpr int RELOAD_COUNT = 0;
    static constexpr double REFRESH_PULL = 100;   // × s
    static constexpr double LOAD_MORE_PULL = 150; // × s
    static constexpr int HOME_PAGE_LOADED_MS = 5000;
    // A move of this many degrees in latitude or longitude since the last request reloads the list.
    static constexpr double MOVED_DEGREES = 0.001;

    explicit HomeScreen(QQuickItem* parent = nullptr);

    QVariantList items() const { return m_items; }
    bool loading() const { return m_loading; }
    bool reachedEnd() const { return m_reachedEnd; }
    QString listEndText() const;
    bool refreshVisible() const { return m_refreshVisible; }
    double refreshRatio() const { return m_refreshRatio; }
    bool loadMoreVisible() const { return m_loadMoreVisible; }
    double loadMoreRatio() const { return m_loadMoreRatio; }
    bool tutorialVisible() const { return m_tutorialVisible; }
    Q_INVOKABLE void tutorialClosed();
    QString offlineText() const;
    bool openNowOnly() const;
    QString openNowText() const;
    QString showClosedTooText() const;
    Q_INVOKABLE void showClosedToo();
    bool twoPane() const { return m_twoPane; }
    int paneCompany() const { return m_paneCompany; }
    int paneShowing() const { return m_paneShowing; }
    bool paneOverList() const { return m_paneOverList; }

    void initialize() override;
    // Beside the list, a detail opens in the pane instead of on a screen of its own.
    void raise(const QString& type) override;
    bool keepsInItsPane(const QString& type) const override;
    bool backKeyPressed() override;
    // The list is loaded again with the filter, and its map follows when it comes.
    void openNowFilterChanged() override;
    // The view made the pane's detail screen: its screen events come here.
    Q_INVOKABLE void attachPaneScreen(ScreenBase* screen);

    // The list's scroll position (0 at the top, negative when pulled down past it) and its sizes.
    Q_INVOKABLE void scrolled(double position, double contentHeight, double viewHeight);
    Q_INVOKABLE void itemTapped(int index);

signals:
    void itemsChanged();
    void loadingChanged();
    void pullChanged();
    void tutorialVisibleChanged();
    void offlineChanged();
    void openNowChanged();
    void paneChanged();
    // Asks the view to scroll the list to `position` (as far as the list reaches) at once.
    void listPositionRequested(double position);
    // Asks the view to scroll the list to its top, animated.
    void scrollToTopRequested();

protected:
    // Beside the list, a pin's company opens over the list with the map kept.
    void rememberMapReturn() override;

private:
    void buildList();
    void loadList(int count);
    void listLoaded(const QJsonArray& records, bool newList);
    void setLoading(bool loading);
    bool movedSinceLastRequest() const;
    void trackSessionStart();
    void onlineStateChanged();
    void openPane();
    void closePane();
    void paneEvent(const QString& type);

    QVariantList m_items;
    bool m_loading = false;
    bool m_reachedEnd = false;
    int m_requested = 0; // companies the running load asked for
    // Both bars start shown in full, until the view reports where the list stands.
    bool m_refreshVisible = true;
    double m_refreshRatio = 1;
    bool m_loadMoreVisible = true;
    double m_loadMoreRatio = 1;
    double m_scrollPosition = 0;
    bool m_tutorialVisible = false;
    const bool m_twoPane;
    int m_paneCompany = 0;
    int m_paneShowing = 0;
    bool m_paneOverList = false;
    QPointer<ScreenBase> m_paneScreen;
};
