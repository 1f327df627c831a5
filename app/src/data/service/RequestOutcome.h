#pragma once

#include "platform/HttpClient.h"

#include <QDateTime>
#include <QHash>
#include <QString>

class ILanguage;

// What became of a request whose result the user is told: it went through, or why not. Only a
// 2xx reply of the expected form went through; a refusal is told apart by its status and the `reason`
// the service gives beside its error text.
class RequestOutcome {
public:
    enum class Kind {
        Succeeded,
        NoConnection,    // the request did not complete
        Unreadable,      // a 2xx reply that is not of the expected form
        PremiumInactive, // 403 "premium_inactive"
        DailyLimit,      // 429 "daily_limit", with the time it frees up when the service names it
        NotAllowed,      // 403 "not_owner"
        Unavailable,     // 5xx
        Refused,         // any other refusal
    };

    // A JSON reply whose `success` is true (or "true").
    static RequestOutcome ofJsonReply(const HttpResult& result);
    // A reply of URL-encoded variables; variables() holds them.
    static RequestOutcome ofFormReply(const HttpResult& result);

    Kind kind() const { return m_kind; }
    bool succeeded() const { return m_kind == Kind::Succeeded; }
    const QHash<QString, QString>& variables() const { return m_variables; }
    // When another message is taken (DailyLimit); invalid when the service did not say.
    QDateTime freeAt() const { return m_freeAt; }
    // Why it did not go through, in `texts`; "today" is judged by `now`. Empty for a success.
    QString failureText(const ILanguage& texts, const QDateTime& now) const;

private:
    // Judges a completed reply with a status outside 2xx.
    static RequestOutcome ofRefusal(const HttpResult& result);

    explicit RequestOutcome(Kind kind)
        : m_kind(kind)
    {
    }

    Kind m_kind;
    QHash<QString, QString> m_variables;
    QDateTime m_freeAt;
};
