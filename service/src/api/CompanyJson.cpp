#include "api/CompanyJson.h"

#include "geo/GeoMath.h"
#include "http/JsonWriter.h"
#include "http/PublicUrl.h"

#include <cmath>
#include <cstring>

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

// Appends what `write` appends with its length in front (LEB128: one byte below 128, so a reader
// copies a value without looking for its end).
template <typename Write> void lengthPrefixed(std::string& out, Write write)
{
    const std::size_t at = out.size();
    out += '\0';
    write();
    std::size_t length = out.size() - at - 1;
    char prefix[10];
    std::size_t bytes = 0;
    do {
        auto byte = static_cast<unsigned char>(length & 0x7f);
        length >>= 7;
        if (length)
            byte |= 0x80;
        prefix[bytes++] = static_cast<char>(byte);
    } while (length);
    out.insert(at + 1, bytes - 1, '\0');
    std::memcpy(out.data() + at, prefix, bytes);
}

// The values in the order of the keys, each with its length. A picture's address is its anchor
// (PublicUrl::Anchor) and its escaped text; the category's name and the distance are not values.
template <typename Text> void renderValues(const CompanyFields<Text>& c, std::string& out)
{
    const auto text = [&out](std::string_view value) {
        lengthPrefixed(out, [&] { JsonWriter::string(value, out); });
    };
    const auto number = [&out](auto value) { lengthPrefixed(out, [&] { JsonWriter::number(value, out); }); };
    const auto url = [&out](std::string_view pathOrUrl) {
        lengthPrefixed(out, [&] {
            out += static_cast<char>(PublicUrl::anchorOf(pathOrUrl));
            JsonWriter::escaped(pathOrUrl, out);
        });
    };
    const auto constant = [&out](std::string_view value) { lengthPrefixed(out, [&] { out.append(value); }); };
    const auto date = [&](std::string_view value) {
        if (value.empty())
            constant("null");
        else
            text(value);
    };
    number(c.id);
    text(c.ico);
    text(c.nazev);
    number(c.categoryId);
    text(c.telefon);
    text(c.email);
    text(c.www);
    text(c.nabidkaText);
    url(c.nabidkaUrl);
    text(c.info);
    url(c.urlImg);
    // 0 is the app's "no position yet": it then asks for the position fix-up.
    number(c.lat.value_or(0));
    number(c.lon.value_or(0));
    text(c.ulice);
    text(c.mesto);
    text(c.psc);
    constant(c.prace ? "\"1\"" : "\"0\"");
    constant(c.visible ? "\"visible\"" : "\"invisible\"");
    date(c.premiumEndDate);
    date(c.offerDate);
    number(rounded(c.hodnoceni, 100));
    text(c.twitter);
    text(c.facebook);
    text(c.insta);
    number(c.ratingsCount);
}

// Reads rendered values one after the other; past the end, or in a cut one, what is there.
class Values {
public:
    explicit Values(std::string_view rendered)
        : m_rest(rendered)
    {
    }
    std::string_view next()
    {
        std::size_t length = 0;
        for (unsigned shift = 0; !m_rest.empty() && shift < 64; shift += 7) {
            const auto byte = static_cast<unsigned char>(m_rest.front());
            m_rest.remove_prefix(1);
            length |= std::size_t(byte & 0x7f) << shift;
            if (!(byte & 0x80))
                break;
        }
        const std::string_view value = m_rest.substr(0, std::min(length, m_rest.size()));
        m_rest.remove_prefix(value.size());
        return value;
    }

private:
    std::string_view m_rest;
};

void writeRendered(std::string_view rendered, std::string_view kategorie, std::optional<double> distanceKm,
                   std::string_view baseUrl, std::string& out)
{
    Values v(rendered);
    const auto value = [&]<std::size_t N>(const char(&key)[N]) {
        raw(key, out);
        out.append(v.next());
    };
    const auto url = [&]<std::size_t N>(const char(&key)[N]) {
        raw(key, out);
        const std::string_view anchored = v.next();
        out += '"';
        if (!anchored.empty()) {
            JsonWriter::escaped(PublicUrl::prefix(static_cast<PublicUrl::Anchor>(anchored.front()), baseUrl),
                                out);
            out.append(anchored.substr(1));
        }
        out += '"';
    };
    value("{\"id\":");
    value(",\"ico\":");
    value(",\"nazev\":");
    raw(",\"kategorie\":", out);
    JsonWriter::string(kategorie, out);
    value(",\"id_kategorie\":");
    value(",\"telefon\":");
    value(",\"email\":");
    value(",\"www\":");
    value(",\"nabidkaText\":");
    url(",\"nabidkaUrl\":");
    value(",\"info\":");
    url(",\"url_img\":");
    value(",\"gps_lat\":");
    value(",\"gps_lon\":");
    value(",\"ulice\":");
    value(",\"mesto\":");
    value(",\"psc\":");
    value(",\"prace\":");
    value(",\"stav\":");
    if (distanceKm) {
        raw(",\"distance\":", out);
        JsonWriter::number(GeoMath::reportedKm(*distanceKm), out);
    }
    value(",\"premiumEndDate\":");
    value(",\"offerDate\":");
    value(",\"hodnoceni\":");
    value(",\"twitter\":");
    value(",\"facebook\":");
    value(",\"insta\":");
    // Added after the keys the app was built for, so a reader of those keys sees them unchanged.
    value(",\"pocetHodnoceni\":");
    out += '}';
}

} // namespace

void CompanyJson::render(const CompanyView& company, std::string& out)
{
    renderValues(company, out);
}

template <typename Text>
void CompanyJson::write(const CompanyFields<Text>& c, std::optional<double> distanceKm,
                        const std::string& baseUrl, std::string& out)
{
    if (!c.rendered.empty()) {
        writeRendered(c.rendered, c.kategorie, distanceKm, baseUrl, out);
        return;
    }
    // One way of writing for both: the values rendered here, then written as kept ones are.
    thread_local std::string values;
    values.clear();
    renderValues(c, values);
    writeRendered(values, c.kategorie, distanceKm, baseUrl, out);
    // A company the operator hid reaches its owner alone (never kept rendered): the owner is told why.
    if (!c.hiddenReason.empty()) {
        out.pop_back();
        raw(",\"operatorHidden\":", out);
        JsonWriter::string(c.hiddenReason, out);
        out += '}';
    }
}

template void CompanyJson::write(const Company&, std::optional<double>, const std::string&, std::string&);
template void CompanyJson::write(const CompanyView&, std::optional<double>, const std::string&, std::string&);
