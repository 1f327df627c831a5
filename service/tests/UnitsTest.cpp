// Building blocks with a behaviour of their own: folding, the gazetteer, the login limiter, settings,
// JSON numbers, UTC stamps, the PDF and PNG writers, MD5.
#include "auth/LoginLimiter.h"
#include "auth/Md5.h"
#include "config/Settings.h"
#include "encoding/UtcStamp.h"
#include "geo/Gazetteer.h"
#include "geo/GeoMath.h"
#include "geo/TextFolding.h"
#include "http/JsonWriter.h"
#include "http/PublicUrl.h"
#include "pages/Canvas.h"
#include "pages/PdfWriter.h"
#include "pages/PngWriter.h"
#include "push/MqttTransport.h"

#include <boost/json.hpp>
#include <cstdlib>
#include <gtest/gtest.h>
#include <regex>

namespace {

using namespace std::chrono_literals;

struct FoldCase {
    const char* input;
    const char* folded;
};

// Adds nothing to the gtest base, but TEST_P needs a class of its own name to tie the cases below
// to the test.
class Fold : public testing::TestWithParam<FoldCase> {};

TEST_P(Fold, LowercasesAndDropsDiacritics)
{
    EXPECT_EQ(TextFolding::fold(GetParam().input), GetParam().folded);
}

// Folding touches letters only: the dash in "Čáslav–Ů", itself a character of several bytes, and
// the digits and spaces must come through unchanged.
INSTANTIATE_TEST_SUITE_P(TextFolding, Fold,
                         testing::Values(FoldCase{"Plzeň", "plzen"},
                                         FoldCase{"ŽĎÁR nad Sázavou", "zdar nad sazavou"},
                                         FoldCase{"Ústí", "usti"}, FoldCase{"Kouřim", "kourim"},
                                         FoldCase{"Čáslav–Ů", "caslav–u"}, FoldCase{"ABC 123", "abc 123"}));

TEST(Gazetteer, FindsTownsAsPeopleWriteThem)
{
    const auto& towns = Gazetteer::builtIn();
    EXPECT_GT(towns.towns().size(), 1000u);
    for (const char* name : {"Praha", "praha 5", "Praha-Zbraslav", "Plzen", "Brno-sever", "KOUŘIM"})
        EXPECT_TRUE(towns.find(name)) << name;
    // A district number leads to the city itself: 50.088 is also the latitude that the distance
    // test below uses for Praha.
    EXPECT_NEAR(towns.find("Praha 10")->lat, 50.088, 0.01);
    EXPECT_FALSE(towns.find("Atlantida"));
    EXPECT_FALSE(towns.find(""));
}

TEST(UtcStamp, NamesTheSecondInUtcWhateverTheTimeZone)
{
    // The service runs with TZ set to the opening hours' zone: the stamp must not follow it.
    const char* before = std::getenv("TZ");
    // Copied because setenv may invalidate the text that getenv pointed to. After this, before is
    // only tested for null, to tell a variable that was unset from one that was set.
    const std::string kept = before ? before : "";
    setenv("TZ", "Europe/Prague", 1);
    tzset();
    // -1 needs division that rounds down: it belongs to the last second of the day before, not to
    // day 0. 951782400 is a leap day in a century year, and 1767225599 is already 00:59:59 on 1
    // January 2026 in Prague, so a stamp in local time would show the wrong year. 4102444800 does
    // not fit a signed 32-bit number.
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "1970-01-01T00:00:00Z"},
        {-1, "1969-12-31T23:59:59Z"},
        {951782400, "2000-02-29T00:00:00Z"},
        {1767225599, "2025-12-31T23:59:59Z"},
        {4102444800, "2100-01-01T00:00:00Z"},
    };
    for (const auto& [seconds, text] : cases) {
        EXPECT_STREQ(UtcStamp(seconds).c_str(), text) << seconds;
        EXPECT_EQ(UtcStamp(seconds).str(), text) << seconds;
    }
    if (before)
        setenv("TZ", kept.c_str(), 1);
    else
        unsetenv("TZ");
    // The zone belongs to the whole process, so without this the tests that run later would keep
    // the one set here.
    tzset();
}

