#include "Screen.h"

#include "visuals/FocusChain.h"
#include "visuals/TabNavigator.h"

#include <QKeyEvent>
#include <QQuickWindow>

Screen::Screen(QQuickItem* parent)
    : QQuickItem(parent)
{
    new TabNavigator(this, true);
}

void Screen::raise(const QString& type)
{
    emit screenEvent(type);
}

bool Screen::keepsInItsPane(const QString&) const
{
    return false;
}

bool Screen::hasKeyboardFocus() const
{
    const QQuickItem* focused = window() ? window()->activeFocusItem() : nullptr;
    return focused && (focused == this || isAncestorOf(focused));
}

// Enter that no control took (a field's own Enter searches or logs in) presses the focused control.
void Screen::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    QQuickItem* focused = window() ? window()->activeFocusItem() : nullptr;
    if (enter && focused != this && hasKeyboardFocus() && FocusChain::press(focused)) {
        event->accept();
        return;
    }
    event->ignore();
}

void Screen::itemChange(ItemChange change, const ItemChangeData& value)
{
    // The back key is taken before the focused control sees it: a pick list would keep it.
    if (change == ItemSceneChange && value.window)
        value.window->installEventFilter(this);
    QQuickItem::itemChange(change, value);
}

bool Screen::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched == window()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Back || key == Qt::Key_Escape) && hasKeyboardFocus() && handleBackKey())
            return true;
    }
    return QQuickItem::eventFilter(watched, event);
}
