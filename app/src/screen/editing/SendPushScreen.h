#pragma once

#include "screen/editing/EditingScreen.h"

// A short text that the service delivers to every follower of the edited company as a push notification.
class SendPushScreen : public EditingScreen {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString input MEMBER m_input NOTIFY inputsChanged)

public:
    explicit SendPushScreen(QQuickItem* parent = nullptr);

    // Sends the text as typed and returns to the hub at once; the confirmation, or why the service did
    // not take the message, comes when it has answered, over whatever screen is shown then. A message not
    // taken is back in the input when the screen is opened again.
    Q_INVOKABLE void sendNotification();

    static constexpr int SENT_ALERT_MS = 1500;
    static constexpr int NOT_SENT_ALERT_MS = 5000;

protected:
    QVariantMap texts() const override;
    QString screenTitle() const override;
    void build() override;

private:
    QString m_input;
};
