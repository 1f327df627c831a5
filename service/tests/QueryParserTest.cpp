/*
 * Checks how request text is decoded, read and masked. QueryParser turns raw text into decoded key
 * and value pairs, ParamReader reads typed values from such pairs and holds an error when one is
 * bad, and LogRedactor works on a whole request target, putting *** in place of secret and
 * personal values. The table cases each run one input against an expected result, with an empty
 * optional standing for refusal. The ParamReader tests fill Params by hand, so they don't depend
 * on the parser.
 */
#include "http/QueryParser.h"

#include "http/LogRedactor.h"
#include "http/ParamReader.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

struct DecodeCase {
    const char* input;
    // std::nullopt means the input is refused, which differs from "", the valid result of decoding
    // an empty text.
    std::optional<std::string> expected;
};

class Decode : public testing::TestWithParam<DecodeCase> {};

TEST_P(Decode, GivesTheTextOrRefuses)
{
    EXPECT_EQ(QueryParser::decode(GetParam().input), GetParam().expected);
}

// A bare + becomes a space, so a real plus has to arrive as %2B. UTF-8 is judged on the joined
// bytes, not on each escape: %C5%A1 gives one letter, while %C5 alone is refused.
INSTANTIATE_TEST_SUITE_P(QueryParser, Decode,
                         testing::Values(DecodeCase{"abc", "abc"}, DecodeCase{"a+b", "a b"},
                                         DecodeCase{"a%20b", "a b"}, DecodeCase{"%C5%A1kola", "škola"},
                                         DecodeCase{"08%3A00", "08:00"}, DecodeCase{"%2B420", "+420"},
                                         DecodeCase{"", ""}, DecodeCase{"%", std::nullopt},
                                         DecodeCase{"%4", std::nullopt}, DecodeCase{"%G0", std::nullopt},
                                         DecodeCase{"%00", std::nullopt},       // NUL
                                         DecodeCase{"%C5", std::nullopt},       // cut UTF-8
                                         DecodeCase{"%C0%AF", std::nullopt},    // overlong
                                         DecodeCase{"%ED%A0%80", std::nullopt}, // surrogate
                                         DecodeCase{"%FF", std::nullopt}));

TEST(QueryParser, KeepsPairsInOrderWithArrayKeysLiteral)
{
    // favs[] and favs%5B%5D decode to the same key, so all() must return both values under it, in
    // the order they came.
    const auto params =
        QueryParser::parse("gps_lat_a=50&gps_lat_b=&favs[]=7&favs%5B%5D=12&data[0][from]=08%3A00");
    ASSERT_TRUE(params);
    // The count is asserted, not just expected, because the lines below index into the pairs.
    ASSERT_EQ(params->pairs().size(), 5u);
    EXPECT_EQ(params->pairs()[0], (Params::Pair{"gps_lat_a", "50"}));
    EXPECT_EQ(params->pairs()[1], (Params::Pair{"gps_lat_b", ""}));
    EXPECT_EQ(params->all("favs[]"), (std::vector<std::string_view>{"7", "12"}));
    EXPECT_EQ(*params->one("data[0][from]"), "08:00");
}

TEST(QueryParser, RefusesEmptyKeysBrokenValuesAndTooManyPairs)
{
    EXPECT_FALSE(QueryParser::parse("=v"));
    EXPECT_FALSE(QueryParser::parse("a=%zz"));
    std::string many;
    // The <= makes one pair more than kMaxPairs, the smallest number that must be refused.
    for (std::size_t i = 0; i <= QueryParser::kMaxPairs; ++i)
        many += "k=v&";
    EXPECT_FALSE(QueryParser::parse(many));
    // Empty pieces between or after & are tolerated, unlike "=v" above, which has a value but no
    // key.
    EXPECT_TRUE(QueryParser::parse("a=1&&b=2&"));
}

