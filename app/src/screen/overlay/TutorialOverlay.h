#pragma once

#include <QQuickItem>
#include <QVariantList>

// The five-page introduction over the home screen, shown once after installation and again after the
// settings asked for it. A sixth, transparent page follows the fifth: swiping onto it closes the tutorial,
// as the close button does. The view reports every scroll movement (scrolled); the page shown and the
// closing are decided here.
class TutorialOverlay : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(int pageCount READ pageCount CONSTANT)
    // Each page as {topText, bottomText, screenTexture}, in order.
    Q_PROPERTY(QVariantList pages READ pages CONSTANT)
    Q_PROPERTY(int currentPage READ currentPage NOTIFY currentPageChanged)
    Q_PROPERTY(QString closeText READ closeText CONSTANT)

public:
    static constexpr int PAGE_COUNT = 5;
    static inline const QString VIEW_NAME = QStringLiteral("tutorial");

    explicit TutorialOverlay(QQuickItem* parent = nullptr);

    // True once per "tutorial" registration: registers it, so the tutorial counts as seen from the
    // moment it is shown.
    static bool takeFirstShowing();

    int pageCount() const { return PAGE_COUNT; }
    QVariantList pages() const;
    int currentPage() const { return m_currentPage; }
    QString closeText() const;

    // The paging container's horizontal position and its largest one.
    Q_INVOKABLE void scrolled(double position, double maxPosition);
    Q_INVOKABLE void close();

signals:
    void currentPageChanged();
    // The owner removes the overlay.
    void closed();

private:
    int m_currentPage = 0;
    bool m_closed = false;
};
