/*
 * Keeps the list of open pop-ups and offers it to the view as plain maps. AppState reaches the
 * overlay as its alert presenter from componentComplete() until the destructor. Each pop-up gets a
 * rising handle, by which remove() closes it silently and press() closes it and reports the
 * button.
 */
#include "visuals/AlertOverlay.h"

#include "data/AppState.h"
#include "visuals/FocusChain.h"
#include "visuals/TabNavigator.h"

#include <QKeyEvent>
#include <QQuickWindow>

AlertOverlay::AlertOverlay(QQuickItem* parent)
    : QQuickItem(parent)
{
    new TabNavigator(this, false);
}

AlertOverlay::~AlertOverlay()
{
    // AppState must not keep a pointer to a destroyed overlay.
    AppState::setAlertPresenter(nullptr);
}

void AlertOverlay::componentComplete()
{
    QQuickItem::componentComplete();
    AppState::setAlertPresenter(this);
}

void AlertOverlay::keyPressEvent(QKeyEvent* event)
{
    QQuickItem* focused = window() ? window()->activeFocusItem() : nullptr;
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter counts only for a focused control inside the overlay; otherwise the event is ignored
    // and passes on to the parent item.
    if (enter && focused && isAncestorOf(focused) && FocusChain::press(focused)) {
        event->accept();
        return;
    }
    event->ignore();
}

QVariantList AlertOverlay::popups() const
{
    QVariantList list;
    for (const Popup& popup : m_popups) {
        list.append(QVariantMap{{QStringLiteral("handle"), popup.handle},
                                {QStringLiteral("waiting"), popup.waiting},
                                {QStringLiteral("title"), popup.title},
                                {QStringLiteral("message"), popup.message},
                                {QStringLiteral("buttons"), popup.buttons}});
    }
    return list;
}

int AlertOverlay::showWaitingIcon()
{
    m_popups.append({m_nextHandle, true, {}, {}, {}, nullptr});
    emit popupsChanged();
    return m_nextHandle++;
}

int AlertOverlay::showMessage(const QString& title, const QString& message, const QStringList& buttons,
                              ButtonPressed pressed)
{
    m_popups.append({m_nextHandle, false, title, message, buttons, std::move(pressed)});
    emit popupsChanged();
    return m_nextHandle++;
}

void AlertOverlay::remove(int handle)
{
    if (m_popups.removeIf([handle](const Popup& popup) { return popup.handle == handle; }) > 0)
        emit popupsChanged();
}

void AlertOverlay::press(int handle, int index)
{
    for (qsizetype i = 0; i < m_popups.size(); ++i) {
        if (m_popups[i].handle != handle)
            continue;
        // Taken out of the list before the callback runs, since that may itself show or remove
        // pop-ups and so change m_popups.
        const ButtonPressed pressed = m_popups.takeAt(i).pressed;
        emit popupsChanged();
        if (pressed)
            pressed(index);
        return;
    }
}
