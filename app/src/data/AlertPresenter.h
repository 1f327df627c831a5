#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Draws the alert slot's pop-ups: the waiting icon, or a modal alert with a title, a message and buttons.
// The slot's rules live in AppState; a presenter only shows and removes what it is told.
class AlertPresenter {
public:
    using ButtonPressed = std::function<void(int index)>;

    virtual ~AlertPresenter() = default;
    // Shows the waiting icon, modal and centred; gives a handle for remove().
    virtual int showWaitingIcon() = 0;
    // Shows a modal alert on top of what is shown; a button press closes it and reports the button's index.
    virtual int showMessage(const QString& title, const QString& message, const QStringList& buttons,
                            ButtonPressed pressed) = 0;
    // Takes the pop-up off the display; an unknown or closed handle is ignored.
    virtual void remove(int handle) = 0;
};
