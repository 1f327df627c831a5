/*
 * These tests upload pictures through the save addresses of a running service and then look at
 * what was stored and served. The fixture makes an owner with one company and a login token;
 * upload() sends a picture, detail() reads the company back, and written() sums up the database.
 * Accepted pictures are fetched again from the address in the detail and decoded. For refused
 * ones, written() must give the same text before and after.
 */
#include "encoding/Base64.h"
#include "http/QueryParser.h"
#include "pages/Canvas.h"
#include "pages/PngWriter.h"
#include "support/SaveRequest.h"
#include "support/TestJpeg.h"
#include "support/TestService.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

namespace json = boost::json;

namespace {

class PictureUpload : public testing::Test {
protected:
    void SetUp() override
    {
        owner = service.addUser("owner@test.cz", "heslo-owner");
        Company c = TestService::company("Pekárna", 50, 15);
        c.ownerId = owner;
        // Both pictures start with known addresses, so a test can tell the one that was replaced
        // from the one that must stay.
        c.urlImg = "/media/demo/logo/1.png";
        c.nabidkaUrl = "/media/demo/offer/1.png";
        company = service.addCompany(c);
        token = service.login("owner%40test.cz", "heslo-owner");
    }

    // The form key decides the whole request: "img" saves the profile part through one address,
    // any other key the offer part through another, with its own flags.
    HttpClient::Response upload(const std::string& formKey, const std::string& base64)
    {
        const bool logo = formKey == "img";
        SaveRequest save(company);
        if (logo)
            save.add("first", "1");
        else
            save.add("second", "1").add("date", "1");
        save.add("token", token);
        return service.http().post(save.target(logo ? "/mobileEdit2.0.4.php" : "/mobileEdit2.0.7.php"),
                                   formKey + "=" + QueryParser::encode(base64));
    }

    // Reads the company through the public detail reply, so the tests see what a client would. It
    // throws if no company comes back.
    json::object detail()
    {
        const auto reply = service.getJson("/json_detail.2.0.1.php?id=" + std::to_string(company));
        return reply.at("kovalith").as_array().at(0).as_object();
    }

    // A served address as the test's client asks for it: the path on this service.
    static std::string pathOf(const json::value& url)
    {
        const std::string text(url.as_string());
        const auto at = text.find("/media/");
        return at == std::string::npos ? text : text.substr(at);
    }

    // Everything an upload could have changed.
    std::string written()
    {
        // The number of pictures comes first, then the fields of each company joined into one
        // text. IFNULL is needed because one NULL makes the whole joined text NULL, and
        // group_concat would then leave the company out.
        return service.sqlValue("SELECT (SELECT COUNT(*) FROM picture) || '|' || group_concat(nazev || url_img || "
                                "nabidka_url || IFNULL(offer_date, '') || ulice, ';') FROM company");
    }

