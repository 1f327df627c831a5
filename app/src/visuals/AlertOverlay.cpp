/*
 * Keeps the open pop-ups in a list, oldest first, and registers itself with AppState as the
 * presenter once it is complete. A show call appends an entry and returns its handle, by which
 * remove and press find it again. Every change of the list emits popupsChanged, so that the view
 * reads popups afresh.
 */
#include "visuals/AlertOverlay.h"

#include "data/AppState.h"

AlertOverlay::AlertOverlay(QQuickItem* parent)
    : QQuickItem(parent)
{
}

AlertOverlay::~AlertOverlay()
{
    AppState::setAlertPresenter(nullptr);
}

void AlertOverlay::componentComplete()
{
    QQuickItem::componentComplete();
    AppState::setAlertPresenter(this);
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
    // Closing this way drops the callback uncalled; an unknown handle changes nothing and emits
    // nothing.
    if (m_popups.removeIf([handle](const Popup& popup) { return popup.handle == handle; }) > 0)
        emit popupsChanged();
}

void AlertOverlay::press(int handle, int index)
{
    for (qsizetype i = 0; i < m_popups.size(); ++i) {
        if (m_popups[i].handle != handle)
            continue;
        // Taken out of the list before its callback runs, so the callback can show or remove
        // pop-ups without disturbing this loop, which returns right after.
        const ButtonPressed pressed = m_popups.takeAt(i).pressed;
        emit popupsChanged();
        if (pressed)
            pressed(index);
        return;
    }
}
