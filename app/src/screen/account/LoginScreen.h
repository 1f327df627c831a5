#pragma once

#include "platform/Scheduler.h"
#include "screen/account/FormScreen.h"

#include <optional>

// Signing in with e-mail and password or with Facebook; the way to the registration and to the
// forgotten-password page. A successful login of either kind ends on the home screen.
class LoginScreen : public FormScreen {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY inputChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY inputChanged)
    Q_PROPERTY(QString versionText READ versionText CONSTANT)

public:
    static constexpr int READY_POLL_MS = 200;
    static inline const QString RESET_PASSWORD_PATH = QStringLiteral("/resetPass.php");

    explicit LoginScreen(QQuickItem* parent = nullptr);
    ~LoginScreen() override;

    QString email() const { return m_email; }
    void setEmail(const QString& email);
    QString password() const { return m_password; }
    void setPassword(const QString& password);
    QString versionText() const;

    void initialize() override;

    Q_INVOKABLE void loginPressed();
    Q_INVOKABLE void facebookPressed();
    Q_INVOKABLE void registrationPressed();
    Q_INVOKABLE void forgottenPasswordPressed();
    bool backKeyPressed() override;

signals:
    void inputChanged();

protected:
    QString formTitle() const override;
    QVariantMap formTexts() const override;
    void backArrowLeads() override;

private:
    void facebookLoggedIn();
    void stopReadyPoll();

    QString m_email;
    QString m_password;
    std::optional<Scheduler::TimerId> m_readyPoll;
};
