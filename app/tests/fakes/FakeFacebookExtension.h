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

private:
    QList<ShareFinished> m_open;
};
