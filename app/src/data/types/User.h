#pragma once

#include <QList>
#include <QString>

// The logged-in user, read-only once built.
class User {
public:
    User(int id, QString name, QString surname, QString email, QString loginToken, QList<int> ids)
        : m_id(id)
        , m_name(std::move(name))
        , m_surname(std::move(surname))
        , m_email(std::move(email))
        , m_loginToken(std::move(loginToken))
        , m_ids(std::move(ids))
    {
    }

    int id() const { return m_id; }
    const QString& name() const { return m_name; }
    const QString& surname() const { return m_surname; }
    const QString& email() const { return m_email; }
    // Authorises the owner's changes; never logged.
    const QString& loginToken() const { return m_loginToken; }
    // The ids of the companies the user owns.
    const QList<int>& ids() const { return m_ids; }

private:
    int m_id;
    QString m_name;
    QString m_surname;
    QString m_email;
    QString m_loginToken;
    QList<int> m_ids;
};
