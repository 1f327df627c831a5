/*
 * Makes up the categories, users and companies of a Czech demo catalogue. The constructor sorts
 * the gazetteer's towns into lists; next() then builds one company per call: it picks a place,
 * scatters a position around it, derives the address from that and draws the remaining fields from
 * the word tables. The draws share one generator with a fixed seed, so adding, removing or moving
 * a draw changes the companies made after it. Ids tie the parts together: a category id comes from
 * the position in kKinds, and the owner and rater ids written by next() are those handed out by
 * users().
 */
#include "demo/DemoCatalogue.h"

#include "auth/Md5.h"
#include "auth/PasswordHasher.h"
#include "auth/Tokens.h"
#include "geo/Gazetteer.h"
#include "geo/GeoMath.h"
#include "geo/TextFolding.h"

#include <array>
#include <cmath>
#include <string_view>
#include <vector>
#include <limits>
#include <numbers>
#include <ctime>

namespace {

// The position of an entry in the table below is data too: it gives the category id and the number
// in the picture file names. Inserting or reordering entries renumbers both, and it changes which
// kind a draw lands on.
struct Kind {
    const char* category;
    // Starts the company's name, before an entry of kNames.
    const char* prefix;
    std::array<const char*, 3> offers;
    const char* info;
    const char* opens;
    const char* closes;
    // Whether the kind opens on day 5 of the week. The hours of that day are then 09:00 to 13:00,
    // not opens and closes; day 6 is closed for each kind.
    bool weekend;
};

// Category id = index + 1.
constexpr std::array<Kind, 16> kKinds = {{
    {"Restaurace",
     "Restaurace",
     {"Polední menu od 129 Kč každý všední den", "Svatomartinská husa s knedlíkem a zelím",
      "Ke každému obědu polévka zdarma"},
     "Česká kuchyně, polední menu a zahrádka pro 40 hostů.",
     "11:00",
     "22:00",
     true},
    {"Kavárna",
     "Kavárna",
     {"Druhé cappuccino za polovic", "Domácí dorty, každý den jiný", "Snídaně do 11:00 s kávou za 149 Kč"},
     "Výběrová káva, domácí zákusky a klidné místo na práci.",
     "08:00",
     "19:00",
     true},
    {"Pekárna",
     "Pekárna",
     {"Čerstvý kváskový chléb každé ráno", "Koláče z vlastní výroby 3 + 1 zdarma", "Rohlíky z pece od 6:00"},
     "Tradiční pekárna, chléb z kvasu a sladké pečivo.",
     "06:00",
     "17:00",
     true},
    {"Kadeřnictví",
     "Kadeřnictví",
     {"Dámský střih s foukanou za 450 Kč", "Melír a barvení se slevou 15 %", "Pánský střih bez objednání"},
     "Dámské i pánské kadeřnictví, objednávky i na počkání.",
     "09:00",
     "18:00",
     false},
    {"Autoservis",
     "Autoservis",
     {"Přezutí pneumatik za 590 Kč", "Kontrola před STK zdarma", "Výměna oleje do hodiny"},
     "Opravy všech značek, pneuservis a příprava na STK.",
     "07:30",
     "17:00",
     false},
    {"Květinářství",
     "Květinářství",
     {"Kytice k svátku od 250 Kč", "Svatební vazba na objednávku", "Pokojové rostliny se slevou 20 %"},
     "Řezané květiny, vazba kytic a rozvoz po městě.",
     "08:00",
     "18:00",
     true},
    {"Potraviny",
     "Potraviny",
     {"Čerstvé ovoce a zelenina od místních pěstitelů", "Týdenní akce na mléčné výrobky",
      "Rozvoz nákupu nad 500 Kč zdarma"},
     "Smíšené zboží, pečivo, uzeniny a drogerie.",
     "06:30",
     "20:00",
     true},
    {"Řeznictví",
     "Řeznictví",
     {"Domácí klobásy z vlastní udírny", "Vepřová krkovice za 159 Kč/kg", "Grilovací balíčky na víkend"},
     "Maso z českých chovů a uzeniny z vlastní výroby.",
     "07:00",
     "17:00",
     false},
    {"Lékárna",
     "Lékárna",
     {"Vitamíny na podzim se slevou", "Měření tlaku zdarma", "Poradna pro maminky každé úterý"},
     "Léky na předpis i bez předpisu, zdravotnické potřeby.",
     "08:00",
     "18:00",
     false},
    {"Fitness",
     "Fitness",
     {"První vstup zdarma", "Permanentka na 3 měsíce za cenu 2", "Nové lekce jógy každé pondělí"},
     "Posilovna, skupinové lekce a osobní trenéři.",
     "06:00",
     "22:00",
     true},
    {"Knihkupectví",
     "Knihkupectví",
     {"Novinky podzimu se slevou 10 %", "Autorské čtení ve čtvrtek v 18:00", "Dětské knihy 2 + 1 zdarma"},
     "Beletrie, dětské knihy, mapy a průvodce.",
     "09:00",
     "18:00",
     false},
    {"Pivnice",
     "Pivnice",
     {"Nefiltrovaný ležák z místního pivovaru", "Tankové pivo a domácí utopenci",
      "Páteční živá hudba od 19:00"},
     "Točené pivo, studená kuchyně a sportovní přenosy.",
     "15:00",
     "23:00",
     true},
    {"Cukrárna",
     "Cukrárna",
     {"Větrníky a věnečky podle babičky", "Dorty na objednávku do druhého dne", "Zmrzlina z čerstvého ovoce"},
     "Tradiční zákusky, dorty na objednávku a zmrzlina.",
     "09:00",
     "18:00",
     true},
    {"Elektro",
     "Elektro",
     {"Výprodej LED žárovek", "Servis a opravy spotřebičů", "Rychlovarné konvice se slevou 25 %"},
     "Spotřebiče, osvětlení a elektroinstalační materiál.",
     "08:30",
     "17:30",
     false},
    {"Železářství",
     "Železářství",
     {"Nářadí pro kutily se slevou", "Řezání klíčů na počkání", "Zahradní technika za jarní ceny"},
     "Nářadí, spojovací materiál, barvy a zahradní potřeby.",
     "07:30",
     "17:00",
     false},
    {"Krejčovství",
     "Krejčovství",
     {"Zkrácení kalhot do druhého dne", "Šití na míru", "Výměna zipů na počkání"},
     "Úpravy a opravy oděvů, šití na míru.",
     "09:00",
     "17:00",
     false},
}};

// Shared by all kinds: 16 prefixes with 24 names give 384 different combinations, fewer than the
// 600 or more companies that a large demo proper needs, which is why uniqueName() has a fallback.
constexpr std::array<const char*, 24> kNames = {
    "U Zlatého lva",  "Na Rohu",    "U Tří růží", "Pod Lípou", "Novák",         "Dvořák a syn",
    "U Kašny",        "Na Náměstí", "Svoboda",    "U Nádraží", "Horák",         "Pohoda",
    "U Modré hvězdy", "Na Výsluní", "Procházka",  "U Lípy",    "Zlatý klas",    "Krásná",
    "U Mostu",        "Veselý",     "Na Kopečku", "Kučera",    "U Staré pošty", "Šťastný"};
// Streets of the towns the demo proper stands in; every other place gets the streets a Czech village has.
struct TownStreets {
    // Compared byte for byte with the town name of a Place, so the spelling must match the
    // gazetteer's, accents included.
    std::string_view town;
    std::vector<std::string_view> streets;
};
const std::vector<TownStreets>& townStreets()
{
    // Built once, on the first call, and kept until the program ends. The views point at string
    // literals, so references into this table stay valid for callers.
    static const std::vector<TownStreets> streets = {
        {"Praha",
         {"Vinohradská", "Korunní", "Slezská", "Francouzská", "Italská", "Mánesova", "Londýnská", "Žitná",
          "Ječná", "Vodičkova", "Spálená", "Národní", "Karlova", "Celetná", "Dlouhá", "Revoluční", "Sokolovská",
          "Křižíkova", "Koněvova", "Seifertova", "Táboritská", "Milady Horákové", "Dejvická", "Bělohorská",
          "Plzeňská", "Štefánikova", "Budějovická", "Vršovická", "Moskevská", "Bubenská", "Komunardů",
          "Argentinská"}},
        {"Kolín",
         {"Karlovo náměstí", "Pražská", "Politických vězňů", "Kutnohorská", "Rorejcova", "Kmochova", "Zámecká",
          "Husova", "Sokolská", "Jaselská", "Legerova", "Štítarská"}},
        {"Kutná Hora",
         {"Palackého náměstí", "Vladislavova", "Husova", "Václavské náměstí", "Barborská", "Komenského náměstí",
          "Kollárova", "Jakubská", "Tylova", "Masarykova", "Česká", "Šultysova"}},
        {"Poděbrady",
         {"Jiřího náměstí", "Palackého", "Na Valech", "Husova", "Riegrova", "Nádražní", "Na Dláždění", "Tyršova",
          "Jiráskova"}},
        {"Nymburk",
         {"náměstí Přemyslovců", "Palackého třída", "Tyršova", "Boleslavská třída", "Kostelní", "Soudní",
          "Pražská"}},
        {"Český Brod",
         {"Husovo náměstí", "náměstí Arnošta z Pardubic", "Palackého", "Suvorovova", "Jungmannova",
          "Žitomířská", "Tyršova", "Kollárova", "Kutnohorská"}},
        {"Kouřim", {"Mírové náměstí", "Kolínská", "Pražská", "Komenského", "Jana Kouly", "Smetanova"}},
        {"Kostelec nad Černými lesy", {"náměstí Smiřických", "Kutnohorská", "Pražská", "Komenského", "Tyršova"}},
        {"Pečky", {"Komenského", "Masarykova", "Palackého", "Tyršova", "Husova", "Nádražní"}},
        {"Úvaly", {"Husovo náměstí", "Pražská", "Riegrova", "Jiráskova", "Smetanova", "Palackého", "Nádražní"}},
        {"",
         {"Návesní", "Hlavní", "K Nádraží", "Školní", "Polní", "Zahradní", "Na Návsi", "Lipová", "Ke Hřišti",
          "U Rybníka", "Luční", "Krátká", "Okružní", "Na Výsluní", "Pod Lesem", "Nádražní"}},
    };
    return streets;
}

// Gives the streets of a listed town, or the village streets for a town not in the table. The
// reference points into the static table and does not depend on the argument's lifetime.
const std::vector<std::string_view>& streetsOf(std::string_view town)
{
    const auto& all = townStreets();
    for (const TownStreets& entry : all)
        if (entry.town == town)
            return entry.streets;
    // The fallback is found by position, so the village entry has to stay the last one in the
    // table.
    return all.back().streets;
}

constexpr std::array<const char*, 6> kNews = {"Tento týden máme otevřeno i v sobotu do 20:00.",
                                              "Nová sezónní nabídka je tady, přijďte ochutnat!",
                                              "Hledáme nového kolegu do týmu, ozvěte se nám.",
                                              "O státním svátku bude zavřeno.",
                                              "Děkujeme za vaše hodnocení, vážíme si ho.",
                                              "Akce pro sledující: ukažte tuto zprávu a získáte slevu 10 %."};

constexpr std::size_t kRaters = 60;
// Raters get the ids 1000 to 1059, clear of the owners' 1 to 3. users() creates them and next()
// draws from the same range, so both must use these two constants.
constexpr std::int64_t kFirstRaterId = 1000;
// The order gives the user ids 1, 2 and 3, and users() pairs each address with the name at the
// same index. next() gives companies to the ids 1 and 2 only.
constexpr std::array<const char*, 3> kOwnerEmails = {"majitel@velmora.test", "kavarna@velmora.test",
                                                     "novy.majitel@velmora.test"};

// Keeps only a-z and 0-9 of the folded text, so that the result fits in a host name. Spaces,
// punctuation and whatever folding leaves outside those ranges are dropped, not replaced.
std::string slug(const std::string& text)
{
    std::string out;
    for (const char c : TextFolding::fold(text))
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            out += c;
    return out;
}

// Local time, in a fixed-width form whose text order is also its time order. The 19 characters fit
// the buffer with room to spare.
std::string dateText(std::time_t t)
{
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

} // namespace

DemoCatalogue::DemoCatalogue(std::size_t companies)
    : m_total(companies)
    , m_random(20260101)
{
    const Gazetteer& gazetteer = Gazetteer::builtIn();
    for (const auto& town : gazetteer.towns()) {
        // A name that several towns share would send the company to another of them when its position
        // is looked up from the address: such towns get no companies.
        const auto found = gazetteer.find(town.name);
        if (!found || found->lat != town.lat || found->lon != town.lon)
            continue;
        // Distance from the app's default position, which decides whether a town belongs to the
        // nearby list.
        const double km = GeoMath::distanceKm(50, 15, town.lat, town.lon);
        // A made-up postcode, computed from the position and not drawn, so a town keeps the same
        // one for all its companies. The remainder is below 79999, so the sum always has five
        // digits for the split below. For 50, 15: 395950 + 1570935 = 1966885, remainder 46909,
        // giving 56909 and so "569 09".
        const std::string psc = std::to_string(
            10000 + static_cast<int>(std::fmod(std::abs(town.lat * 7919 + town.lon * 104729), 79999)));
        const Place p{town.lat, town.lon, 1.5, town.name, psc.substr(0, 3) + " " + psc.substr(3)};
        if (town.name == "Praha")
            m_prague.push_back({town.lat, town.lon, 9, town.name, "110 00"});
        else if (km < 25)
            m_near.push_back(p);
        // Praha is in this list as well, with the ordinary 1.5 km spread, besides its own wide
        // entry in m_prague.
        m_country.push_back(p);
    }
    // Right at the default position too, so the smallest square finds companies.
    m_nearTowns = m_near.size();
    m_near.push_back({50.0, 15.0, 2.5, "Kouřim", "281 61"});
}

double DemoCatalogue::uniform(double a, double b)
{
    return std::uniform_real_distribution<double>(a, b)(m_random);
}

// An index from 0 to n - 1, each equally likely. n must be at least 1, because n - 1 would wrap
// round for 0.
std::size_t DemoCatalogue::pick(std::size_t n)
{
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(m_random);
}

// Chooses by m_made, the number of companies made so far, so next() must call it before counting
// the new one. Even numbers go near the default position and odd ones to Prague; next() relies on
// this when it gives companies 0, 2 and 4 to one owner and 1 and 3 to the other.
const DemoCatalogue::Place& DemoCatalogue::place()
{
    // The first few hundred are the demo proper: half near the default position, half in Prague.
    if (m_made < 600 || m_total <= 1000)
        return m_made % 2 ? m_prague[0] : m_near[pick(m_near.size())];
    // Beyond the demo proper Prague gets a fixed share of 12 in 100; the others are spread evenly
    // over the towns, whatever their size.
    const double r = uniform(0, 1);
    if (r < 0.12)
        return m_prague[0];
    return m_country[pick(m_country.size())];
}

const DemoCatalogue::Place& DemoCatalogue::townAt(double lat, double lon, const Place& around) const
{
    // Prague is one place with one town; elsewhere the nearest of the places around the default position.
    if (around.town == "Praha" || m_near.empty())
        return around;
    // The towns themselves, not the extra place at the default position, which has no town centre.
    const Place* best = &around;
    // Starting from infinity lets the first town replace the initial choice. With no towns nearby
    // the loop does not run and the place passed in is the answer.
    double bestKm = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < m_nearTowns; ++i) {
        const Place& p = m_near[i];
        const double km = GeoMath::distanceKm(lat, lon, p.lat, p.lon);
        if (km < bestKm) {
            bestKm = km;
            best = &p;
        }
    }
    return *best;
}

