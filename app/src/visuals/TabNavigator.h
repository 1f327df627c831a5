#pragma once

#include <QObject>
#include <QPointer>

class QEvent;
class QQuickItem;
class QQuickWindow;

// Takes Tab and Shift+Tab from the window while the focus is inside `owner`, before the focused control
// sees them (a text area would type a tab, Qt's own chain would leave a pop-up), and walks FocusChain over
// the owner or, with `wholeStage`, over everything on the window (so a modal pop-up above the owner draws
// Tab to itself).
class TabNavigator : public QObject {
    Q_OBJECT

public:
    TabNavigator(QQuickItem* owner, bool wholeStage);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QQuickWindow* window);

    QQuickItem* m_owner;
    bool m_wholeStage;
    QPointer<QQuickWindow> m_window;
};