TEST(GeoMath, GreatCircleDistances)
{
    EXPECT_NEAR(GeoMath::distanceKm(50.0880, 14.4208, 49.1952, 16.6080), 186.16, 0.01); // Praha to Brno
    EXPECT_DOUBLE_EQ(GeoMath::distanceKm(50, 15, 50, 15), 0);
    EXPECT_NEAR(GeoMath::latitudeSpan(111.195), 1.0, 1e-3);
    // Meridians draw together by the cosine of the latitude. At 60 degrees that is 0.5, so 10 km
    // span twice as many degrees of longitude as of latitude.
    EXPECT_NEAR(GeoMath::longitudeSpan(10, 60), 2 * GeoMath::latitudeSpan(10), 1e-9);
}

TEST(LoginLimiter, LocksAPairNotTheAccountAndForgetsOldFailures)
{
    // Three failures lock a pair of account and address, five lock an address for any account, and
    // both are counted within 60 seconds. The times are passed in, so nothing here waits.
    LoginLimiter limiter({3, 5, 60s});
    const auto t0 = LoginLimiter::Clock::now();
    for (int i = 0; i < 3; ++i) {
        // The account is spelled in differing case on purpose: all spellings must count as one.
        EXPECT_TRUE(limiter.allowed("Jana@x.cz", "1.1.1.1", t0));
        limiter.failed("jana@x.cz", "1.1.1.1", t0 + std::chrono::seconds(i));
    }
    EXPECT_FALSE(limiter.allowed("JANA@x.cz", "1.1.1.1", t0 + 10s)) << "the guessing pair is locked";
    EXPECT_TRUE(limiter.allowed("jana@x.cz", "2.2.2.2", t0 + 10s)) << "the owner elsewhere is not";
    EXPECT_TRUE(limiter.allowed("petr@x.cz", "1.1.1.1", t0 + 10s));
    // The third failure came at t0 + 2s, so the lock ends at t0 + 62s, counted from the last
    // failure and not the first.
    EXPECT_TRUE(limiter.allowed("jana@x.cz", "1.1.1.1", t0 + 62s)) << "the lock lasts the window";
    for (const char* account : {"a@x.cz", "b@x.cz", "c@x.cz", "d@x.cz", "e@x.cz"})
        limiter.failed(account, "9.9.9.9", t0);
    EXPECT_FALSE(limiter.allowed("f@x.cz", "9.9.9.9", t0)) << "per address, any account";
    EXPECT_TRUE(limiter.allowed("f@x.cz", "9.9.9.9", t0 + 61s));
    // The clock steps back here: the same pair was already asked about at t0 + 62s and allowed.
    // The lock must still hold for t0 + 10s, so merely asking at a later time may not discard it.
    limiter.succeeded("jana@x.cz", "2.2.2.2", t0 + 10s);
    EXPECT_FALSE(limiter.allowed("jana@x.cz", "1.1.1.1", t0 + 10s))
        << "the owner's login elsewhere lifts no lock";
}

TEST(LoginLimiter, ASuccessForgetsTheFailuresOfItsOwnPair)
{
    // The limit of 100 per address keeps that rule out of play, so only the limit of 3 per pair
    // can refuse.
    LoginLimiter limiter({3, 100, 60s});
    const auto t0 = LoginLimiter::Clock::now();
    limiter.failed("jana@x.cz", "1.1.1.1", t0);
    limiter.failed("jana@x.cz", "1.1.1.1", t0);
    limiter.failed("jana@x.cz", "3.3.3.3", t0);
    limiter.failed("jana@x.cz", "3.3.3.3", t0);
    // Both pairs stand at two failures and each gets one more below. The pair that logged in
    // starts again and ends at 1, while the other reaches 3 and is locked.
    limiter.succeeded("Jana@x.cz", "1.1.1.1", t0 + 1s);
    limiter.failed("jana@x.cz", "1.1.1.1", t0 + 2s);
    limiter.failed("jana@x.cz", "3.3.3.3", t0 + 2s);
    EXPECT_TRUE(limiter.allowed("jana@x.cz", "1.1.1.1", t0 + 3s));
    EXPECT_FALSE(limiter.allowed("jana@x.cz", "3.3.3.3", t0 + 3s));
}

