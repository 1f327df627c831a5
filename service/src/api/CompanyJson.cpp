#include "api/CompanyJson.h"

#include "http/PublicUrl.h"

#include <cmath>

namespace {

double rounded(double value, double scale)
{
    return std::round(value * scale) / scale;
}

boost::json::value dateOrNull(const std::string& date)
{
    if (date.empty())
        return nullptr;
    return boost::json::value(date);
}

} // namespace

boost::json::object CompanyJson::write(const Company& c, std::optional<double> distanceKm,
                                       const std::string& baseUrl)
{
    boost::json::object o;
    o["id"] = c.id;
    o["ico"] = c.ico;
    o["nazev"] = c.nazev;
    o["kategorie"] = c.kategorie;
    o["id_kategorie"] = c.categoryId;
    o["telefon"] = c.telefon;
    o["email"] = c.email;
    o["www"] = c.www;
    o["nabidkaText"] = c.nabidkaText;
    o["nabidkaUrl"] = PublicUrl::absolute(c.nabidkaUrl, baseUrl);
    o["info"] = c.info;
    o["url_img"] = PublicUrl::absolute(c.urlImg, baseUrl);
    // 0 is the app's "no position yet": it then asks for the position fix-up.
    o["gps_lat"] = c.lat.value_or(0);
    o["gps_lon"] = c.lon.value_or(0);
    o["ulice"] = c.ulice;
    o["mesto"] = c.mesto;
    o["psc"] = c.psc;
    o["prace"] = c.prace ? "1" : "0";
    o["stav"] = c.visible ? "visible" : "invisible";
    if (distanceKm)
        o["distance"] = rounded(*distanceKm, 1000);
    o["premiumEndDate"] = dateOrNull(c.premiumEndDate);
    o["offerDate"] = dateOrNull(c.offerDate);
    o["hodnoceni"] = rounded(c.hodnoceni, 100);
    o["twitter"] = c.twitter;
    o["facebook"] = c.facebook;
    o["insta"] = c.insta;
    return o;
}
