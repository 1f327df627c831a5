#include "data/types/Company.h"

#include "data/AppState.h"
#include "data/service/ServiceClient.h"
#include "data/types/JsonValue.h"
#include "platform/Platform.h"
#include "platform/Scheduler.h"
#include "utils/date/DateHelper.h"

#include <QLocale>
#include <QLoggingCategory>
#include <QSignalBlocker>

Q_LOGGING_CATEGORY(lcCompany, "velmora.company")

namespace {

QString orEmpty(const QString& text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

// Cut from the shortest decimal text rather than from the binary value, so that 1.15 stays 1.15 although
// 1.15 * 100 is just below 115.
QString distanceText(double km)
{
    if (!std::isfinite(km))
        return QStringLiteral("0");
    QString text = QString::number(km, 'f', QLocale::FloatingPointShortest);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point >= 0) {
        text.truncate(point + 3);
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

} // namespace

Company::Company(const QJsonObject& o, QObject* parent)
    : QObject(parent)
{
    setDetail(o);
}

void Company::setDetail(const QJsonObject& o)
{
    if (!readDetail(o))
        return;
    checkPosition();
    // Screens hear of the whole change once, not once per field.
    emit changed();
}

QVariantMap Company::listObjectOf(const QJsonObject& o)
{
    Company record;
    record.readDetail(o);
    return record.listObject();
}

bool Company::readDetail(const QJsonObject& o)
{
    const auto value = [&o](const char* key) { return o.value(QLatin1String(key)); };
    const auto text = [&value](const char* key) { return JsonValue::toText(value(key)); };
    const auto real = [&value](const char* key) { return JsonValue::toReal(value(key)); };
    const QJsonValue id = value("id");
    if (!JsonValue::isPresent(id))
        return false;
    {
        const QSignalBlocker blocker(this);
        setId(JsonValue::toInt(id));
        setIco(text("ico"));
        setName(text("nazev"));
        setCategory(Category(text("kategorie"), JsonValue::toInt(value("id_kategorie"))));
        setPhone(text("telefon"));
        setEmail(text("email"));
        setUrl(text("www"));
        setOfferText(text("nabidkaText"));
        setOfferUrl(text("nabidkaUrl"));
        setInfo(text("info"));
        setLogoUrl(text("url_img"));
        setGps(QPointF(real("gps_lat"), real("gps_lon")));
        setStreet(text("ulice"));
        setCity(text("mesto"));
        setPsc(text("psc"));
        setJobs(text("prace") == QLatin1String("1"));
        setShow(text("stav") == QLatin1String("visible"));
        setDistance(real("distance"));
        if (JsonValue::isPresent(value("premiumEndDate")))
            setPremiumEndDate(DateHelper::dateFromMySQL(text("premiumEndDate"), true));
        if (JsonValue::isPresent(value("offerDate")))
            setOfferDate(DateHelper::dateFromMySQL(text("offerDate"), true));
        setScore(real("hodnoceni"));
        setTwitter(text("twitter"));
        setFacebook(text("facebook"));
        setInstagram(text("insta"));
    }
    return true;
}

void Company::update(const QJsonObject& o)
{
    if (JsonValue::toReal(o.value(QLatin1String("id"))) == m_id)
        setDetail(o);
}

void Company::checkPosition()
{
    // A missing or unreadable coordinate is as unusable as 0.
    const auto unusable = [](double coordinate) { return coordinate == 0 || std::isnan(coordinate); };
    if (!unusable(m_gps.x()) && !unusable(m_gps.y()))
        return;
    qCDebug(lcCompany) << "company" << m_id << "has no position; asking the service to localize it";
    ServiceClient::send(
        ServiceRequest::query(QStringLiteral("/mobileLocalize.php")).add(QStringLiteral("id"), m_id));
}

bool Company::premiumActive() const
{
    return m_premiumEndDate.isValid() && AppState::platform().scheduler->now() < m_premiumEndDate;
}

QVariantMap Company::listObject() const
{
    QString nabidka = m_offerText;
    if (nabidka.isEmpty())
        nabidka = m_info;
    if (nabidka.isEmpty())
        nabidka = orEmpty(m_street) + QStringLiteral(", ") + orEmpty(m_city);
    return {
        {QStringLiteral("text"), orEmpty(m_name)},
        {QStringLiteral("hodnoceni"), m_score},
        {QStringLiteral("imgUrl"), orEmpty(m_logoUrl)},
        {QStringLiteral("category"), orEmpty(m_category.name())},
        {QStringLiteral("distance"), distanceText(m_distance)},
        {QStringLiteral("id"), m_id},
        {QStringLiteral("stav"), m_show ? QStringLiteral("true") : QStringLiteral("false")},
        {QStringLiteral("nabidka"), nabidka},
        {QStringLiteral("event"), QStringLiteral("detailScreen")},
        {QStringLiteral("empty"), QStringLiteral("")},
    };
}
