/*
 * Turns a finished HTTP exchange into one verdict and later into the text the user reads. Both
 * factories ask in the same order whether the request completed, whether the status is 2xx and
 * whether the body parses; the first no decides the kind. Refusals from either go through
 * ofRefusal, which looks for a JSON reason even where a success would be URL-encoded. failureText
 * works from the stored kind and time alone.
 */
#include "data/service/RequestOutcome.h"

#include "data/languages/ILanguage.h"
#include "data/service/ReplyReader.h"

#include <QLoggingCategory>
#include <QTimeZone>

Q_LOGGING_CATEGORY(lcOutcome, "velmora.outcome")

RequestOutcome RequestOutcome::ofJsonReply(const HttpResult& result)
{
    if (!result.completed)
        return RequestOutcome(Kind::NoConnection);
    if (!ReplyReader::succeeded(result))
        return ofRefusal(result);
    const std::optional<QJsonObject> reply = ReplyReader::jsonObject(result.body);
    if (!reply) {
        qCWarning(lcOutcome) << "a reply that is not JSON, status" << result.status;
        return RequestOutcome(Kind::Unreadable);
    }
    // The service's flags are the boolean true or the text "true".
    const QJsonValue success = reply->value(QLatin1String("success"));
    // A missing flag, the number 1 or the text "True" equals neither form, so the outcome is
    // Refused despite the 2xx status.
    const bool taken = success == QJsonValue(true) || success == QJsonValue(QStringLiteral("true"));
    return RequestOutcome(taken ? Kind::Succeeded : Kind::Refused);
}

RequestOutcome RequestOutcome::ofFormReply(const HttpResult& result)
{
    if (!result.completed)
        return RequestOutcome(Kind::NoConnection);
    if (!ReplyReader::succeeded(result))
        return ofRefusal(result);
    std::optional<QHash<QString, QString>> variables = ReplyReader::formVariables(result.body);
    if (!variables) {
        qCWarning(lcOutcome) << "a reply that is not URL-encoded variables, status" << result.status;
        return RequestOutcome(Kind::Unreadable);
    }
    // No success flag is looked for here: a well-formed reply is enough, and what the variables
    // say is left to the caller.
    RequestOutcome outcome(Kind::Succeeded);
    outcome.m_variables = std::move(*variables);
    return outcome;
}

RequestOutcome RequestOutcome::ofRefusal(const HttpResult& result)
{
    qCInfo(lcOutcome) << "refused with status" << result.status;
    // Tested before the body is read, so a 503 is Unavailable whatever reason it carries.
    if (result.status >= 500)
        return RequestOutcome(Kind::Unavailable);
    // A refusal without a reason we know (an older service, a proxy's page) is only a refusal.
    const QJsonObject reply = ReplyReader::jsonObject(result.body).value_or(QJsonObject());
    const QString reason = reply.value(QLatin1String("reason")).toString();
    // Status and reason must both match: a 429 with "not_owner" falls through to Refused.
    if (result.status == 403 && reason == QLatin1String("premium_inactive"))
        return RequestOutcome(Kind::PremiumInactive);
    if (result.status == 403 && reason == QLatin1String("not_owner"))
        return RequestOutcome(Kind::NotAllowed);
    if (result.status == 429 && reason == QLatin1String("daily_limit")) {
        RequestOutcome outcome(Kind::DailyLimit);
        // A missing or malformed retryAt parses to an invalid time, and failureText then gives the
        // limit text alone.
        outcome.m_freeAt =
            QDateTime::fromString(reply.value(QLatin1String("retryAt")).toString(), Qt::ISODate);
        return outcome;
    }
    return RequestOutcome(Kind::Refused);
}

QString RequestOutcome::failureText(const ILanguage& texts, const QDateTime& now) const
{
    switch (m_kind) {
    case Kind::Succeeded:
        return {};
    case Kind::NoConnection:
        return texts.SERVER_ERROR();
    case Kind::Unreadable:
        return texts.REPLY_NOT_UNDERSTOOD();
    case Kind::PremiumInactive:
        return texts.PREMIUM_NOT_ACTIVE();
    case Kind::NotAllowed:
        return texts.NOT_ALLOWED();
    case Kind::Unavailable:
        return texts.SERVICE_UNAVAILABLE();
    case Kind::Refused:
        return texts.REQUEST_REFUSED();
    case Kind::DailyLimit:
        break;
    }
    if (!m_freeAt.isValid())
        return texts.MESSAGE_LIMIT_REACHED();
    // In the device's time zone, as the owner reads a clock.
    const QTimeZone zone = QTimeZone::systemTimeZone();
    const QDateTime freeAt = m_freeAt.toTimeZone(zone);
    // Dates compare only within one zone: 22:30 UTC is already 00:30 of the next day at UTC+2.
    const QDate today = now.toTimeZone(zone).date();
    const QString time = freeAt.toString(QStringLiteral("HH:mm"));
    QString next;
    // Calendar days decide, not elapsed hours: at 23:50, a limit ending at 00:10 gets the tomorrow
    // text. Any other day is written out, as in "3. 5. 08:05".
    if (freeAt.date() == today)
        next = texts.NEXT_MESSAGE_AT_(time);
    else if (freeAt.date() == today.addDays(1))
        next = texts.NEXT_MESSAGE_TOMORROW_AT_(time);
    else
        next = texts.NEXT_MESSAGE_AT_(freeAt.toString(QStringLiteral("d. M. HH:mm")));
    return texts.MESSAGE_LIMIT_REACHED() + QLatin1Char('\n') + next;
}