TEST(LoginLimiter, LimitsSuccessfulLoginsOfOneAccountFromAnyAddress)
{
    LoginLimiter::Limits limits{10, 50, 60s};
    // Set by name after the three values above, which are far too high to matter in a test without
    // failures.
    limits.successesPerAccount = 3;
    LoginLimiter limiter(limits);
    const auto t0 = LoginLimiter::Clock::now();
    for (const char* address : {"1.1.1.1", "2.2.2.2", "3.3.3.3"}) {
        EXPECT_TRUE(limiter.allowed("jana@x.cz", address, t0));
        limiter.succeeded("jana@x.cz", address, t0);
    }
    EXPECT_FALSE(limiter.allowed("JANA@x.cz", "4.4.4.4", t0 + 1s));
    EXPECT_TRUE(limiter.allowed("petr@x.cz", "1.1.1.1", t0 + 1s)) << "other accounts are not held up";
    // A success exactly 60 seconds old no longer counts: the window excludes its far end.
    EXPECT_TRUE(limiter.allowed("jana@x.cz", "4.4.4.4", t0 + 60s)) << "the successes leave the window";
}

TEST(LoginLimiter, EachFurtherLockOfAPairLastsTwiceAsLong)
{
    // The fourth value caps the growth of the lock: after 60 and 120 the next would be 240, and
    // 200 is used instead.
    LoginLimiter limiter({2, 1000, 60s, 200s});
    auto t = LoginLimiter::Clock::now();
    // Locks of 60, 120 and then at most 200 seconds.
    for (const auto lock : {60s, 120s, 200s, 200s}) {
        // The rounds start at 0, 60, 180 and 380 seconds. From the third on, the previous failures
        // are older than the 60-second window and yet the lock must not fall back to 60, so the
        // memory of earlier locks has to outlive the failures that caused them.
        limiter.failed("jana@x.cz", "1.1.1.1", t);
        limiter.failed("jana@x.cz", "1.1.1.1", t);
        EXPECT_FALSE(limiter.allowed("jana@x.cz", "1.1.1.1", t + lock - 1s)) << lock.count();
        EXPECT_TRUE(limiter.allowed("jana@x.cz", "1.1.1.1", t + lock)) << lock.count();
        EXPECT_TRUE(limiter.allowed("jana@x.cz", "2.2.2.2", t));
        // Moves to the first moment the pair is allowed again, where the next two failures bring
        // the next lock.
        t += lock;
    }
}

struct AbsoluteCase {
    const char* stored;
    const char* absolute;
};

class Absolute : public testing::TestWithParam<AbsoluteCase> {};

// A path on the service gets the base address in front, an address without a scheme gets https:,
// and a complete one stays as it is.
TEST_P(Absolute, PicturesBecomeOneAddress)
{
    EXPECT_EQ(PublicUrl::absolute(GetParam().stored, "https://api.velmora.example"), GetParam().absolute);
}

INSTANTIATE_TEST_SUITE_P(
    PublicUrl, Absolute,
    testing::Values(AbsoluteCase{"/media/demo/logo/1.png",
                                 "https://api.velmora.example/media/demo/logo/1.png"},
                    AbsoluteCase{"//cdn.example/logo.png", "https://cdn.example/logo.png"},
                    AbsoluteCase{"https://cdn.example/logo.png", "https://cdn.example/logo.png"},
                    AbsoluteCase{"", ""}));

// An MQTT broker drops a connected client when another connects under the same id, so two services
// on one host must differ at least by port.
TEST(MqttClientId, OneOfItsOwnPerHostAndListenAddress)
{
    const std::string id = MqttTransport::defaultClientId("web1", "127.0.0.1", 8081);
    EXPECT_EQ(id, "velmora-service-web1-127.0.0.1-8081");
    EXPECT_NE(MqttTransport::defaultClientId("web1", "127.0.0.1", 8082), id);
    EXPECT_NE(MqttTransport::defaultClientId("web2", "127.0.0.1", 8081), id);
    // Nothing a broker or a topic pattern could read as a separator or a wildcard.
    EXPECT_EQ(MqttTransport::defaultClientId("a/b+c#", "::1", 80), "velmora-service-a-b-c----1-80");
    std::vector<std::string> rest;
    std::string error;
    const auto s = Settings::parse({"--push-client-id", "api-7"}, rest, error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->pushClientId, "api-7");
}