    TestService service;
    std::int64_t owner = 0, company = 0;
    std::string token;
};

// The file sent carries a position and a device name in its Exif text, and neither may be in the
// file that is served.
TEST_F(PictureUpload, AProfilePictureIsKeptUnderANewAddressAndServedWithoutMetadata)
{
    const std::string jpeg = TestJpeg::withExif(TestJpeg::make(640, 480), 1, "GPS 50.0878 14.4205 Pixel 8");
    const auto reply = upload("img", Base64::encode(jpeg));
    ASSERT_EQ(reply.status, 200) << reply.body;
    const auto saved = detail();
    const std::string address = pathOf(saved.at("url_img"));
    EXPECT_TRUE(address.starts_with("/media/pictures/")) << address;
    // The save's own reply must name the new address as well, so that the client need not ask for
    // the detail.
    EXPECT_EQ(json::parse(reply.body).at("url_img"), saved.at("url_img"));
    EXPECT_EQ(pathOf(saved.at("nabidkaUrl")), "/media/demo/offer/1.png"); // the offer picture stays

    const auto served = service.get(address);
    ASSERT_EQ(served.status, 200);
    EXPECT_EQ(served.headers.at("Content-Type"), "image/jpeg");
    // Caches may keep the picture for a year (365 * 86,400 seconds) without asking again. This is
    // right only because a new picture gets a new address, as the next test checks.
    EXPECT_EQ(served.headers.at("Cache-Control"), "public, max-age=31536000, immutable");
    const auto decoded = TestJpeg::decode(served.body);
    ASSERT_TRUE(decoded.ok);
    EXPECT_EQ(decoded.width, 640);
    EXPECT_EQ(decoded.height, 480);
    EXPECT_FALSE(TestJpeg::hasMetadata(served.body));
    EXPECT_EQ(served.body.find("Pixel 8"), std::string::npos);
    // Different bytes show that the picture was written anew and not passed through.
    EXPECT_NE(served.body, jpeg);

    // The ETag answers a revalidation with 304 and no body.
    const std::string etag = served.headers.at("ETag");
    // The request is written by hand to add the If-None-Match header.
    const auto again = service.http().send("GET " + address + " HTTP/1.1\r\nHost: 127.0.0.1\r\nIf-None-Match: " +
                                           etag + "\r\n\r\n");
    EXPECT_EQ(again.status, 304);
    EXPECT_TRUE(again.body.empty());
    // The name has the right form but belongs to no stored picture.
    EXPECT_EQ(service.get("/media/pictures/" + std::string(64, 'a') + ".jpg").status, 404);
}

TEST_F(PictureUpload, AnOfferPictureGetsItsOwnAddressAndEachNewPictureANewOne)
{
    ASSERT_EQ(upload("imgNabidka", Base64::encode(TestJpeg::make(1024, 768))).status, 200);
    const auto first = detail();
    const std::string firstAddress = pathOf(first.at("nabidkaUrl"));
    EXPECT_TRUE(firstAddress.starts_with("/media/pictures/"));
    EXPECT_EQ(pathOf(first.at("url_img")), "/media/demo/logo/1.png");
    EXPECT_TRUE(first.at("offerDate").is_string());

    ASSERT_EQ(upload("imgNabidka", Base64::encode(TestJpeg::make(800, 600))).status, 200);
    const std::string secondAddress = pathOf(detail().at("nabidkaUrl"));
    // The old address may still be cached as unchanging, so reusing it would keep showing the old
    // picture.
    EXPECT_NE(secondAddress, firstAddress);
    const auto decoded = TestJpeg::decode(service.get(secondAddress).body);
    EXPECT_EQ(decoded.width, 800);
    EXPECT_EQ(decoded.height, 600);
}

// One Exif orientation with the size and the corner colour expected after turning. The source is
// 64 wide and 32 high, and values 5 to 8 swap the sides.
struct OrientationCase {
    int orientation;
    int width, height;
    bool redTopLeft; // the source's left half is red, its right half blue
};

class PictureOrientation : public PictureUpload, public testing::WithParamInterface<OrientationCase> {};

TEST_P(PictureOrientation, TheCamerasOrientationIsAppliedBeforeThePictureIsKept)
{
    const auto& param = GetParam();
    const std::string jpeg = TestJpeg::withExif(TestJpeg::make(64, 32), param.orientation, "camera");
    ASSERT_EQ(upload("img", Base64::encode(jpeg)).status, 200);
    const auto decoded = TestJpeg::decode(service.get(pathOf(detail().at("url_img"))).body);
    ASSERT_TRUE(decoded.ok);
    EXPECT_EQ(decoded.width, param.width);
    EXPECT_EQ(decoded.height, param.height);
    // Red is compared with blue instead of with exact values, because JPEG changes colours
    // slightly.
    EXPECT_EQ(decoded.topLeft[0] > decoded.topLeft[2], param.redTopLeft)
        << int(decoded.topLeft[0]) << " " << int(decoded.topLeft[2]);
}

// Orientation 6 turns the picture a quarter clockwise: the red left half becomes the top, so the
// corner is red. Orientation 8 turns it the other way and brings the blue half to the top.
// Orientation 4 flips top and bottom only, which leaves red on the left.
INSTANTIATE_TEST_SUITE_P(Exif, PictureOrientation,
                         testing::Values(OrientationCase{1, 64, 32, true}, OrientationCase{2, 64, 32, false},
                                         OrientationCase{3, 64, 32, false}, OrientationCase{4, 64, 32, true},
                                         OrientationCase{5, 32, 64, true}, OrientationCase{6, 32, 64, true},
                                         OrientationCase{7, 32, 64, false}, OrientationCase{8, 32, 64, false}));

struct RefusedCase {
    const char* name;
    std::string base64;
};

class RefusedPicture : public PictureUpload, public testing::WithParamInterface<RefusedCase> {};

// Each bad picture is tried as profile and as offer picture, since the two go through different
// save addresses.
TEST_P(RefusedPicture, IsA400WithNothingWritten)
{
    const std::string before = written();
    for (const char* key : {"img", "imgNabidka"}) {
        const auto reply = upload(key, GetParam().base64);
        EXPECT_EQ(reply.status, 400) << key << ": " << reply.body;
    }
    EXPECT_EQ(written(), before);
}

// A valid picture in another format, so its refusal is about the format and not about damage.
std::string png()
{
    const Canvas canvas(32, 32, {{255, 255, 255}, {200, 30, 30}});
    return PngWriter::encode(canvas);
}

// The claimed sizes stand in the header only; the files themselves are small. Each is over one
// limit at a time where it can be: 4100 x 16 is too wide but has just 65,600 pixels, while 4096 x
// 4000 is exactly as wide as allowed but has 16,384,000 pixels.
INSTANTIATE_TEST_SUITE_P(
    Uploads, RefusedPicture,
    testing::Values(RefusedCase{"NotBase64", "/9j/4AAQ*Sk$Z"}, RefusedCase{"Empty", ""},
                    RefusedCase{"Png", Base64::encode(png())},
                    RefusedCase{"Truncated", Base64::encode(TestJpeg::make(400, 300).substr(0, 2000))},
                    RefusedCase{"DecompressionBomb", Base64::encode(TestJpeg::claimingSize(TestJpeg::make(64, 64), 30000, 30000))},
                    RefusedCase{"WiderThan4096", Base64::encode(TestJpeg::claimingSize(TestJpeg::make(64, 64), 4100, 16))},
                    RefusedCase{"Over16Megapixels", Base64::encode(TestJpeg::claimingSize(TestJpeg::make(64, 64), 4096, 4000))},
                    RefusedCase{"ThousandsOfScans", Base64::encode(TestJpeg::withScans(64, 64, 2000))},
                    RefusedCase{"TextNotPicture", Base64::encode("JFIF but not really a picture")}),
    [](const auto& info) { return std::string(info.param.name); });

// Too large a body gives 413 and a missing picture field 400, and neither may leave anything in
// the database.
TEST_F(PictureUpload, ABodyOver12MegabytesOrWithoutAPictureIsRefusedWithNothingWritten)
{
    const std::string before = written();
    SaveRequest save(company);
    save.add("first", "1").add("token", token);
    const std::string target = save.target("/mobileEdit2.0.4.php");
    // One character more than 12 * 1024 * 1024, after the field name. The letter A is valid
    // Base64, so the size is what gets it refused.
    const auto big = service.http().post(target, "img=" + std::string(12 * 1024 * 1024 + 1, 'A'));
    EXPECT_EQ(big.status, 413);
    const auto none = service.http().post(target, "picture=abc");
    EXPECT_EQ(none.status, 400);
    EXPECT_EQ(written(), before);
}

} // namespace
