/*
 * These tests start a service through TestService, ask it for its pages over HTTP and check the
 * status, headers and body text of the replies. Most add companies or users first, then look for
 * fragments that must or must not be in the page. The map's script is matched as text and is not
 * run, so renaming a function or respacing the JSON in the page fails a test here. Each test
 * builds its own service, which lets the first one expect its company under id 1. The test of the
 * public URL opens ServiceHost directly, because there the opening itself is under test.
 */
#include "auth/Md5.h"
#include "http/QueryParser.h"
#include "support/TestService.h"

#include <boost/json.hpp>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <unistd.h>

namespace json = boost::json;

namespace {

// PNG stores its integers with the highest byte first. Each byte goes through unsigned char, since
// a plain char may be signed and a byte from 0x80 up would then fill the higher bits with ones.
// The bytes 00 00 02 80 give 2 * 256 + 128 = 640. The caller must make sure that at + 3 lies
// inside the string.
std::uint32_t bigEndian(const std::string& bytes, std::size_t at)
{
    // The top byte is widened to 32 unsigned bits before the shift, because shifted by 24 as an
    // int it could reach the sign bit. The other bytes fit an int even after their shifts.
    return (std::uint32_t(static_cast<unsigned char>(bytes[at])) << 24) |
           (static_cast<unsigned char>(bytes[at + 1]) << 16) |
           (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
}

// Checks a PNG at fixed offsets: 8 bytes of signature, 4 of chunk length, the chunk type at 12,
// then width at 16 and height at 20. A failed ASSERT leaves this helper only, and the calling test
// goes on.
void expectPng(const HttpClient::Response& reply, std::uint32_t width, std::uint32_t height)
{
    ASSERT_EQ(reply.status, 200);
    EXPECT_EQ(reply.headers.at("Content-Type"), "image/png");
    // The signature (8) and the whole IHDR chunk (4 + 4 + 13 + 4 = 25) make 33 bytes, so past this
    // check the fixed offsets below are within the body.
    ASSERT_GT(reply.body.size(), 33u);
    EXPECT_EQ(reply.body.substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(reply.body.substr(12, 4), "IHDR");
    EXPECT_EQ(bigEndian(reply.body, 16), width);
    EXPECT_EQ(bigEndian(reply.body, 20), height);
    // The closing chunk carries no data, so the file ends with its 4 type bytes and 4 checksum
    // bytes, and the type starts 8 from the end.
    EXPECT_EQ(reply.body.substr(reply.body.size() - 8, 4), "IEND");
}

// The map page's setup: the JSON its script starts from.
json::object mapSetup(const std::string& page)
{
    // The tag must match the page character for character, the order of its attributes included.
    const std::string open = "<script id=\"setup\" type=\"application/json\">";
    const auto from = page.find(open);
    // If the opening tag was not found, this search starts at npos and finds nothing either.
    const auto to = page.find("</script>", from);
    // The empty object makes the caller's at("pins") throw, so a page without its setup fails the
    // test.
    if (from == std::string::npos || to == std::string::npos)
        return {};
    // The JSON ends at the first closing tag after the opening one. This holds only while the page
    // escapes that tag inside its data, as the test of the hostile company name requires.
    return json::parse(page.substr(from + open.size(), to - from - open.size())).as_object();
}

// The first company's name would end the script block early if it were written as it is. The
// second lies 4.5 degrees of latitude away, about 500 km, and must not appear.
TEST(Pages, MapPageShowsThePinsAroundThePositionWithLeaflet)
{
    TestService service;
    service.addCompany(TestService::company("Kavárna </script><script>alert(1)</script>", 50.001, 15.001));
    // Beyond the reach of the map's zoom-out to the nearest companies.
    service.addCompany(TestService::company("Daleko", 54.5, 15.0));
    const auto page =
        service.get("/gm/index.2.0.4.php?myLat=50&myLon=15&zoom=16&count=0&center=me&gps_lat_a=50"
                    "&gps_lat_b=0&gps_lon_a=15&gps_lon_b=0&beginWith=0&showCount=500&square=10");
    ASSERT_EQ(page.status, 200);
    EXPECT_NE(page.body.find("/static/leaflet/leaflet.js"), std::string::npos);
    EXPECT_NE(page.body.find("'/gm/detail/' + chosen.id"), std::string::npos);
    EXPECT_NE(page.body.find("\"tiles\":\"\""), std::string::npos)
        << "no tile address configured: a plain ground";
    // The first company added to a fresh service gets id 1, and the detail request below relies on
    // the same number.
    EXPECT_NE(page.body.find("\"id\":1"), std::string::npos);
    EXPECT_EQ(page.body.find("Daleko"), std::string::npos);
    // Only the tag followed by the injected script is searched for, as the page has closing script
    // tags of its own.
    EXPECT_EQ(page.body.find("</script><script>alert"), std::string::npos);
    // The company's name still arrives, escaped for the script block.
    EXPECT_NE(page.body.find("\\u003c/script\\u003e"), std::string::npos);
    EXPECT_EQ(service.get("/gm/detail/1").status, 200);
    // A coordinate that is not a number is refused rather than replaced by a default position.
    EXPECT_EQ(service.get("/gm/index.2.0.4.php?gps_lat_a=x").status, 400);
}

// Compares the catalogue's JSON with the map page for one position, so that the two cannot drift
// apart in distance or wording.
TEST(Pages, MapPageClustersItsPinsMarksTheChosenOneAndWritesTheListsDistance)
{
    TestService service;
    // 628 m north: the list cuts it to 0.62 km and shows 620 m.
    const std::int64_t id = service.addCompany(TestService::company("Pekárna", 50.0056477, 15.0));
    // Both requests share this string, so their distances are measured from the same point.
    const std::string position =
        "gps_lat_a=50&gps_lat_b=0&gps_lon_a=15&gps_lon_b=0&beginWith=0&showCount=500&square=10";
    const auto catalogue = service.getJson("/json.2.0.5.php?" + position);
    const auto& listed = catalogue.at("kovalith").as_array().at(0).as_object();
    ASSERT_EQ(listed.at("id").to_number<std::int64_t>(), id);
    // The match is exact: the catalogue must give the distance to three decimals of a kilometre. A
    // degree of latitude is about 111.2 km, so 0.0056477 degrees are 0.628 km.
    EXPECT_EQ(listed.at("distance").as_double(), 0.628);

    const auto page =
        service.get("/gm/index.2.0.4.php?myLat=50&myLon=15&zoom=16&count=0&center=me&" + position);
    ASSERT_EQ(page.status, 200);
    // The card's distance is the catalogue's, in the list's words.
    const json::object setup = mapSetup(page.body);
    const auto& pin = setup.at("pins").as_array().at(0).as_object();
    ASSERT_EQ(pin.at("id").to_number<std::int64_t>(), id);
    EXPECT_EQ(pin.at("km").as_double(), listed.at("distance").as_double());
    // The number and the text differ on purpose: 0.628 cut to two decimals is 0.62, shown as 620
    // m, where rounding would give 630 m.
    EXPECT_EQ(pin.at("distance").as_string(), "620 m");
    // The script must print the text the service prepared, not format the number itself.
    EXPECT_NE(page.body.find("text(pin.distance)"), std::string::npos);
    // Overlapping pins become a counted badge, from the clustering package beside Leaflet.
    EXPECT_NE(page.body.find("/static/leaflet/leaflet.markercluster.js"), std::string::npos);
    EXPECT_NE(page.body.find("L.markerClusterGroup("), std::string::npos);
    EXPECT_NE(page.body.find(".cluster{"), std::string::npos);
    EXPECT_NE(page.body.find("group.getChildCount()"), std::string::npos);
    for (const char* file : {"/static/leaflet/leaflet.markercluster.js", "/static/leaflet/MarkerCluster.css"})
        EXPECT_EQ(service.get(file).status, 200) << file;
    EXPECT_NE(service.get("/static/leaflet/leaflet.markercluster.js").body.find("MarkerClusterGroup"),
              std::string::npos);
    // The tapped pin is drawn larger and outlined until another pin or the map is tapped.
    EXPECT_NE(page.body.find(".pin.chosen{"), std::string::npos);
    // Both calls must be in the script: one marks the tapped pin, the other, with nulls, clears
    // the mark.
    EXPECT_NE(page.body.find("choose(pin, marker)"), std::string::npos);
    EXPECT_NE(page.body.find("choose(null, null)"), std::string::npos);
}

// Two services differ only in their tile settings, and the same address is asked of both.
TEST(Pages, MapPageOnTheDemoTilesSaysTheirStreetsAreMadeUp)
{
    const std::string address = "/gm/index.2.0.4.php?myLat=50&myLon=15&zoom=16&count=0&center=me&gps_lat_a=50"
                                "&gps_lat_b=0&gps_lon_a=15&gps_lon_b=0&beginWith=0&showCount=500&square=10";
    // The function changes the settings the service is started with. It sets no attribution, so
    // the text expected below has to come from the service itself.
    TestService demo([](Settings& s) { s.tileUrl = "/tiles/{z}/{x}/{y}.png"; });
    const auto page = demo.get(address);
    EXPECT_NE(page.body.find("\"tiles\":\"/tiles/{z}/{x}/{y}.png\""), std::string::npos);
    EXPECT_NE(page.body.find("\"attribution\":\"Ukázková mapa, smyšlené ulice · Demo map, made-up streets\""),
              std::string::npos);
    // Real tiles carry their own attribution.
    TestService real([](Settings& s) {
        s.tileUrl = "https://tiles.example/{z}/{x}/{y}.png";
        s.tileAttribution = "© OpenStreetMap contributors";
    });
    const auto realPage = real.get(address);
    EXPECT_NE(realPage.body.find("\"attribution\":\"© OpenStreetMap contributors\""), std::string::npos);
    // A configured attribution replaces the demo text and is not added to it.
    EXPECT_EQ(realPage.body.find("Demo map"), std::string::npos);
}

// The request asks for zoom 16 and a 2 km square, yet the page must widen its view until it
// reaches companies outside both.
TEST(Pages, MapPageZoomsOutToTheNearestCompaniesInAQuietArea)
{
    TestService service;
    // Eight companies 3 to 10 km away: none in the 16th zoom's view, all outside a 2 km square.
    for (int i = 0; i < 8; ++i)
        service.addCompany(TestService::company("Firma " + std::to_string(i), 50.0 + 0.03 + 0.01 * i, 15.0));
    const auto page = service.get("/gm/index.2.0.4.php?myLat=50&myLon=15&zoom=16&count=0&center=me"
                                  "&gps_lat_a=50&gps_lat_b=0&gps_lon_a=15&gps_lon_b=0&beginWith=0"
                                  "&showCount=500&square=2");
    ASSERT_EQ(page.status, 200);
    // The last company added is the farthest, at latitude 50.10, so finding it shows that the view
    // reached past the nearer seven.
    EXPECT_NE(page.body.find("Firma 7"), std::string::npos);
    std::smatch zoom;
    // The match keeps iterators into page.body, so the page must stay alive and unchanged while
    // zoom is read.
    ASSERT_TRUE(std::regex_search(page.body, zoom, std::regex("\"zoom\":([0-9]+)")));
    // A smaller number shows more ground, so anything below the requested 16 means the map zoomed
    // out.
    EXPECT_LT(std::stoi(zoom[1]), 16);
}

// With pins=favs the listed ids choose the companies, instead of the square around the position.
// Four companies cover the cases: near and followed, near but not followed, far and followed,
// followed but hidden.
TEST(Pages, MapPageOfTheFollowedCompaniesShowsThemWhereverTheyLie)
{
    TestService service;
    const std::int64_t near = service.addCompany(TestService::company("Blízko", 50.001, 15.001));
    service.addCompany(TestService::company("Nesledovaná", 50.002, 15.002));
    const std::int64_t far = service.addCompany(TestService::company("Daleko", 54.5, 15.0));
    Company hidden = TestService::company("Skrytá", 50.003, 15.003);
    hidden.visible = false;
    const std::int64_t hiddenId = service.addCompany(hidden);
    const std::string page = "/gm/index.2.0.4.php?myLat=50&myLon=15&zoom=16&count=0&center=me&gps_lat_a=50"
                             "&gps_lat_b=0&gps_lon_a=15&gps_lon_b=0&beginWith=0&showCount=500&square=10";

    // The far company is named first, so the nearest-first order found below cannot come from the
    // order of the request.
    const auto followed =
        service.get(page + "&pins=favs&favs[]=" + std::to_string(far) + "&favs[]=" + std::to_string(near) +
                    "&favs[]=" + std::to_string(hiddenId));
    ASSERT_EQ(followed.status, 200);
    const auto nearAt = followed.body.find("Blízko");
    const auto farAt = followed.body.find("Daleko");
    ASSERT_NE(nearAt, std::string::npos);
    ASSERT_NE(farAt, std::string::npos) << "a followed company beyond the square";
    // The order is read from where the names stand in the page text, so neither name may appear
    // earlier for another reason.
    EXPECT_LT(nearAt, farAt) << "nearest first";
    EXPECT_EQ(followed.body.find("Nesledovaná"), std::string::npos);
    // Being followed does not bring back a company that is not visible, even when its id is sent.
    EXPECT_EQ(followed.body.find("Skrytá"), std::string::npos);

    // Nothing followed: the user's dot alone.
    const auto none = service.get(page + "&pins=favs");
    ASSERT_EQ(none.status, 200);
    EXPECT_NE(none.body.find("\"pins\":[]"), std::string::npos);
    EXPECT_EQ(none.body.find("Blízko"), std::string::npos);

    // An unknown value of pins, or an id that is not a number, is refused instead of falling back
    // to the usual pins.
    EXPECT_EQ(service.get(page + "&pins=all").status, 400);
    EXPECT_EQ(service.get(page + "&pins=favs&favs[]=x").status, 400);
}

// The address carries a single q parameter with both coordinates. The pairs tried first include a
// negative one, so signs have to be accepted too.
TEST(Pages, MapSiteShowsThePlaceOfTheDetailsMapPin)
{
    TestService service;
    service.addCompany(TestService::company("Pekárna U Mostu", 50.0012, 15.0021));
    // As the app writes it: latitude, a space, longitude; the space may come as "+" or "%20".
    for (const char* q : {"50.0012%2015.0021", "50.0012+15.0021", "-0.5%20-0.25"}) {
        const auto page = service.get(std::string("/maps?q=") + q);
        ASSERT_EQ(page.status, 200) << q;
        EXPECT_NE(page.body.find("\"place\":true"), std::string::npos) << q;
    }
    const auto near = service.get("/maps?q=50.0012%2015.0021");
    // The company stands exactly at the place asked for, so its pin must be on the page.
    EXPECT_NE(near.body.find("Pekárna U Mostu"), std::string::npos);
    // Centred on the place, closer in than the app's own map.
    EXPECT_NE(near.body.find("\"lat\":50.0012,\"lon\":15.0021,\"zoom\":17"), std::string::npos);
    // Refused are a missing q, an empty one, a word, a latitude of 95 where 90 is the limit, and a
    // latitude without its longitude.
    for (const char* bad : {"", "?q=", "?q=abc", "?q=95%2015", "?q=50.0012"})
        EXPECT_EQ(service.get(std::string("/maps") + bad).status, 400) << bad;
}

// Only files of the Leaflet package may be reached under this path. Both attempts to climb out of
// the folder must end in 404.
TEST(Pages, LeafletComesFromItsPackageAndNothingElseFromDisk)
{
    TestService service;
    const auto js = service.get("/static/leaflet/leaflet.js");
    ASSERT_EQ(js.status, 200);
    EXPECT_NE(js.body.find("Leaflet"), std::string::npos);
    EXPECT_EQ(service.get("/static/leaflet/../../../../etc/passwd").status, 404);
    // The same climb with its dots percent-encoded: a check made only on the raw path would miss
    // it.
    EXPECT_EQ(service.get("/static/leaflet/%2e%2e/leaflet.js").status, 404);
}

// Covers the drawn pictures: their format and size, what makes two of them differ, and the
// refusals. A bad picture name gives 404, bad map parameters give 400.
TEST(Pages, StaticMapAndDemoPicturesAreRealPngs)
{
    TestService service;
    expectPng(service.get("/maps/api/staticmap?center=50.0606153,14.4564978&key=K&zoom=18&size=640x355"), 640,
              355);
    expectPng(service.get("/media/demo/logo/12.png"), 160, 160);
    expectPng(service.get("/media/demo/offer/12.png"), 480, 270);
    // With the kind of business: its sign.
    expectPng(service.get("/media/demo/logo/1-12.png"), 160, 160);
    expectPng(service.get("/media/demo/offer/15-12.png"), 480, 270);
    // Both names end in 12 and differ only in the kind before the dash, so the kind must change
    // the drawing.
    EXPECT_NE(service.get("/media/demo/logo/1-12.png").body, service.get("/media/demo/logo/3-12.png").body);
    // Round logos: their corners are see-through, so no white square shows on a tinted row.
    EXPECT_NE(service.get("/media/demo/logo/1-12.png").body.find("tRNS"), std::string::npos);
    // tRNS is the PNG chunk that holds transparency. An offer picture fills its whole rectangle
    // and has none.
    EXPECT_EQ(service.get("/media/demo/offer/1-12.png").body.find("tRNS"), std::string::npos);
    // Kind 15 was accepted above and 16 is not. A number with a leading minus and a letter as the
    // kind are refused too.
    for (const char* bad :
         {"/media/demo/logo/16-1.png", "/media/demo/logo/-1.png", "/media/demo/logo/a-1.png"})
        EXPECT_EQ(service.get(bad).status, 404) << bad;
    // Two centres at the same zoom and size must give different pictures, which shows that the
    // centre is not ignored.
    EXPECT_NE(service.get("/maps/api/staticmap?center=50,14&zoom=18&size=640x355").body,
              service.get("/maps/api/staticmap?center=49.2,16.6&zoom=18&size=640x355").body);
    // One coordinate alone, a side of 9999 and a side of 0 are refused. So is "nan", which number
    // parsers may accept although it is no position and compares false with every limit.
    for (const char* bad :
         {"/maps/api/staticmap?center=50&size=640x355", "/maps/api/staticmap?center=50,14&size=9999x1",
          "/maps/api/staticmap?center=nan,14&size=640x355", "/maps/api/staticmap?center=50,14&size=0x5"})
        EXPECT_EQ(service.get(bad).status, 400) << bad;
    EXPECT_EQ(service.get("/media/demo/logo/x.png").status, 404);
}

TEST(Pages, TermsAreAPdf)
{
    TestService service;
    const auto pdf = service.get("/Velmora_VOP.pdf");
    ASSERT_EQ(pdf.status, 200);
    EXPECT_EQ(pdf.headers.at("Content-Type"), "application/pdf");
    EXPECT_TRUE(pdf.body.starts_with("%PDF-1.4"));
    // The space after Page matters: without it the search would also match the /Pages node, and a
    // document without a single page would pass.
    EXPECT_NE(pdf.body.find("/Type /Page "), std::string::npos);
    // The file must end with the end mark and one newline, so nothing may be written after it.
    EXPECT_TRUE(pdf.body.ends_with("%%EOF\n"));
}

// Walks the whole reset: ask for the link, read it from the mail file, open the form, set a
// password, then check the login with the new and the old one.
TEST(Pages, ForgottenPasswordMailsALinkThatSetsANewPasswordOnce)
{
    TestService service;
    service.addUser("jana@test.cz", "stare heslo");
    EXPECT_NE(service.get("/resetPass.php").body.find("name=\"email\""), std::string::npos);
    const auto sent = service.http().post("/resetPass.php", "email=jana%40test.cz");
    EXPECT_EQ(sent.status, 200);
    // An unknown address gets the same page and no mail.
    EXPECT_EQ(service.http().post("/resetPass.php", "email=nikdo%40test.cz").body, sent.body);

    const auto outbox = service.folder() / "outbox";
    std::vector<std::filesystem::path> mails;
    for (const auto& entry : std::filesystem::directory_iterator(outbox))
        mails.push_back(entry.path());
    // Two requests were sent and one mail is expected, so the unknown address produced none. The
    // folder is read without waiting, so the mail has to be written by the time the form is
    // answered.
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].extension(), ".eml");
    std::ifstream in(mails[0]);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("To: jana@test.cz"), std::string::npos);
    std::smatch link;
    // The match points into the string it searched, so the text needs a name that outlives it; a
    // temporary from str() is not accepted by regex_search.
    const std::string mail = text.str();
    // The token is exactly 64 lowercase hex digits, and the link must stand unbroken on one line
    // of the mail.
    ASSERT_TRUE(std::regex_search(mail, link, std::regex("/resetPass\\.php\\?t=([0-9a-f]{64})")));
    const std::string token = link[1];