TEST(Settings, FlagsOverEnvironmentOverDefaults)
{
    ::setenv("VELMORA_RATING_TOKEN", "abc", 1);
    ::setenv("VELMORA_LISTEN", "0.0.0.0:9000", 1);
    std::vector<std::string> rest;
    std::string error;
    const auto s =
        Settings::parse({"--listen", "127.0.0.1:0", "--db=x.sqlite", "--companies", "5"}, rest, error);
    ::unsetenv("VELMORA_RATING_TOKEN");
    ::unsetenv("VELMORA_LISTEN");
    // Asserted only after the variables are unset: a failed ASSERT leaves the test at once and
    // would leave them set for the tests that follow.
    ASSERT_TRUE(s) << error;
    // The environment named another address for the same setting, so this shows that the flag
    // wins; the rating token below has no flag and comes from the environment.
    EXPECT_EQ(s->listenHost, "127.0.0.1");
    EXPECT_EQ(s->listenPort, 0);
    EXPECT_EQ(s->db, "x.sqlite");
    EXPECT_EQ(s->ratingToken, "abc");
    EXPECT_EQ(s->analyticsToken, "5f3c9a1e7b2d4c6e8a0f1b3d5c7e9a2b");
    // Arguments that the parser does not know are handed back in their order, not refused, so the
    // caller can read them itself.
    EXPECT_EQ(rest, (std::vector<std::string>{"--companies", "5"}));
    EXPECT_EQ(s->outboxDir(), "outbox");
    // A value without a port and a flag without a value both make the parse fail.
    EXPECT_FALSE(Settings::parse({"--listen", "nowhere"}, rest, error));
    EXPECT_FALSE(Settings::parse({"--threads"}, rest, error));
}

TEST(JsonWriter, ShortestNumbersAndEscapedText)
{
    const boost::json::value v = {{"lat", 50.0606153}, {"n", 15}, {"x", 0.1}, {"t", "a\"b\\c\n\x01 č"}};
    EXPECT_EQ(JsonWriter::write(v), R"({"lat":50.0606153,"n":15,"x":0.1,"t":"a\"b\\c\n\u0001 č"})");
    EXPECT_EQ(boost::json::parse(JsonWriter::write(v)), v);
}

TEST(JsonWriter, FindsEscapesAnywhereInLongTexts)
{
    // Long texts are scanned eight bytes at a time: a character that needs an escape is found at every
    // offset within a word and at its edges, and the text reads back as it was.
    const std::string base = "Pek\xC3\xA1rna U Kostela, Husova 5, \x7F~ 0123456789";
    for (const char special : {'"', '\\', '\n', '\t', '\x01', '\x1f'})
        for (std::size_t at = 0; at < base.size(); ++at) {
            if (static_cast<unsigned char>(base[at]) >= 0x80)
                continue; // keep the UTF-8 whole
            std::string text = base;
            text[at] = special;
            std::string out;
            JsonWriter::string(text, out);
            // Only control characters can be looked for in the raw output: quotes and backslashes
            // appear there rightly, as delimiters and as parts of escapes. For those, reading the
            // text back is the check.
            if (static_cast<unsigned char>(special) < 0x20)
                EXPECT_EQ(out.find(special), std::string::npos) << "at " << at;
            EXPECT_EQ(boost::json::parse(out).as_string(), text) << "at " << at << " " << int(special);
        }
}

TEST(Md5, KnownDigests)
{
    EXPECT_EQ(Md5::hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Md5::hex("password"), "5f933566e6a228758725650790720349");
    // MD5 works in blocks of 64 bytes, so 100 bytes make the digest carry its state from one block
    // into a second; the shorter inputs fit in one.
    EXPECT_EQ(Md5::hex(std::string(100, 'a')), "36a92cc94a9e0fa21f625f8bfb007adf");
}

