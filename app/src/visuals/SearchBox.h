#pragma once

#include <QQuickItem>
#include <functional>

// The header's search box: closed, the magnifier alone at the header's right end; focused, it widens to a
// third of the stage over its three-part background. The view plays the animations this class asks for
// (openingRequested, closingRequested) and reports their end and the input's focus; the box keeps the
// text, the open state and the layout rules.
class SearchBox : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString searchString READ getSearchString WRITE setSearchString NOTIFY searchStringChanged)
    // Shown in the open, empty box.
    Q_PROPERTY(QString placeholderText READ placeholderText CONSTANT)
    // True from the opening animation's start until the closing animation's start.
    Q_PROPERTY(bool opened READ opened NOTIFY openedChanged)
    // Where the animations lead, in the header's coordinates (the screen's: its pane on a two-pane tablet).
    Q_PROPERTY(int gap READ gap CONSTANT)
    Q_PROPERTY(int openWidth READ openWidth NOTIFY headerWidthChanged)
    Q_PROPERTY(int openX READ openX NOTIFY headerWidthChanged)
    Q_PROPERTY(double closedWidth READ closedWidth CONSTANT)
    Q_PROPERTY(double closedX READ closedX NOTIFY headerWidthChanged)
    // The magnifier: a square of 0.7 × the height (whole pixels, as atlas images are), its right edge
    // 3 × s inside the box's right end.
    Q_PROPERTY(int magnifierSize READ magnifierSize NOTIFY layoutChanged)
    Q_PROPERTY(double magnifierX READ magnifierX NOTIFY layoutChanged)
    // The width of the header that holds the box (its screen's W); the stage's width until the view says.
    Q_PROPERTY(int headerWidth READ headerWidth WRITE setHeaderWidth NOTIFY headerWidthChanged)
    // Whether the screen's search overlay is shown under the header.
    Q_PROPERTY(bool searchResultShown READ searchResultShown WRITE setSearchResultShown NOTIFY clearableChanged)
    // The box's own clear cross, while it holds text. Under an open search overlay the overlay's cross
    // clears the text (and closes the search), so the box shows none: one cross, one meaning.
    Q_PROPERTY(bool clearable READ clearable NOTIFY clearableChanged)

public:
    static constexpr double kGap = 10;           // × s
    static constexpr double kClosedWidth = 50;   // × s
    static constexpr double kMagnifierInset = 3; // × s
    static constexpr double kMagnifierShare = 0.7;

    explicit SearchBox(QQuickItem* parent = nullptr);

    QString getSearchString() const { return m_searchString; }
    void setSearchString(const QString& text);
    bool opened() const { return m_opened; }
    int gap() const;
    int openWidth() const;
    int openX() const;
    double closedWidth() const;
    double closedX() const;
    int magnifierSize() const;
    double magnifierX() const;
    int headerWidth() const;
    void setHeaderWidth(int width);
    bool searchResultShown() const { return m_searchResultShown; }
    void setSearchResultShown(bool shown);
    bool clearable() const;

    // Plays the opening animation (also whenever the input gets the focus); onFocus follows its end.
    Q_INVOKABLE void setFocus();
    using QQuickItem::setFocus;
    // Empties the box and lets it shrink back to the magnifier.
    Q_INVOKABLE void clear();
    QString placeholderText() const;

    // What the view reports.
    Q_INVOKABLE void inputFocusChanged(bool focused);
    Q_INVOKABLE void openingFinished();
    Q_INVOKABLE void returnPressed();

    // Called when the return key is pressed in the input.
    std::function<void()> searchFunction;
    // Called when the opening animation has ended.
    std::function<void()> onFocus;

signals:
    void searchStringChanged();
    void openedChanged();
    void layoutChanged();
    void headerWidthChanged();
    void clearableChanged();
    void openingRequested();
    void closingRequested();
    // The input must let go of the focus (and the keyboard).
    void inputReleaseRequested();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void setOpened(bool opened);

    QString m_searchString;
    bool m_opened = false;
    int m_headerWidth = -1; // -1: not given
    bool m_searchResultShown = false;
};
