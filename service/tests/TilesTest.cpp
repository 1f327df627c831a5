/*
 * Fetches map tiles over HTTP and checks status, PNG header and caching headers. The parameterised
 * cases share one service, created before the first and destroyed after the last, and each
 * compares one address with its expected status; only a 200 is examined further. The caching test
 * starts a service of its own and first collects the ETags of two neighbouring tiles. It then
 * sends them back in hand-written requests, to see a matching one answered with 304 and a foreign
 * one with the full tile.
 */
#include "support/TestService.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

// Reads four bytes from at, which the caller must know to exist. The casts to unsigned char keep a
// byte of 0x80 or more from turning negative where char is signed, and the first byte is widened
// before its shift by 24 because it could overflow an int. The bytes 00 00 01 00 give 256.
std::uint32_t bigEndian(const std::string& bytes, std::size_t at)
{
    return (std::uint32_t(static_cast<unsigned char>(bytes[at])) << 24) |
           (static_cast<unsigned char>(bytes[at + 1]) << 16) |
           (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
}

struct TileCase {
    const char* path;
    int status;
};

// One service for every case: tiles depend on nothing the cases change.
class Tiles : public testing::TestWithParam<TileCase> {
protected:
    static void SetUpTestSuite() { s_service = std::make_unique<TestService>(); }
    static void TearDownTestSuite() { s_service.reset(); }
    static std::unique_ptr<TestService> s_service;
};

std::unique_ptr<TestService> Tiles::s_service;

} // namespace

TEST_P(Tiles, AnAddressGetsItsTileOrTheReasonItHasNone)
{
    const auto reply = s_service->get(GetParam().path);
    ASSERT_EQ(reply.status, GetParam().status) << reply.body;
    // A refusal carries no picture, so the checks below would fail on a 404 or 400 that is quite
    // right.
    if (reply.status != 200)
        return;
    EXPECT_EQ(reply.headers.at("Content-Type"), "image/png");
    // Must stop the test when it fails, since the reads below reach up to byte 23.
    ASSERT_GT(reply.body.size(), 24u);
    EXPECT_EQ(reply.body.substr(0, 8), "\x89PNG\r\n\x1a\n");
    // A PNG starts with 8 bytes of signature, then the length and type of the IHDR chunk, 4 bytes
    // each. That puts the width at 16 and the height at 20.
    EXPECT_EQ(bigEndian(reply.body, 16), 256u);
    EXPECT_EQ(bigEndian(reply.body, 20), 256u);
    EXPECT_EQ(reply.headers.at("Cache-Control"), "public, max-age=3600");
    EXPECT_FALSE(reply.headers.at("ETag").empty());
}

// Zoom z has 2^z tiles along each axis, numbered from 0: zoom 3 ends at 7, so 8 gets a 404, and
// zoom 19 ends at 524287. A well-formed number out of range is a 404, while one with too many
// digits counts as malformed: zoom 999999 gives 404 but 1234567 gives 400. %32 encodes the digit 2
// and is still refused.
INSTANTIATE_TEST_SUITE_P(Addresses, Tiles,
                         testing::Values(
                             // Valid: the whole world, a street of Prague, the deepest zoom's last tile.
                             TileCase{"/tiles/0/0/0.png", 200}, TileCase{"/tiles/16/35393/22203.png", 200},
                             TileCase{"/tiles/19/524287/524287.png", 200},
                             // Out of range: no such tile.
                             TileCase{"/tiles/20/0/0.png", 404}, TileCase{"/tiles/3/8/0.png", 404},
                             TileCase{"/tiles/3/0/8.png", 404}, TileCase{"/tiles/19/524288/0.png", 404},
                             TileCase{"/tiles/999999/0/0.png", 404},
                             // Malformed: not a tile address at all.
                             TileCase{"/tiles/", 400}, TileCase{"/tiles/16/1", 400},
                             TileCase{"/tiles/16/1/2", 400}, TileCase{"/tiles/16/1/2.jpg", 400},
                             TileCase{"/tiles/a/1/2.png", 400}, TileCase{"/tiles/16/-1/2.png", 400},
                             TileCase{"/tiles/16/+1/2.png", 400}, TileCase{"/tiles/16//2.png", 400},
                             TileCase{"/tiles/16/1/2/3.png", 400}, TileCase{"/tiles/16/1/%32.png", 400},
                             TileCase{"/tiles/16/1/.png", 400}, TileCase{"/tiles/1234567/0/0.png", 400},
                             TileCase{"/tiles/16/99999999999999999999/0.png", 400},
                             TileCase{"/tiles/../../etc/passwd.png", 400}));

TEST(TilesCaching, ATileIsTheSameEachTimeAndARevalidationGetsNoBody)
{
    TestService service;
    const auto first = service.get("/tiles/16/35393/22203.png");
    ASSERT_EQ(first.status, 200);
    EXPECT_EQ(service.get("/tiles/16/35393/22203.png").body, first.body);
    // Each place has its own streets.
    const auto next = service.get("/tiles/16/35394/22203.png");
    EXPECT_NE(next.body, first.body);
    EXPECT_NE(next.headers.at("ETag"), first.headers.at("ETag"));

    const std::string etag = first.headers.at("ETag");
    // Written out by hand to carry the If-None-Match header, with the ETag exactly as the service
    // sent it.
    const auto again = service.http().send("GET /tiles/16/35393/22203.png HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                           "If-None-Match: " +
                                           etag + "\r\n\r\n");
    EXPECT_EQ(again.status, 304);
    EXPECT_TRUE(again.body.empty());
    EXPECT_EQ(again.headers.at("ETag"), etag);
    EXPECT_EQ(again.headers.at("Cache-Control"), "public, max-age=3600");
    // Another tile's ETag is no revalidation of this one.
    const auto other = service.http().send("GET /tiles/16/35393/22203.png HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                           "If-None-Match: " +
                                           next.headers.at("ETag") + "\r\n\r\n");
    EXPECT_EQ(other.status, 200);
    EXPECT_EQ(other.body, first.body);
}
