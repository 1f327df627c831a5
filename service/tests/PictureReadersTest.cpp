/*
 * Checks the steps an uploaded picture passes through, called directly and without a service:
 * Base64 text to bytes, the orientation in the Exif data, and the recoding of the JPEG. Bad input
 * must come back as a value, such as nullopt, orientation 1 or a fault, and not as an exception.
 * The limits are tested from both sides, with input that just fits and input that is just too
 * much.
 */
#include "encoding/Base64.h"
#include "pictures/ExifOrientation.h"
#include "pictures/JpegRecoder.h"
#include "support/TestJpeg.h"

#include <gtest/gtest.h>
#include <optional>
#include <random>

namespace {

// An expected nullopt means the text is refused. That is different from an empty string, which is
// a successful reading of no bytes.
struct Base64Case {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    std::string text;
    std::optional<std::string> bytes;
};

class Base64Reading : public testing::TestWithParam<Base64Case> {};

TEST_P(Base64Reading, GivesTheBytesOrNothing)
{
    // The limit of 1024 bytes is far above every case, so a refusal here comes from the text
    // itself.
    EXPECT_EQ(Base64::decode(GetParam().text, 1024), GetParam().bytes);
}

// Four characters carry 24 bits, or three bytes. "TQ" holds 12 bits, enough for one byte, while
// the fifth character of "TWFuT" leaves 6 bits, too few for any. A space counts as + because form
// decoding turns one into the other. The text with a nul gives its length, as a plain literal
// would end at the nul.
INSTANTIATE_TEST_SUITE_P(Texts, Base64Reading,
                         testing::Values(Base64Case{"Whole", "TWFu", "Man"},
                                         Base64Case{"PaddedTwo", "TWE=", "Ma"},
                                         Base64Case{"PaddedOne", "TQ==", "M"},
                                         Base64Case{"UnpaddedTwo", "TWE", "Ma"},
                                         Base64Case{"UnpaddedOne", "TQ", "M"}, Base64Case{"Empty", "", ""},
                                         Base64Case{"HighBytes", "+/8=", "\xfb\xff"},
                                         Base64Case{"PlusDecodedToSpace", " /8=", "\xfb\xff"},
                                         Base64Case{"MimeLineBreaks", "TW\r\nFu\nTWE=", "ManMa"},
                                         Base64Case{"OneSextetLeft", "TWFuT", std::nullopt},
                                         Base64Case{"PaddingInside", "TQ==TWFu", std::nullopt},
                                         Base64Case{"ShortPadding", "TQ=", std::nullopt},
                                         Base64Case{"TooMuchPadding", "TWFu=", std::nullopt},
                                         Base64Case{"OutsideTheAlphabet", "TW*u", std::nullopt},
                                         Base64Case{"UrlSafeAlphabet", "-_8=", std::nullopt},
                                         Base64Case{"Nul", std::string("TW\0u", 4), std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Base64RoundTrip, EveryLengthAndByteComesBackAndTheLimitHolds)
{
    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(7);
    // Lengths 0 to 69 pass through each remainder by three, and so through each form of padding.
    for (std::size_t length = 0; length < 70; ++length) {
        std::string bytes(length, '\0');
        for (auto& b : bytes)
            b = static_cast<char>(random());
        const std::string text = Base64::encode(bytes);
        EXPECT_EQ(text.size() % 4, 0u);
        EXPECT_EQ(Base64::decode(text, length), bytes) << length;
        // The limit is inclusive: the exact length passes and one byte less is refused. Length 0
        // is left out because length - 1 would wrap to the largest size_t.
        if (length > 0)
            EXPECT_EQ(Base64::decode(text, length - 1), std::nullopt) << length;
    }
}

TEST(ExifOrientationReading, FindsTheTagAndFallsBackToUpright)
{
    const std::string jpeg = TestJpeg::make(16, 16);
    for (int orientation = 1; orientation <= 8; ++orientation)
        EXPECT_EQ(ExifOrientation::read(TestJpeg::withExif(jpeg, orientation, "x")), orientation);
    EXPECT_EQ(ExifOrientation::read(jpeg), 1);
    // Exif defines the values 1 to 8, so 9 is treated like a missing tag and reads as 1, upright.
    EXPECT_EQ(ExifOrientation::read(TestJpeg::withExif(jpeg, 9, "x")), 1);
    // A segment whose length runs past the file, or an Exif block cut short, reads as upright.
    const std::string exif = TestJpeg::withExif(jpeg, 6, "x");
    for (std::size_t cut : {4u, 10u, 20u, 30u})
        EXPECT_EQ(ExifOrientation::read(exif.substr(0, cut)), 1) << cut;
}

// A picture of 300 x 200 is tried against one limit at a time, so each refusal has one cause.
TEST(JpegRecoding, KeepsTheSizeAndChecksTheLimitsFromTheHeader)
{
    const auto kept = JpegRecoder::recode(TestJpeg::make(300, 200));
    ASSERT_EQ(kept.fault, JpegRecoder::Fault::None) << kept.why;
    EXPECT_EQ(kept.width, 300);
    EXPECT_EQ(kept.height, 200);
    // The width of 300 is over 256, while 60,000 pixels are well under the million allowed.
    const JpegRecoder::Limits small{256, 1'000'000, 85, {}};
    EXPECT_EQ(JpegRecoder::recode(TestJpeg::make(300, 200), small).fault, JpegRecoder::Fault::TooLarge);
    // Here the sides fit and the pixels decide: 300 x 200 = 60,000 is over 50,000. The 250 x 200
    // below is exactly 50,000 and passes, so the limit is inclusive.
    const JpegRecoder::Limits fewPixels{4096, 50'000, 85, {}};
    EXPECT_EQ(JpegRecoder::recode(TestJpeg::make(300, 200), fewPixels).fault, JpegRecoder::Fault::TooLarge);
    EXPECT_EQ(JpegRecoder::recode(TestJpeg::make(250, 200), fewPixels).fault, JpegRecoder::Fault::None);
}

// The limit is 100 scans, so 90 pass and 2000 are refused. A small file can make the decoder go
// over the whole picture once for each scan, which the limits on size do not catch.
TEST(JpegRecoding, APictureOfMoreScansThanAnyEncoderWritesIsRefusedUnread)
{
    const auto fewScans = JpegRecoder::recode(TestJpeg::withScans(64, 48, 90));
    ASSERT_EQ(fewScans.fault, JpegRecoder::Fault::None) << fewScans.why;
    EXPECT_EQ(fewScans.width, 64);
    EXPECT_EQ(fewScans.height, 48);
    // Turned by its Exif orientation, it is decoded the other way, to RGB pixels: bounded the same.
    for (const int orientation : {1, 6}) {
        const auto many =
            JpegRecoder::recode(TestJpeg::withExif(TestJpeg::withScans(64, 48, 2000), orientation, "x"));
        EXPECT_EQ(many.fault, JpegRecoder::Fault::TooCostly) << orientation;
        EXPECT_EQ(many.why, "picture of more than 100 scans") << orientation;
    }
}

// A budget of zero is spent at once, so the result does not depend on the speed of the machine.
TEST(JpegRecoding, ADecodeStopsWhenItsCpuTimeIsSpent)
{
    JpegRecoder::Limits noTime;
    noTime.work.cpuBudget = std::chrono::milliseconds(0);
    // Orientation 1 needs no turning and 6 does. The two are decoded differently, so each has to
    // watch the time.
    for (const int orientation : {1, 6}) {
        const std::string jpeg = TestJpeg::withExif(TestJpeg::make(1024, 768), orientation, "x");
        // The same picture passes with the default limits, so the stop below is due to the budget
        // alone.
        EXPECT_EQ(JpegRecoder::recode(jpeg).fault, JpegRecoder::Fault::None) << orientation;
        const auto stopped = JpegRecoder::recode(jpeg, noTime);
        EXPECT_EQ(stopped.fault, JpegRecoder::Fault::TooCostly) << orientation;
        EXPECT_EQ(stopped.why, "picture takes too long to read") << orientation;
    }
}

} // namespace
