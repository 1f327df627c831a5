/*
 * Turns Tab presses in the owner's window into steps along FocusChain. watch() keeps the event
 * filter on whichever window holds the owner, and eventFilter() lets other events through by
 * returning false.
 */
#include "visuals/TabNavigator.h"

#include "visuals/FocusChain.h"

#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>

TabNavigator::TabNavigator(QQuickItem* owner, bool wholeStage)
    : QObject(owner)
    , m_owner(owner)
    , m_wholeStage(wholeStage)
{
    connect(owner, &QQuickItem::windowChanged, this, &TabNavigator::watch);
    watch(owner->window());
}

void TabNavigator::watch(QQuickWindow* window)
{
    // m_window is a QPointer, so a window already destroyed reads as null here.
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (m_window)
        m_window->installEventFilter(this);
}

bool TabNavigator::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || watched != m_window)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab)
        return false;
    QQuickItem* focused = m_window->activeFocusItem();
    if (!focused || (focused != m_owner && !m_owner->isAncestorOf(focused)))
        return false;
    // Shift+Tab normally arrives as Key_Backtab; a Key_Tab with Shift held goes backwards too.
    const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
    return FocusChain::move(m_wholeStage ? m_window->contentItem() : m_owner, focused, forward);
}