TEST(QueryParser, EncodesAllButTheUnreservedSet)
{
    // A space is written as %20, not as +, and é as one escape for each of its two UTF-8 bytes.
    EXPECT_EQ(QueryParser::encode("a-z.0_9~ +&=é"), "a-z.0_9~%20%2B%26%3D%C3%A9");
    EXPECT_EQ(QueryParser::decode(QueryParser::encode("Kolín 5 & co.")), "Kolín 5 & co.");
}

struct CoordinateCase {
    const char* whole;
    const char* digits;
    std::optional<double> expected;
};

class SplitCoordinate : public testing::TestWithParam<CoordinateCase> {};

TEST_P(SplitCoordinate, JoinsWholePartAndDigits)
{
    Params params;
    params.add("a", GetParam().whole);
    params.add("b", GetParam().digits);
    ParamReader reader(params);
    // The limit of 90 holds on both sides and for the joined value: -90 passes, but 90 with digits
    // 5 makes 90.5 and is refused.
    const double value = reader.splitCoordinate("a", "b", 90);
    if (GetParam().expected) {
        EXPECT_TRUE(reader.ok()) << reader.error();
        // Decimal fractions such as 50.087 have no exact binary form, hence a tolerance instead of
        // equality.
        EXPECT_NEAR(value, *GetParam().expected, 1e-12);
    } else {
        EXPECT_FALSE(reader.ok());
    }
}

// The second text is the digits after the decimal point, so its leading zeros count: "50" and
// "087" give 50.087, not 50.87. The sign covers both parts, "-3" and "7" giving -3.7, and must
// survive a zero whole part: "-0" and "5" give -0.5, though -0 as an integer is just 0. Empty
// digits mean no fraction, but an empty whole part is refused, as is anything but digits in the
// second text.
INSTANTIATE_TEST_SUITE_P(
    ParamReader, SplitCoordinate,
    testing::Values(CoordinateCase{"50", "087", 50.087}, CoordinateCase{"50", "", 50.0},
                    CoordinateCase{"50", "0", 50.0}, CoordinateCase{"-3", "7", -3.7},
                    CoordinateCase{"-0", "5", -0.5}, CoordinateCase{"0", "5", 0.5},
                    CoordinateCase{"-0", "999", -0.999}, CoordinateCase{"-0", "004", -0.004},
                    CoordinateCase{"0", "004", 0.004}, CoordinateCase{"-0", "", 0.0},
                    CoordinateCase{"-1", "0", -1.0}, CoordinateCase{"-90", "", -90.0},
                    CoordinateCase{"-90", "1", std::nullopt}, CoordinateCase{"14", "42", 14.42},
                    CoordinateCase{"91", "", std::nullopt}, CoordinateCase{"90", "5", std::nullopt},
                    CoordinateCase{"abc", "1", std::nullopt}, CoordinateCase{"50", "1e3", std::nullopt},
                    CoordinateCase{"50", "-1", std::nullopt}, CoordinateCase{"", "1", std::nullopt}));

TEST(ParamReader, NamesTheFirstBadKeyAndRefusesRepeats)
{
    Params params;
    params.add("id", "12x");
    params.add("square", "10");
    params.add("square", "20");
    ParamReader reader(params);
    // Both reads fail, the first on the trailing x and the second on the repeated key; the error
    // must still name id.
    reader.integer("id", 1, 100);
    reader.integer("square", 1, 100);
    EXPECT_EQ(reader.error(), "not a number: id");

    // A new reader is needed to see the second error, since the first one holds on to its own.
    ParamReader again(params);
    again.integer("square", 1, 100);
    EXPECT_EQ(again.error(), "repeated parameter: square");
}

struct RedactCase {
    const char* target;
    // The whole target is compared, so the cases also prove that the path, the keys as they were
    // spelled and the harmless values stay untouched.
    const char* expected;
};

class Redact : public testing::TestWithParam<RedactCase> {};

TEST_P(Redact, HidesSecretValues)
{
    EXPECT_EQ(LogRedactor::redact(GetParam().target), GetParam().expected);
}

