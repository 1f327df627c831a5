/*
 * Parses tab-separated lines of name, latitude and longitude into a list of towns, with an index
 * from folded name to list position. parse and find build their keys with the same function, so
 * the stored and the typed form of a name meet; a change to it affects both sides.
 */
#include "geo/Gazetteer.h"

#include "geo/TextFolding.h"

#include <charconv>

extern const std::string_view kTownsTsv;

namespace {

std::string key(std::string_view name)
{
    std::string folded = TextFolding::fold(name);
    // Districts: "praha 5", "praha-zapad" and "brno-sever" are found as the town itself.
    while (!folded.empty() && (folded.back() == ' ' || (folded.back() >= '0' && folded.back() <= '9')))
        folded.pop_back();
    while (!folded.empty() && folded.front() == ' ')
        folded.erase(folded.begin());
    return folded;
}

std::optional<double> number(std::string_view text)
{
    // The whole field must be a number: "14.4x" gives nothing, and so does a field with a trailing
    // carriage return. from_chars ignores the locale, so the decimal point is always a dot.
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace

const Gazetteer& Gazetteer::builtIn()
{
    // Parsed once, on the first call; later calls return the same object.
    static const Gazetteer towns = parse(kTownsTsv);
    return towns;
}

Gazetteer Gazetteer::parse(std::string_view tsv)
{
    Gazetteer g;
    std::size_t start = 0;
    while (start < tsv.size()) {
        std::size_t end = tsv.find('\n', start);
        if (end == std::string_view::npos)
            end = tsv.size();
        const std::string_view line = tsv.substr(start, end - start);
        // After a last line without a newline this passes the end of the text, which ends the
        // loop.
        start = end + 1;
        if (line.empty() || line.front() == '#')
            continue;
        const std::size_t a = line.find('\t');
        const std::size_t b = a == std::string_view::npos ? a : line.find('\t', a + 1);
        if (b == std::string_view::npos)
            continue;
        const auto lat = number(line.substr(a + 1, b - a - 1));
        const auto lon = number(line.substr(b + 1));
        if (!lat || !lon)
            continue;
        g.m_towns.push_back({std::string(line.substr(0, a)), *lat, *lon});
        // The index holds positions, since pointers would break when the vector grows. emplace
        // keeps the first of two towns with the same key; the later one is only in the list.
        g.m_byName.emplace(key(g.m_towns.back().name), g.m_towns.size() - 1);
    }
    return g;
}

std::optional<Gazetteer::Town> Gazetteer::find(std::string_view town) const
{
    std::string k = key(town);
    auto it = m_byName.find(k);
    if (it == m_byName.end()) {
        // "Brno-sever", "Praha-Zbraslav": the part before the dash.
        const std::size_t dash = k.find('-');
        // The part before the dash goes through key again to lose its own number: "brno 2-sever"
        // is cut to "brno 2", then to "brno".
        if (dash != std::string::npos)
            it = m_byName.find(key(k.substr(0, dash)));
    }
    if (it == m_byName.end())
        return std::nullopt;
    return m_towns[it->second];
}
