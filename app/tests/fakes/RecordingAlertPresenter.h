#pragma once

#include "data/AlertPresenter.h"

#include <QList>

// Keeps every pop-up the alert slot showed, and which are still up; press() imitates a button tap.
class RecordingAlertPresenter final : public AlertPresenter {
public:
    struct Shown {
        int handle;
        bool waitingIcon;
        QString title;
        QString message;
        QStringList buttons;
        ButtonPressed pressed;
        bool visible;
    };

    int showWaitingIcon() override
    {
        shown.append({nextHandle, true, {}, {}, {}, nullptr, true});
        return nextHandle++;
    }
    int showMessage(const QString& title, const QString& message, const QStringList& buttons,
                    ButtonPressed pressed) override
    {
        shown.append({nextHandle, false, title, message, buttons, std::move(pressed), true});
        return nextHandle++;
    }
    void remove(int handle) override
    {
        for (Shown& s : shown) {
            if (s.handle == handle)
                s.visible = false;
        }
    }

    // The pop-ups still on the display, oldest first.
    QList<Shown> visible() const
    {
        QList<Shown> list;
        for (const Shown& s : shown) {
            if (s.visible)
                list.append(s);
        }
        return list;
    }
    // The message texts of every alert shown, in order (the waiting icon as "<waiting>").
    QStringList messages() const
    {
        QStringList list;
        for (const Shown& s : shown)
            list.append(s.waitingIcon ? QStringLiteral("<waiting>") : s.message);
        return list;
    }
    // Taps button `index` of the newest visible alert with buttons.
    void press(int index)
    {
        for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
            if (it->visible && !it->buttons.isEmpty()) {
                it->visible = false;
                if (it->pressed)
                    it->pressed(index);
                return;
            }
        }
    }

    QList<Shown> shown;
    int nextHandle = 1;
};
