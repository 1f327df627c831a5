#pragma once

#include "data/search/SearchSuggestions.h"

#include <QPointer>
#include <QQuickItem>
#include <QStringList>
#include <QVariantList>
#include <functional>

class ScreenBase;

// The search under the header: the jobs-only and open-now switches, the search button and the results, which
// open a company's detail. While the user types, the service's suggestions show under the controls; with
// the box empty, the recent searches. Choosing either searches for its text. The text and whether the search
// is open live in AppState, so a rebuilt screen reopens it. Given its owner, the overlay closes through the
// owner's frame, reads the text from the owner's search box, searches on the box's return key and when the
// frame reopens a remembered search.
class SearchOverlay : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // The screen that shows the overlay; screen events are raised on it.
    Q_PROPERTY(ScreenBase* owner READ owner WRITE setOwner NOTIFY ownerChanged)
    // The rows: each found company's `listObject`, in reply order; empty until the first search and again
    // once the search is closed.
    Q_PROPERTY(QVariantList dataProvider READ dataProvider WRITE setDataProvider NOTIFY dataProviderChanged)
    // Off on every build.
    Q_PROPERTY(bool jobsOnly READ jobsOnly WRITE setJobsOnly NOTIFY jobsOnlyChanged)
    // Where the view puts the list (under the search button); the list's height follows from it.
    Q_PROPERTY(double listTop READ listTop WRITE setListTop NOTIFY listHeightChanged)
    Q_PROPERTY(double listHeight READ listHeight NOTIFY listHeightChanged)
    // s, the display scale.
    Q_PROPERTY(double unit READ unit CONSTANT)
    Q_PROPERTY(QString jobOffersOnlyText READ jobOffersOnlyText CONSTANT)
    Q_PROPERTY(QString searchText READ searchText CONSTANT)
    // The open-now filter, shared with the home list and the map (AppState), kept for the run.
    Q_PROPERTY(bool openNowOnly READ openNowOnly WRITE setOpenNowOnly NOTIFY openNowOnlyChanged)
    Q_PROPERTY(QString openNowOnlyText READ openNowOnlyText CONSTANT)
    // What the text being typed may become: maps of `text` and `kind`, at most 8, for the newest text.
    Q_PROPERTY(QVariantList suggestions READ suggestions NOTIFY suggestionsChanged)
    Q_PROPERTY(bool suggestionsVisible READ suggestionsVisible NOTIFY suggestionsChanged)
    // The recent searches, newest first, shown while the box is empty.
    Q_PROPERTY(QStringList recentSearches READ recentSearches NOTIFY suggestionsChanged)
    Q_PROPERTY(bool recentVisible READ recentVisible NOTIFY suggestionsChanged)
    Q_PROPERTY(QString recentSearchesText READ recentSearchesText CONSTANT)
    Q_PROPERTY(QString removeRecentText READ removeRecentText CONSTANT)
    // A search of this overlay has answered with no company: the list says so.
    Q_PROPERTY(bool nothingFound READ nothingFound NOTIFY dataProviderChanged)
    Q_PROPERTY(QString nothingFoundText READ nothingFoundText CONSTANT)
    // What may help: with the jobs-only switch on, also turning it off; with the open-now filter on, that
    // nothing is open now, and a button that shows the closed ones too.
    Q_PROPERTY(QString nothingFoundHint READ nothingFoundHint NOTIFY filtersChanged)
    Q_PROPERTY(QString showClosedTooText READ showClosedTooText CONSTANT)

public:
    // Room left under the list for a footer that the screen builds after the overlay (× s).
    static constexpr double kFooterRoom = 55;
    // The footer sits this much below the screen's edge; a resized list reaches its top (× s).
    static constexpr double kFooterDrop = 2;

    explicit SearchOverlay(QQuickItem* parent = nullptr);

    ScreenBase* owner() const;
    void setOwner(ScreenBase* owner);
    QVariantList dataProvider() const { return m_rows; }
    void setDataProvider(const QVariantList& rows);
    bool jobsOnly() const { return m_jobsOnly; }
    void setJobsOnly(bool jobsOnly);
    double listTop() const { return m_listTop; }
    void setListTop(double top);
    double listHeight() const;
    double unit() const;
    QString jobOffersOnlyText() const;
    QString searchText() const;
    bool openNowOnly() const;
    void setOpenNowOnly(bool on);
    QString openNowOnlyText() const;
    QVariantList suggestions() const { return m_suggestions; }
    bool suggestionsVisible() const { return m_typing && !m_suggestions.isEmpty(); }
    QStringList recentSearches() const { return m_recent; }
    bool recentVisible() const;
    QString recentSearchesText() const;
    QString removeRecentText() const;
    QString showClosedTooText() const;
    bool nothingFound() const { return m_answered && m_rows.isEmpty(); }
    QString nothingFoundText() const;
    QString nothingFoundHint() const;

    // Searches for the text of the search-text source with the switch's state; the rows then show
    // scrolled to the saved search-list position.
    Q_INVOKABLE void search();
    // The view's tap on row `index`, with the list's scroll position at that moment.
    Q_INVOKABLE void resultTapped(int index, double listPosition);
    Q_INVOKABLE void closeTapped();
    // A suggestion or a recent search chosen: the box takes its text and the search runs.
    Q_INVOKABLE void suggestionChosen(int index);
    Q_INVOKABLE void recentChosen(int index);
    Q_INVOKABLE void recentRemoved(int index);
    // The empty result's way out of the open-now filter: off, and the same search again.
    Q_INVOKABLE void showClosedToo();

    // Called by the close button (the owner's frame hides the overlay and forgets the search).
    std::function<void()> closeFunction;
    // Gives the text to search for.
    std::function<QString()> searchStringProvider;

signals:
    void ownerChanged();
    void dataProviderChanged();
    void jobsOnlyChanged();
    void openNowOnlyChanged();
    void filtersChanged();
    void suggestionsChanged();
    void listHeightChanged();
    // Asks the view to scroll the list to `position` (as far as the list reaches) at once.
    void listPositionRequested(double position);

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void showRows(const QVariantList& rows);
    void textTyped();
    void searchFor(const QString& text);
    void showInBox(const QString& text);
    QString boxText() const;

    QPointer<ScreenBase> m_owner;
    bool m_answered = false;
    QVariantList m_rows;
    bool m_jobsOnly = false;
    QVariantList m_suggestions;
    QStringList m_recent;
    // The box's text changed since the last search: suggestions belong under it.
    bool m_typing = false;
    SearchSuggestions m_suggestionFeed;
    double m_listTop = 0;
    // The first height the overlay gets is its build size; any later one is a resize by its screen.
    bool m_sized = false;
    bool m_resized = false;
};
