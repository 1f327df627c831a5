#pragma once

#include "data/AlertPresenter.h"

#include <QQuickItem>
#include <QVariantList>

// Draws the alert slot's pop-ups over every screen: the waiting icon and modal alerts with their buttons.
// It is the app's AlertPresenter; the view lays out `popups`, newest on top, and blocks touches below.
class AlertOverlay : public QQuickItem, public AlertPresenter {
    Q_OBJECT
    QML_ELEMENT
    // Each entry: handle, waiting (bool), title, message, buttons (list of captions).
    Q_PROPERTY(QVariantList popups READ popups NOTIFY popupsChanged)

public:
    explicit AlertOverlay(QQuickItem* parent = nullptr);
    ~AlertOverlay() override;

    QVariantList popups() const;

    int showWaitingIcon() override;
    int showMessage(const QString& title, const QString& message, const QStringList& buttons,
                    ButtonPressed pressed) override;
    void remove(int handle) override;

    // A tap on button `index` of the pop-up `handle`: it closes and reports the button.
    Q_INVOKABLE void press(int handle, int index);

signals:
    void popupsChanged();

protected:
    void componentComplete() override;
    // With the focus on a pop-up's button Enter presses it; Tab goes round the buttons (TabNavigator).
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Popup {
        int handle;
        bool waiting;
        QString title;
        QString message;
        QStringList buttons;
        ButtonPressed pressed;
    };
    QList<Popup> m_popups;
    int m_nextHandle = 1;
};