// Inserting into m_names both tests a name and reserves it. Twelve random tries come first; then
// the town is added, as in "Kavárna Pohoda Kolín", and after that a number from 2 up. A new name
// is drawn each round, but the growing number is what guarantees an end. Only the demo proper
// comes through here; the companies after it neither check nor reserve their names.
std::string DemoCatalogue::uniqueName(const std::string& prefix, const std::string& town)
{
    for (int attempt = 0; attempt < 12; ++attempt) {
        std::string name = prefix + " " + kNames[pick(kNames.size())];
        if (m_names.insert(name).second)
            return name;
    }
    // Every combination is taken: the town tells them apart, then a number.
    std::string name = prefix + " " + kNames[pick(kNames.size())] + " " + town;
    for (int n = 2; !m_names.insert(name).second; ++n)
        name = prefix + " " + kNames[pick(kNames.size())] + " " + town + " " + std::to_string(n);
    return name;
}

std::vector<Category> DemoCatalogue::categories() const
{
    std::vector<Category> out;
    for (std::size_t i = 0; i < kKinds.size(); ++i)
        out.push_back({static_cast<std::int64_t>(i + 1), kKinds[i].category});
    return out;
}

// Passwords come from Tokens and not from m_random, so calling this before, between or after calls
// of next() leaves the companies unchanged.
std::vector<User> DemoCatalogue::users()
{
    std::vector<User> out;
    // Each call starts the list again with new passwords, so owners() matches only the users
    // returned by the latest call and is empty before the first.
    m_owners.clear();
    const std::array<std::pair<const char*, const char*>, 3> names = {
        {{"Jana", "Nováková"}, {"Petr", "Svoboda"}, {"Eva", "Dvořáková"}}};
    for (std::size_t i = 0; i < kOwnerEmails.size(); ++i) {
        // Fresh random passwords: a demo database never shares one with another.
        const std::string password = Tokens::newShortToken().substr(0, 10);
        // The plain password is kept here so that it can be shown; the user record below gets only
        // a hash, taken over the password's MD5 hex digest.
        m_owners.push_back({kOwnerEmails[i], password});
        out.push_back({static_cast<std::int64_t>(i + 1), kOwnerEmails[i], names[i].first, names[i].second, "",
                       PasswordHasher::hash(Md5::hex(password)), ""});
    }
    for (std::size_t i = 0; i < kRaters; ++i)
        out.push_back({kFirstRaterId + static_cast<std::int64_t>(i),
                       "hodnotitel" + std::to_string(i + 1) + "@velmora.test", "Hodnotitel",
                       std::to_string(i + 1), "", "", ""});
    return out;
}

