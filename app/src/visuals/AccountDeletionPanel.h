#pragma once

#include "data/AccountDeletion.h"

#include <QQuickItem>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The settings' "Delete account" control for a logged-in owner: the button, then the confirmation that
// says what becomes of their companies before they confirm, with their password or a new Facebook login.
// A deletion logs the app out and brings the home screen with the message that it was done; a refusal
// says why and leaves everything as it was.
class AccountDeletionPanel : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(bool available READ available NOTIFY changed)
    Q_PROPERTY(bool confirming READ confirming NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    // The owner's choice: their companies deleted too, or left to the operator; the note says which.
    Q_PROPERTY(bool deleteCompanies READ deleteCompanies WRITE setDeleteCompanies NOTIFY changed)
    Q_PROPERTY(QString companiesNote READ companiesNote NOTIFY changed)
    Q_PROPERTY(QVariantMap texts READ texts CONSTANT)

public:
    explicit AccountDeletionPanel(QQuickItem* parent = nullptr);

    bool available() const;
    bool confirming() const { return m_confirming; }
    bool busy() const { return m_busy; }
    bool deleteCompanies() const { return m_deleteCompanies; }
    void setDeleteCompanies(bool deleteCompanies);
    QString companiesNote() const;
    QVariantMap texts() const;

    Q_INVOKABLE void open();
    Q_INVOKABLE void cancel();
    Q_INVOKABLE void confirmWithPassword(const QString& password);
    Q_INVOKABLE void confirmWithFacebook();

signals:
    void changed();

private:
    void started();
    void finished(AccountDeletion::Outcome outcome);
    AccountDeletion::Finished whileAlive();

    bool m_confirming = false;
    bool m_busy = false;
    bool m_deleteCompanies = true;
};
