#pragma once

#include "screen/editing/EditingScreen.h"

// Phone, e-mail and web address of the edited company.
class EditContactsScreen : public EditingScreen {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString phone MEMBER m_phone NOTIFY inputsChanged)
    Q_PROPERTY(QString email MEMBER m_email NOTIFY inputsChanged)
    Q_PROPERTY(QString web MEMBER m_web NOTIFY inputsChanged)

public:
    explicit EditContactsScreen(QQuickItem* parent = nullptr);

    Q_INVOKABLE void saveInfo();

protected:
    QVariantMap texts() const override;
    QString screenTitle() const override;
    void build() override;

private:
    QString m_phone;
    QString m_email;
    QString m_web;
};