// Fills one company with its hours, ratings and news. Lists are appended to and several fields are
// set only on some draws, so the caller should pass a fresh object each time; after the last
// company it is left untouched.
bool DemoCatalogue::next(CompanyImport& out)
{
    if (m_made >= m_total)
        return false;
    // The zero-based number of this company, saved before m_made moves on. The tests below need
    // it: company 599 is still demo proper, though m_made is 600 by then.
    const std::size_t n = m_made;
    const Place& where = place();
    ++m_made;
    const std::size_t kindIndex = pick(kKinds.size());
    const Kind& kind = kKinds[kindIndex];
    Company& c = out.company;
    c.categoryId = static_cast<std::int64_t>(kindIndex + 1);
    c.kategorie = kind.category;
    // Eight digits, from 10000000 to 99999998. Repeats are not checked.
    c.ico = std::to_string(10000000 + pick(89999999));
    // The square root spreads companies evenly over the circle's area; without it they would crowd
    // the centre. A draw of 0.25 gives half the radius, and the inner half of a circle is indeed a
    // quarter of its area.
    const double distance = where.spreadKm * std::sqrt(uniform(0, 1));
    const double angle = uniform(0, 2 * std::numbers::pi);
    c.lat = where.lat + GeoMath::latitudeSpan(distance * std::sin(angle));
    // The latitude is needed because a degree of longitude covers fewer kilometres the farther it
    // is from the equator.
    c.lon = where.lon + GeoMath::longitudeSpan(distance * std::cos(angle), where.lat);
    // Must stay the same condition as in place(), or addresses and names would follow other rules
    // than the position.
    const bool demoProper = n < 600 || m_total <= 1000;
    // Among the demo proper the address names the town the company stands in; the large catalogues keep
    // their place's town, so seeding a million companies stays quick.
    const Place& town = demoProper ? townAt(*c.lat, *c.lon, where) : where;
    c.mesto = town.town;
    c.psc = town.psc;
    // A street of that town; squares are short, so their numbers stay low.
    const std::vector<std::string_view>& streets = streetsOf(c.mesto);
    const std::string_view street = streets[pick(streets.size())];
    const bool square = street.find("náměstí") != std::string_view::npos;
    // One draw serves both cases, so the kind of street does not shift later draws. A draw of 125
    // gives number 126 in a street, but 125 % 60 + 1 = 6 on a square.
    c.ulice = std::string(street) + " " + std::to_string(1 + pick(180) % (square ? 60 : 180));
    c.nazev = demoProper ? uniqueName(kind.prefix, c.mesto)
                         : std::string(kind.prefix) + " " + kNames[pick(kNames.size())];
    // The number makes equal names differ in most cases, not in all: companies 5 and 102 both get
    // 5.
    const std::string web = slug(c.nazev) + std::to_string(n % 97);
    c.telefon = "+420 " + std::to_string(600 + pick(200)) + " " + std::to_string(100 + pick(900)) + " " +
                std::to_string(100 + pick(900));
    c.email = "info@" + web + ".cz";
    c.www = "www." + web + ".cz";
    c.info = kind.info;
    // Pictures with the kind's sign: a cup for a café, scissors for a hairdresser.
    const std::string picture = std::to_string(kindIndex) + "-" + std::to_string(n) + ".png";
    // The picture name holds the index from 0, not the category id: company 12 of category 2 has
    // "1-12.png". The offer picture has the same name in another folder.
    c.urlImg = "/media/demo/logo/" + picture;
    const std::time_t now = std::time(nullptr);
    // Seven companies in ten have an offer, dated within the last 20 days, and eight in ten of
    // those have a picture with it.
    if (pick(10) < 7) {
        c.nabidkaText = kind.offers[pick(kind.offers.size())];
        c.offerDate = dateText(now - static_cast<std::time_t>(pick(20 * 86400)));
        if (pick(10) < 8)
            c.nabidkaUrl = "/media/demo/offer/" + picture;
    }
    c.prace = pick(5) == 0;
    // One company in forty is hidden. The owners' settings further down come later on purpose, so
    // that they override this draw.
    c.visible = pick(40) != 0;
    if (pick(3) == 0)
        c.premiumEndDate = dateText(now + static_cast<std::time_t>((5 + pick(200)) * 86400));
    if (pick(2) == 0)
        c.facebook = "https://www.facebook.com/" + web;
    if (pick(3) == 0)
        c.insta = "https://www.instagram.com/" + web;
    if (pick(5) == 0)
        c.twitter = "https://twitter.com/" + web;
    // The demo owners: the first at the default position (one company hidden), the second in Prague.
    if (n == 0 || n == 2 || n == 4)
        c.ownerId = 1;
    if (n == 4)
        c.visible = false;
    if (n == 1 || n == 3)
        c.ownerId = 2;
    // The first company gets a fixed position and a matching town, replacing what was drawn. Doing
    // this after the draws keeps the sequence the same for the companies that follow.
    if (n == 0) {
        c.lat = 50.0012;
        c.lon = 15.0021;
        c.mesto = "Kouřim";
        c.psc = "281 61";
    }

    if (pick(10) < 8)
        for (int day = 0; day < 7; ++day) {
            // Days count from 0, with 5 and 6 as the weekend. A closed day is still entered, as
            // 00:00 to 00:00, so a company has either seven entries or none.
            const bool closed = day == 6 || (day == 5 && !kind.weekend);
            out.hours.push_back(
                closed ? OpeningDay{"00:00", "00:00"}
                       : OpeningDay{day == 5 ? "09:00" : kind.opens, day == 5 ? "13:00" : kind.closes});
        }
    // None to five ratings, each from 2 to 5. The same rater can be drawn twice for one company.
    const std::size_t ratings = pick(6);
    for (std::size_t i = 0; i < ratings; ++i)
        out.ratings.emplace_back(kFirstRaterId + static_cast<std::int64_t>(pick(kRaters)),
                                 static_cast<int>(2 + pick(4)));
    // The first five companies, those of the demo owners, always have news. The draw stands first
    // so that it is made for them too; with the tests swapped it would be skipped and the sequence
    // would shift.
    if (pick(10) < 3 || n < 5) {
        const std::size_t items = 1 + pick(4);
        for (std::size_t i = 0; i < items; ++i)
            out.news.push_back({0, 0, kNews[pick(kNews.size())],
                                static_cast<std::int64_t>(now - static_cast<std::time_t>(pick(60 * 86400)))});
    }
    return true;
}
