/*
 * Turns a company record into the query of a save request. The constructor copies the record into
 * text fields, the caller may overwrite some of them, and build() then writes them out in a fixed
 * order for the chosen variant. Since the whole record is sent, a field left untouched goes back
 * with its stored value.
 */
#include "data/service/CompanySaveRequest.h"

#include "data/AppState.h"
#include "data/Utils.h"
#include "data/types/Company.h"

#include <cmath>

CompanySaveRequest::CompanySaveRequest(const Company& record)
    : itemId(QString::number(record.id()))
    , nazev(record.name())
    , ulice(record.street())
    , mesto(record.city())
    , psc(record.psc())
    , ico(record.ico())
    , telefon(record.phone())
    , email(record.email())
    , www(record.url())
    , popis(record.info())
    , nabidkaText(record.offerText())
    , gpsLat(coordinateText(record.gps().x()))
    , gpsLon(coordinateText(record.gps().y()))
    , facebook(record.facebook())
    , instagram(record.instagram())
    , twitter(record.twitter())
    , prace(record.jobs() ? QStringLiteral("1") : QStringLiteral("0"))
    , state(record.show() ? QStringLiteral("visible") : QStringLiteral("invisible"))
{
}

QString CompanySaveRequest::coordinateText(double value)
{
    // NaN stands for a missing coordinate and must not reach the query as a number.
    return std::isnan(value) ? QString() : ServiceRequest::numberText(value);
}

// Leaves the fields as they are, so it can be called again for another variant. The login token is
// read here and not in the constructor, so it is the one current at the time of the build.
ServiceRequest CompanySaveRequest::build(Variant variant) const
{
    // The profile picture variant shares the plain path and differs only by its `first` key.
    const QString& path = variant == Variant::WithVisibility ? VISIBILITY_PATH
                          : variant == Variant::Offer        ? OFFER_PATH
                                                             : PLAIN_PATH;
    ServiceRequest request = ServiceRequest::query(path);
    request.add("itemId", itemId)
        .add("nazev", nazev)
        .add("ulice", ulice)
        .add("mesto", mesto)
        .add("psc", psc)
        .add("ico", ico)
        .add("telefon", data::Utils::unicodePlus(telefon))
        .add("email", email)
        .add("www", www)
        .add("popis", popis)
        .add("nabidka-text", nabidkaText)
        .add("gps_lat", gpsLat)
        .add("gps_lon", gpsLon)
        .add("facebook", facebook)
        .add("instagram", instagram);
    if (variant == Variant::WithVisibility)
        request.add("prace", prace);
    request.add("twitter", twitter);
    switch (variant) {
    case Variant::WithVisibility:
        request.add("state", state);
        break;
    case Variant::ProfilePicture:
        request.add("first", "1");
        break;
    case Variant::Offer:
        request.add("second", "1").add("date", "1");
        break;
    case Variant::Plain:
        break;
    }
    // The service saves only for the owner of the company.
    return request.add("token", AppState::loginToken());
}
