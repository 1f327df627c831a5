#pragma once

#include <QList>

class QQuickItem;

// The keyboard's way through a screen: Tab goes from control to control in reading order (top to bottom,
// a line left to right), whatever order the view declares them in; an open layer that says it is modal
// (`keyboardModal`, the open menu, a hint, the full-screen picture) keeps Tab inside it. Enter presses the
// focused control as a screen reader would.
class FocusChain {
public:
    FocusChain() = delete;

    // The controls under `scope` that Tab may reach, in reading order.
    static QList<QQuickItem*> controls(QQuickItem* scope);
    // Moves the focus from `current` to the next (or previous) control under `scope`, round the end,
    // and scrolls it into view; false when there is none.
    static bool move(QQuickItem* scope, QQuickItem* current, bool forward);
    // Presses `control` through its accessible press action; false when it has none.
    static bool press(QQuickItem* control);
};
