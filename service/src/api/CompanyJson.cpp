#include "api/CompanyJson.h"

#include "http/JsonWriter.h"
#include "http/PublicUrl.h"

#include <cmath>

namespace {

double rounded(double value, double scale)
{
    return std::round(value * scale) / scale;
}

// Appends `,"key":` (without the comma for the first key).
void key(const char* name, std::string& out)
{
    if (out.back() != '{')
        out += ',';
    out += '"';
    out += name;
    out += "\":";
}

void text(const char* name, std::string_view value, std::string& out)
{
    key(name, out);
    JsonWriter::string(value, out);
}

void dateOrNull(const char* name, std::string_view date, std::string& out)
{
    key(name, out);
    if (date.empty())
        out += "null";
    else
        JsonWriter::string(date, out);
}

} // namespace

template <typename Text>
void CompanyJson::write(const CompanyFields<Text>& c, std::optional<double> distanceKm,
                        const std::string& baseUrl, std::string& out)
{
    out += '{';
    key("id", out);
    JsonWriter::number(c.id, out);
    text("ico", c.ico, out);
    text("nazev", c.nazev, out);
    text("kategorie", c.kategorie, out);
    key("id_kategorie", out);
    JsonWriter::number(c.categoryId, out);
    text("telefon", c.telefon, out);
    text("email", c.email, out);
    text("www", c.www, out);
    text("nabidkaText", c.nabidkaText, out);
    text("nabidkaUrl", PublicUrl::absolute(c.nabidkaUrl, baseUrl), out);
    text("info", c.info, out);
    text("url_img", PublicUrl::absolute(c.urlImg, baseUrl), out);
    // 0 is the app's "no position yet": it then asks for the position fix-up.
    key("gps_lat", out);
    JsonWriter::number(c.lat.value_or(0), out);
    key("gps_lon", out);
    JsonWriter::number(c.lon.value_or(0), out);
    text("ulice", c.ulice, out);
    text("mesto", c.mesto, out);
    text("psc", c.psc, out);
    text("prace", c.prace ? "1" : "0", out);
    text("stav", c.visible ? "visible" : "invisible", out);
    if (distanceKm) {
        key("distance", out);
        JsonWriter::number(rounded(*distanceKm, 1000), out);
    }
    dateOrNull("premiumEndDate", c.premiumEndDate, out);
    dateOrNull("offerDate", c.offerDate, out);
    key("hodnoceni", out);
    JsonWriter::number(rounded(c.hodnoceni, 100), out);
    text("twitter", c.twitter, out);
    text("facebook", c.facebook, out);
    text("insta", c.insta, out);
    // Added after the keys the app was built for, so a reader of those keys sees them unchanged.
    key("pocetHodnoceni", out);
    JsonWriter::number(c.ratingsCount, out);
    out += '}';
}

template void CompanyJson::write(const Company&, std::optional<double>, const std::string&, std::string&);
template void CompanyJson::write(const CompanyView&, std::optional<double>, const std::string&, std::string&);
