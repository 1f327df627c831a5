#include "api/CompanyJson.h"

#include "http/JsonWriter.h"
#include "http/PublicUrl.h"

#include <cmath>

namespace {

double rounded(double value, double scale)
{
    return std::round(value * scale) / scale;
}

// The keys with their punctuation are constants, appended whole: `,"ico":`.
template <std::size_t N> void raw(const char (&text)[N], std::string& out)
{
    out.append(text, N - 1);
}

template <std::size_t N> void dateOrNull(const char (&key)[N], std::string_view date, std::string& out)
{
    raw(key, out);
    if (date.empty())
        raw("null", out);
    else
        JsonWriter::string(date, out);
}

void url(std::string_view pathOrUrl, const std::string& baseUrl, std::string& out)
{
    const auto parts = PublicUrl::absoluteParts(pathOrUrl, baseUrl);
    JsonWriter::string(parts.prefix, parts.rest, out);
}

} // namespace

template <typename Text>
void CompanyJson::write(const CompanyFields<Text>& c, std::optional<double> distanceKm,
                        const std::string& baseUrl, std::string& out)
{
    raw("{\"id\":", out);
    JsonWriter::number(c.id, out);
    raw(",\"ico\":", out);
    JsonWriter::string(c.ico, out);
    raw(",\"nazev\":", out);
    JsonWriter::string(c.nazev, out);
    raw(",\"kategorie\":", out);
    JsonWriter::string(c.kategorie, out);
    raw(",\"id_kategorie\":", out);
    JsonWriter::number(c.categoryId, out);
    raw(",\"telefon\":", out);
    JsonWriter::string(c.telefon, out);
    raw(",\"email\":", out);
    JsonWriter::string(c.email, out);
    raw(",\"www\":", out);
    JsonWriter::string(c.www, out);
    raw(",\"nabidkaText\":", out);
    JsonWriter::string(c.nabidkaText, out);
    raw(",\"nabidkaUrl\":", out);
    url(c.nabidkaUrl, baseUrl, out);
    raw(",\"info\":", out);
    JsonWriter::string(c.info, out);
    raw(",\"url_img\":", out);
    url(c.urlImg, baseUrl, out);
    // 0 is the app's "no position yet": it then asks for the position fix-up.
    raw(",\"gps_lat\":", out);
    JsonWriter::number(c.lat.value_or(0), out);
    raw(",\"gps_lon\":", out);
    JsonWriter::number(c.lon.value_or(0), out);
    raw(",\"ulice\":", out);
    JsonWriter::string(c.ulice, out);
    raw(",\"mesto\":", out);
    JsonWriter::string(c.mesto, out);
    raw(",\"psc\":", out);
    JsonWriter::string(c.psc, out);
    if (c.prace)
        raw(",\"prace\":\"1\"", out);
    else
        raw(",\"prace\":\"0\"", out);
    if (c.visible)
        raw(",\"stav\":\"visible\"", out);
    else
        raw(",\"stav\":\"invisible\"", out);
    if (distanceKm) {
        raw(",\"distance\":", out);
        JsonWriter::number(rounded(*distanceKm, 1000), out);
    }
    dateOrNull(",\"premiumEndDate\":", c.premiumEndDate, out);
    dateOrNull(",\"offerDate\":", c.offerDate, out);
    raw(",\"hodnoceni\":", out);
    JsonWriter::number(rounded(c.hodnoceni, 100), out);
    raw(",\"twitter\":", out);
    JsonWriter::string(c.twitter, out);
    raw(",\"facebook\":", out);
    JsonWriter::string(c.facebook, out);
    raw(",\"insta\":", out);
    JsonWriter::string(c.insta, out);
    // Added after the keys the app was built for, so a reader of those keys sees them unchanged.
    raw(",\"pocetHodnoceni\":", out);
    JsonWriter::number(c.ratingsCount, out);
    out += '}';
}

template void CompanyJson::write(const Company&, std::optional<double>, const std::string&, std::string&);
template void CompanyJson::write(const CompanyView&, std::optional<double>, const std::string&, std::string&);
