#pragma once

#include "platform/FacebookExtension.h"

#include <QList>
#include <QStringList>

// Keeps what the app asked of Facebook; each share dialog stays open until the test ends it (finish()).
class FakeFacebookExtension final : public FacebookExtension {
public:
    void init(const QString& appId) override { initialisedWith.append(appId); }
    void shareLink(const LinkShare& share, ShareFinished finished) override
    {
        shares.append(share);
        m_open.append(std::move(finished));
    }

    bool isLoggedIn() const override { return loggedIn; }
    QString accessToken() const override { return loggedIn ? token : QString(); }
    void logIn(const QStringList& readPermissions, LoginFinished finished) override
    {
        loginPermissions.append(readPermissions);
        m_logins.append(std::move(finished));
    }
    void graphRequest(const QString& path, GraphFinished finished) override
    {
        graphPaths.append(path);
        m_graphRequests.append(std::move(finished));
    }
    void logOut() override
    {
        ++logOuts;
        loggedIn = false;
    }

    // Ends the oldest open login dialog; a success logs in with `token`. False when none is open.
    bool finishLogin(LoginStatus status, const QString& withToken = QStringLiteral("EAAtoken"))
    {
        if (m_logins.isEmpty())
            return false;
        if (status == LoginStatus::Succeeded) {
            loggedIn = true;
            token = withToken;
        }
        LoginFinished finished = m_logins.takeFirst();
        if (finished)
            finished(status);
        return true;
    }
    // Answers the oldest Graph request; false when none waits.
    bool answerGraph(bool ok, const QByteArray& reply = R"({"id":"1","name":"Petr"})")
    {
        if (m_graphRequests.isEmpty())
            return false;
        GraphFinished finished = m_graphRequests.takeFirst();
        if (finished)
            finished(ok, reply);
        return true;
    }
    int openLogins() const { return int(m_logins.size()); }

    // Ends the oldest open share dialog with `status`; false when none is open.
    bool finish(ShareStatus status)
    {
        if (m_open.isEmpty())
            return false;
        ShareFinished finished = m_open.takeFirst();
        if (finished)
            finished(status);
        return true;
    }
    int openShares() const { return int(m_open.size()); }

    QStringList initialisedWith;
    QList<LinkShare> shares;
    QList<QStringList> loginPermissions;
    QStringList graphPaths;
    int logOuts = 0;
    bool loggedIn = false;
    QString token;

private:
    QList<ShareFinished> m_open;
    QList<LoginFinished> m_logins;
    QList<GraphFinished> m_graphRequests;
};