TEST(PdfWriter, WritesAConsistentCrossReference)
{
    PdfWriter pdf;
    pdf.heading("Obchodní podmínky");
    for (int i = 0; i < 120; ++i)
        pdf.paragraph("Odstavec číslo " + std::to_string(i) +
                      " (se závorkami) a ještě delší text, který se zalomí.");
    const std::string bytes = pdf.finish();
    ASSERT_TRUE(bytes.starts_with("%PDF-1.4"));
    // Every xref offset points at its object.
    std::smatch m;
    // The matches in m point into bytes, so bytes must stay unchanged for as long as m is read.
    ASSERT_TRUE(std::regex_search(bytes, m, std::regex("startxref\n([0-9]+)")));
    const std::size_t xref = std::stoul(m[1]);
    ASSERT_EQ(bytes.compare(xref, 4, "xref"), 0);
    std::istringstream table(bytes.substr(xref));
    std::string word;
    int first = 0, count = 0;
    // The header gives the first object number and the count of entries. The count includes the
    // free entry for object 0, so the real objects run from 1 to count - 1.
    table >> word >> first >> count;
    std::string offset, generation, kind;
    table >> offset >> generation >> kind; // the free entry
    for (int object = 1; object < count; ++object) {
        table >> offset >> generation >> kind;
        // The 6 is the length of " 0 obj": for object 12 the eight characters "12 0 obj" must
        // stand exactly at the offset.
        EXPECT_EQ(bytes.compare(std::stoul(offset), std::to_string(object).size() + 6,
                                std::to_string(object) + " 0 obj"),
                  0)
            << object;
    }
    EXPECT_GE(std::count(bytes.begin(), bytes.end(), '\n'), 100);
    ASSERT_TRUE(std::regex_search(bytes, m, std::regex("/Count ([0-9]+)")));
    EXPECT_GE(std::stoi(m[1]), 2) << "120 paragraphs fill more than one page";
    // The search stops before the accented letter, so it does not depend on how the writer encodes
    // it.
    EXPECT_NE(bytes.find("\\(se z"), std::string::npos) << "parentheses are escaped";
}

TEST(PngWriter, ChunksCarryValidChecksums)
{
    Canvas canvas(300, 2, {{0, 0, 0}, {255, 255, 255}});
    canvas.rect(10, 0, 5, 2, 1);
    const std::string png = PngWriter::encode(canvas);
    // Skips the PNG signature, which is no chunk and has no checksum.
    std::size_t at = 8;
    std::vector<std::string> chunks;
    // A chunk takes at least 12 bytes: length, type and checksum at 4 each, with the data between
    // the last two. IEND has no data and is exactly that long.
    while (at + 12 <= png.size()) {
        const auto u32 = [&](std::size_t i) {
            return (std::uint32_t(static_cast<unsigned char>(png[i])) << 24) |
                   (static_cast<unsigned char>(png[i + 1]) << 16) |
                   (static_cast<unsigned char>(png[i + 2]) << 8) | static_cast<unsigned char>(png[i + 3]);
        };
        const std::uint32_t length = u32(at);
        chunks.push_back(png.substr(at + 4, 4));
        // CRC-32 over type and data, computed here bit by bit.
        std::uint32_t crc = 0xFFFFFFFFu;
        // The checksum leaves out the length field but covers the type, hence the start at at + 4.
        // It begins with all bits set and is inverted at the end, as CRC-32 requires.
        for (std::size_t i = at + 4; i < at + 8 + length; ++i) {
            crc ^= static_cast<unsigned char>(png[i]);
            for (int k = 0; k < 8; ++k)
                crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
        }
        EXPECT_EQ(crc ^ 0xFFFFFFFFu, u32(at + 8 + length)) << chunks.back();
        at += 12 + length;
    }
    // PNG wants the palette before the picture data and IEND last, so the order matters as much as
    // the names.
    EXPECT_EQ(chunks, (std::vector<std::string>{"IHDR", "PLTE", "IDAT", "IEND"}));
    // The walk must end exactly at the last byte: a wrong length or anything after IEND would
    // leave it elsewhere.
    EXPECT_EQ(at, png.size());
}

} // namespace
