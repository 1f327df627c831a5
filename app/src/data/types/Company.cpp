#include "data/types/Company.h"

#include "data/AppState.h"
#include "data/service/ServiceClient.h"
#include "data/types/JsonValue.h"
#include "platform/Platform.h"
#include "platform/Scheduler.h"
#include "utils/string/TextHelper.h"

#include <QLoggingCategory>
#include <limits>

Q_LOGGING_CATEGORY(lcCompany, "velmora.company")

using namespace Qt::Literals::StringLiterals;

namespace {

QString orEmpty(const QString& text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

// The whole hundredths in shortest form: 1.239 gives "1.23", 2.0 "2".
QString distanceText(double km)
{
    if (!std::isfinite(km))
        return QStringLiteral("0");
    QString text = TextHelper::truncateDecimals(km, 2);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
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
    // usually the one after the last: a step instead of a search (a catalogue reads 13 000 of them). Each is
    // read where it lies, not copied out first; an absent one reads as JsonValue's rules say.
    const QJsonObject::const_iterator end = o.constEnd();
    QJsonObject::const_iterator next = o.constBegin();
    const auto member = [&o, &end, &next](QLatin1StringView key) {
        if (next == end || next.key() != key)
            next = o.constFind(key);
        return next == end ? end : next++;
    };
    const auto text = [&member, &end](QLatin1StringView key) {
        const QJsonObject::const_iterator found = member(key);
        return found == end ? QString() : JsonValue::toText(found.value());
    };
    const auto real = [&member, &end](QLatin1StringView key) {
        const QJsonObject::const_iterator found = member(key);
        return found == end ? std::numeric_limits<double>::quiet_NaN() : JsonValue::toReal(found.value());
    };
    // A text equal to the one held stays as it is: a catalogue that comes again mostly repeats its texts, and
    // keeping them spares freeing the old copies, scattered in memory since the last reply, and holding new
    // ones.
    const auto readText = [&text](QString& field, QLatin1StringView key) {
        QString read = text(key);
        if (!same(field, read))
            field = std::move(read);
    };
    // Present and not null.
    const auto present = [&member, &end](QLatin1StringView key) {
        const QJsonObject::const_iterator found = member(key);
        return found != end && JsonValue::isPresent(found.value()) ? found : end;
    };
    // Straight into the fields: setDetail tells of the whole change once.
    m_id = JsonValue::toInt(id);
    m_distance = real("distance"_L1);
    readText(m_email, "email"_L1);
    readText(m_facebook, "facebook"_L1);
    const double latitude = real("gps_lat"_L1);
    m_gps = QPointF(latitude, real("gps_lon"_L1));
    m_score = real("hodnoceni"_L1);
    readText(m_ico, "ico"_L1);
    const QJsonObject::const_iterator category = member("id_kategorie"_L1);
    const int categoryId = category == end ? 0 : JsonValue::toInt(category.value());
    readText(m_info, "info"_L1);
    readText(m_instagram, "insta"_L1);
    if (Category read(text("kategorie"_L1), categoryId); !same(m_category, read))
        m_category = std::move(read);
    readText(m_city, "mesto"_L1);
    readText(m_offerText, "nabidkaText"_L1);
    readText(m_offerUrl, "nabidkaUrl"_L1);
    readText(m_name, "nazev"_L1);
    // Dates are read when first asked for.
    if (const auto offer = present("offerDate"_L1); offer != end)
        m_offerDate = ServiceDate(JsonValue::toText(offer.value()));
    readText(m_operatorHidden, "operatorHidden"_L1);
    const auto ratingsCount = present("pocetHodnoceni"_L1);
    m_ratingsCount = ratingsCount != end ? JsonValue::toInt(ratingsCount.value()) : -1;
    m_jobs = text("prace"_L1) == QLatin1String("1");
    if (const auto premiumEnd = present("premiumEndDate"_L1); premiumEnd != end)
        m_premiumEndDate = ServiceDate(JsonValue::toText(premiumEnd.value()));
    readText(m_psc, "psc"_L1);
    m_show = text("stav"_L1) == QLatin1String("visible");
    readText(m_phone, "telefon"_L1);
    readText(m_twitter, "twitter"_L1);
    readText(m_street, "ulice"_L1);
    readText(m_logoUrl, "url_img"_L1);
    readText(m_url, "www"_L1);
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

bool Company::unrated(double score, int ratingsCount)
{
    return ratingsCount >= 0 ? ratingsCount == 0 : !(score > 0);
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
    QVariantMap row{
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
    // Only when the service said how many ratings there are.
    if (m_ratingsCount >= 0)
        row.insert(QStringLiteral("pocetHodnoceni"), m_ratingsCount);
    return row;
}
