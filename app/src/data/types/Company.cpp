#include "data/types/Company.h"

#include "data/AppState.h"
#include "data/service/ServiceClient.h"
#include "data/types/JsonValue.h"
#include "platform/Platform.h"
#include "platform/Scheduler.h"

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
    const QJsonValue id = o.value(QLatin1String("id"));
    if (!JsonValue::isPresent(id))
        return false;
    // The object keeps its keys sorted, and they are read here in that order, so the member wanted is
    // usually the one after the last: a step instead of a search (a catalogue reads 13 000 of them).
    QJsonObject::const_iterator next = o.constBegin();
    const auto value = [&o, &next](const char* key) {
        const QLatin1StringView name(key);
        if (next == o.constEnd() || next.key() != name)
            next = o.constFind(name);
        return next == o.constEnd() ? QJsonValue(QJsonValue::Undefined) : (next++).value();
    };
    const auto text = [&value](const char* key) { return JsonValue::toText(value(key)); };
    const auto real = [&value](const char* key) { return JsonValue::toReal(value(key)); };
    const QSignalBlocker blocker(this);
    setId(JsonValue::toInt(id));
    setDistance(real("distance"));
    setEmail(text("email"));
    setFacebook(text("facebook"));
    const double latitude = real("gps_lat");
    setGps(QPointF(latitude, real("gps_lon")));
    setScore(real("hodnoceni"));
    setIco(text("ico"));
    const int categoryId = JsonValue::toInt(value("id_kategorie"));
    setInfo(text("info"));
    setInstagram(text("insta"));
    setCategory(Category(text("kategorie"), categoryId));
    setCity(text("mesto"));
    setOfferText(text("nabidkaText"));
    setOfferUrl(text("nabidkaUrl"));
    setName(text("nazev"));
    // Dates are read when first asked for; signals are blocked here, so nothing compares them now.
    if (const QJsonValue offer = value("offerDate"); JsonValue::isPresent(offer))
        m_offerDate = ServiceDate(JsonValue::toText(offer));
    setJobs(text("prace") == QLatin1String("1"));
    if (const QJsonValue end = value("premiumEndDate"); JsonValue::isPresent(end))
        m_premiumEndDate = ServiceDate(JsonValue::toText(end));
    setPsc(text("psc"));
    setShow(text("stav") == QLatin1String("visible"));
    setPhone(text("telefon"));
    setTwitter(text("twitter"));
    setStreet(text("ulice"));
    setLogoUrl(text("url_img"));
    setUrl(text("www"));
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
    const QDateTime& end = premiumEndDate();
    return end.isValid() && AppState::platform().scheduler->now() < end;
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
