#include "screen/Screen.h"

#include "utils/visuals/FocusChain.h"

#include <QKeyEvent>
#include <QQuickWindow>

Screen::Screen(QQuickItem* parent)
    : QQuickItem(parent)
{
}

void Screen::raise(const QString& type)
{
    emit screenEvent(type);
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
    // Tab and the back key are taken before the focused control sees them: a text area would type the
    // one, a pick list keep the other.
    if (change == ItemSceneChange && value.window)
        value.window->installEventFilter(this);
    QQuickItem::itemChange(change, value);
}

bool Screen::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched == window()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
        const bool backward = key->key() == Qt::Key_Backtab ||
                              (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier));
        if ((forward || backward) && hasKeyboardFocus())
            return FocusChain::move(this, window()->activeFocusItem(), forward);
        const bool back = key->key() == Qt::Key_Back || key->key() == Qt::Key_Escape;
        if (back && hasKeyboardFocus() && handleBackKey())
            return true;
    }
    return QQuickItem::eventFilter(watched, event);
}