    EXPECT_NE(service.get("/resetPass.php?t=" + token).body.find("name=\"password\""), std::string::npos);
    // Two passwords that differ are refused without using up the token, as the next request
    // succeeds with the same one.
    EXPECT_EQ(
        service.http().post("/resetPass.php", "t=" + token + "&password=nove12&password2=jine12").status,
        400);
    EXPECT_EQ(
        service.http().post("/resetPass.php", "t=" + token + "&password=nove12&password2=nove12").status,
        200);
    // The token was spent by the change above, so a second password is refused even though both
    // fields agree.
    EXPECT_EQ(
        service.http().post("/resetPass.php", "t=" + token + "&password=dalsi12&password2=dalsi12").status,
        400);
    // The login check takes the MD5 hex of the password, not the password. The reply to "nove12"
    // also shows that the refused "dalsi12" was not stored.
    EXPECT_EQ(service.getJson("/checkUserHash.2.0.1.php?user=jana%40test.cz&pass=" + Md5::hex("nove12"))
                  .at("success"),
              true);
    EXPECT_EQ(service.getJson("/checkUserHash.2.0.1.php?user=jana%40test.cz&pass=" + Md5::hex("stare heslo"))
                  .at("success"),
              false);
}

// The link in a mail must be built from the service's own settings. Were it built from the Host
// header, whoever sends the form could choose where the token goes.
TEST(Pages, ResetLinksNeverComeFromTheRequestsHost)
{
    TestService service;
    service.addUser("jana@test.cz", "stare heslo");
    const std::string form = "email=jana%40test.cz";
    // The request is written out by hand so that it can carry a foreign Host. Content-Length is
    // counted from the form, here 20 bytes, and the empty line ends the headers.
    const auto sent =
        service.http().send("POST /resetPass.php HTTP/1.1\r\nHost: evil.example\r\n"
                            "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                            std::to_string(form.size()) + "\r\n\r\n" + form);
    EXPECT_EQ(sent.status, 200);
    const auto mails = service.mails();
    ASSERT_EQ(mails.size(), 1u);
    const std::string& mail = mails.front();
    EXPECT_EQ(mail.find("evil.example"), std::string::npos) << mail;
    // With no public URL set, the link falls back to the loopback address and the port the service
    // listens on.
    EXPECT_NE(mail.find("http://127.0.0.1:" + std::to_string(service.port()) + "/resetPass.php?t="),
              std::string::npos)
        << mail;

    // A configured public URL takes the place of the loopback address in the link.
    TestService configured([](Settings& s) { s.publicUrl = "https://api.velmora.example"; });
    configured.addUser("jana@test.cz", "stare heslo");
    configured.http().post("/resetPass.php", form);
    const auto sentThere = configured.mails();
    ASSERT_EQ(sentThere.size(), 1u);
    EXPECT_NE(sentThere.front().find("https://api.velmora.example/resetPass.php?t="), std::string::npos);
}

// A service on all interfaces has no address of its own to put into links, so it must refuse to
// open until it is told one.
TEST(Pages, ServingBeyondLoopbackNeedsAPublicUrl)
{
    // The process id in the name keeps test runs at the same time out of each other's folder.
    const auto folder =
        std::filesystem::temp_directory_path() / ("velmora-public-url-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    Settings settings;
    settings.listenHost = "0.0.0.0";
    // Port 0 lets the system pick a free one, so the second opening cannot fail because a port is
    // taken.
    settings.listenPort = 0;
    settings.db = (folder / "service.sqlite").string();
    std::string error;
    // The host is a temporary and is gone at the end of the statement, before the next one opens
    // the same database path.
    EXPECT_FALSE(ServiceHost(settings).open(error));
    // The message has to name the missing option, so that the operator knows what to add.
    EXPECT_NE(error.find("--public-url"), std::string::npos) << error;
    settings.publicUrl = "https://api.velmora.example";
    EXPECT_TRUE(ServiceHost(settings).open(error)) << error;
    std::filesystem::remove_all(folder);
}

// The reply to an event batch is a bare "1" or "0". An unknown token or broken JSON gives "0",
// while a request without the data field is a 400.
TEST(Track, StoresEventsUnderTheProjectTokenAndAnswersOne)
{
    TestService service;
    const std::string batch =
        R"([{"event":"Search","properties":{"fulltext":"pek","token":"5f3c9a1e7b2d4c6e8a0f1b3d5c7e9a2b","distinct_id":"d1","time":1767261600}}])";
    // The JSON is encoded because it travels as a form value, where characters such as & and +
    // have a meaning of their own.
    const auto ok = service.http().post("/track", "data=" + QueryParser::encode(batch));
    EXPECT_EQ(ok.status, 200);
    EXPECT_EQ(ok.body, "1");
    const std::string wrong = R"([{"event":"Search","properties":{"token":"nope"}}])";
    EXPECT_EQ(service.http().post("/track", "data=" + QueryParser::encode(wrong)).body, "0");
    // Decoded, this is an array that is opened and never closed.
    EXPECT_EQ(service.http().post("/track", "data=%5Bnot%20json").body, "0");
    EXPECT_EQ(service.http().post("/track", "nothing=1").status, 400);
}

} // namespace
