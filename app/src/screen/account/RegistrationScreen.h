#pragma once

#include "screen/account/FormScreen.h"

// Creating an owner account: e-mail, first name and surname, and the terms agreed to. The service makes
// the account and mails the password; the login screen follows.
class RegistrationScreen : public FormScreen {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY inputChanged)
    Q_PROPERTY(QString firstName READ firstName WRITE setFirstName NOTIFY inputChanged)
    Q_PROPERTY(QString surname READ surname WRITE setSurname NOTIFY inputChanged)
    Q_PROPERTY(bool termsAgreed READ termsAgreed WRITE setTermsAgreed NOTIFY inputChanged)

public:
    static constexpr int RESULT_ALERT_MS = 3000;
    // A request that failed: no connection, an error status, a reply of another form.
    static constexpr int FAILED_ALERT_MS = 5000;
    static inline const QString REGISTER_PATH = QStringLiteral("/mobileRegister.php");
    static inline const QString TERMS_PATH = QStringLiteral("/Velmora_VOP.pdf");

    explicit RegistrationScreen(QQuickItem* parent = nullptr);

    QString email() const { return m_email; }
    void setEmail(const QString& email);
    QString firstName() const { return m_firstName; }
    void setFirstName(const QString& firstName);
    QString surname() const { return m_surname; }
    void setSurname(const QString& surname);
    bool termsAgreed() const { return m_termsAgreed; }
    void setTermsAgreed(bool agreed);

    Q_INVOKABLE void termsPressed();
    Q_INVOKABLE void registrationPressed();
    bool backKeyPressed() override;

    // The result code of a `registration_response` value: what stands before the first "##".
    static QString resultCode(const QString& response);

signals:
    void inputChanged();

protected:
    QString formTitle() const override;
    QVariantMap formTexts() const override;
    void backArrowLeads() override;

private:
    void registrationAnswered(const QString& response);

    QString m_email;
    QString m_firstName;
    QString m_surname;
    bool m_termsAgreed = false;
};
