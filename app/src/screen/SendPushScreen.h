#pragma once

#include "screen/EditingScreen.h"

// A short text that the service delivers to every follower of the edited company as a push notification.
class SendPushScreen : public EditingScreen {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString input MEMBER m_input NOTIFY inputsChanged)

public:
    explicit SendPushScreen(QQuickItem* parent = nullptr);

    // Sends the text as typed and returns to the hub at once; the confirmation comes when the service has
    // answered, over whatever screen is shown then.
    Q_INVOKABLE void sendNotification();

protected:
    QVariantMap texts() const override;
    QString screenTitle() const override;

private:
    QString m_input;
};
