#pragma once

#include "screen/account/FormScreen.h"

// Replacing the logged-in owner's password: the current one and the new one twice. The session sends the
// change and tells the outcome; the home screen follows.
class ChangePassScreen : public FormScreen {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString currentPassword READ currentPassword WRITE setCurrentPassword NOTIFY inputChanged)
    Q_PROPERTY(QString newPassword READ newPassword WRITE setNewPassword NOTIFY inputChanged)
    Q_PROPERTY(QString newPasswordRepeat READ newPasswordRepeat WRITE setNewPasswordRepeat NOTIFY inputChanged)

public:
    static constexpr int MISMATCH_ALERT_MS = 3000;
    // The way home when the reply is late or never comes.
    static constexpr int WAITING_MS = 10001;

    explicit ChangePassScreen(QQuickItem* parent = nullptr);

    QString currentPassword() const { return m_current; }
    void setCurrentPassword(const QString& password);
    QString newPassword() const { return m_new; }
    void setNewPassword(const QString& password);
    QString newPasswordRepeat() const { return m_repeat; }
    void setNewPasswordRepeat(const QString& password);

    Q_INVOKABLE void changePressed();
    bool backKeyPressed() override;

signals:
    void inputChanged();

protected:
    QString formTitle() const override;
    QVariantMap formTexts() const override;
    void backArrowLeads() override;

private:
    QString m_current;
    QString m_new;
    QString m_repeat;
};