// Values are hidden by key, by content or by place in the path. note is masked only when it holds
// an address; a%2540b stays because decoding it once gives a%40b, which has no @. A key that can't
// be decoded, %zzpass, is masked too. In the path form a value runs on past a slash up to the next
// &, so ab/cd goes as a whole. Under /PUSH/api/ whatever follows the token in the path goes with
// it, while a query after it is kept.
INSTANTIATE_TEST_SUITE_P(
    LogRedactor, Redact,
    testing::Values(
        RedactCase{"/checkUserHash.2.0.1.php?user=a%40b.cz&pass=0cc175b9c0f1b6a831c399e269772661",
                   "/checkUserHash.2.0.1.php?user=***&pass=***"},
        RedactCase{"/changePass.php?user=x&oldpass=1&newpass=2",
                   "/changePass.php?user=***&oldpass=***&newpass=***"},
        RedactCase{"/api/set/opening-hours/token=abc&zaznam=5&data[0][from]=08",
                   "/api/set/opening-hours/token=***&zaznam=5&data[0][from]=08"},
        RedactCase{"/hodnoceni.php?id_uzivatele=1&token=vlm&userToken=secret",
                   "/hodnoceni.php?id_uzivatele=1&token=***&userToken=***"},
        RedactCase{"/push_unread.php?device=fcmtoken", "/push_unread.php?device=***"},
        RedactCase{"/PUSH/api/5/device/android/fcmtoken", "/PUSH/api/5/device/android/***"},
        RedactCase{"/json.2.0.5.php?gps_lat_a=50&square=10", "/json.2.0.5.php?gps_lat_a=50&square=10"},
        // Keys count as the handlers read them: percent-decoded.
        RedactCase{"/hodnoceni.php?id=1&%75serToken=secret", "/hodnoceni.php?id=1&%75serToken=***"},
        RedactCase{"/checkUserHash.2.0.1.php?user=x&%70ass=abc&p%61ss=abc",
                   "/checkUserHash.2.0.1.php?user=***&%70ass=***&p%61ss=***"},
        RedactCase{"/checkUserHash.2.0.1.php?user=x&%zzpass=abc",
                   "/checkUserHash.2.0.1.php?user=***&%zzpass=***"},
        // Personal data: the registration's names and address, and an address under any key, however
        // encoded.
        RedactCase{"/mobileRegister.php?name=Jana&surname=Nov%C3%A1kov%C3%A1&email=jana%40x.cz&ico=123",
                   "/mobileRegister.php?name=***&surname=***&email=***&ico=123"},
        RedactCase{"/x.php?%75ser=jana&note=jana@x.cz&q=a%2540b", "/x.php?%75ser=***&note=***&q=a%2540b"},
        RedactCase{"/x.php?note=jana%40x.cz&fulltext=pekarna", "/x.php?note=***&fulltext=pekarna"},
        RedactCase{"/api/set/x/zaznam=5&kontakt=jana%40x.cz", "/api/set/x/zaznam=5&kontakt=***"},
        // The path form with a query after it, and values holding "/".
        RedactCase{"/api/set/opening-hours/token=abc&zaznam=5?x=1&%74oken=def",
                   "/api/set/opening-hours/token=***&zaznam=5?x=1&%74oken=***"},
        RedactCase{"/api/set/opening-hours/%74oken=ab/cd&zaznam=5",
                   "/api/set/opening-hours/%74oken=***&zaznam=5"},
        RedactCase{"/PUSH/api/5/device/android/fcmtoken?x=/y", "/PUSH/api/5/device/android/***?x=/y"},
        // However the token's segment is framed.
        RedactCase{"/PUSH/api/5/device/android/fcmtoken/", "/PUSH/api/5/device/android/***"},
        RedactCase{"/PUSH/api/5/device/android/fcmtoken//x", "/PUSH/api/5/device/android/***"},
        RedactCase{"/PUSH/api/5/device/fcmtoken/", "/PUSH/api/5/device/***"},
        RedactCase{"/PUSH/api/fcmtoken", "/PUSH/api/***"},
        RedactCase{"/PUSH/api/5/device/desktop/", "/PUSH/api/5/device/desktop/"}));

} // namespace
