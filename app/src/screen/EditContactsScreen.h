#pragma once

#include "screen/EditingScreen.h"

// Phone, e-mail and web address of the edited company.
class EditContactsScreen : public EditingScreen {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString phone MEMBER m_phone NOTIFY inputsChanged)
    Q_PROPERTY(QString email MEMBER m_email NOTIFY inputsChanged)
    Q_PROPERTY(QString web MEMBER m_web NOTIFY inputsChanged)

public:
    static constexpr int LIMIT = 200;
    // Shown in every language, as the service's Czech-speaking owners know them.
    static inline const QString SAVED_TITLE = QStringLiteral("Úspěšně uloženo!");
    static inline const QString FAILED_TITLE = QStringLiteral("Nepovedlo se!");

    explicit EditContactsScreen(QQuickItem* parent = nullptr);

    Q_INVOKABLE void saveInfo();

signals:
    void inputsChanged();

protected:
    QVariantMap texts() const override;
    QString screenTitle() const override;
    void build() override;

private:
    // Working copies: typing changes these and not the record.
    QString m_phone;
    QString m_email;
    QString m_web;
};
