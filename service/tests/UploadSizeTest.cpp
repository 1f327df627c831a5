/*
 * Sends picture saves of chosen sizes to a TestService over a raw connection and checks the
 * status, the reply and the picture table against the case. Each case builds a head that gives the
 * size as Content-Length or announces chunked framing, then a form body of that many bytes. The
 * table at the end pairs both framings with sizes around 1 MiB and 12 MiB.
 */
#include "encoding/Base64.h"
#include "http/QueryParser.h"
#include "support/RawConnection.h"
#include "support/SaveRequest.h"
#include "support/TestJpeg.h"
#include "support/TestService.h"

#include <gtest/gtest.h>

namespace {

constexpr std::size_t kMiB = 1024 * 1024;

struct UploadCase {
    const char* name;
    // Counts the form before framing: in a chunked case the size lines and line ends come on top.
    std::size_t bytes; // of the whole form body
    bool chunked;
    int status;
};

// The route's own limit judges a picture save, whatever its size and framing: Beast's default of 1 MiB
// never applies.
class UploadSize : public testing::TestWithParam<UploadCase> {
protected:
    void SetUp() override
    {
        Company c = TestService::company("Pekárna", 50, 15);
        c.ownerId = service.addUser("owner@test.cz", "heslo-owner");
        company = service.addCompany(c);
        token = service.login("owner%40test.cz", "heslo-owner");
    }

    // A logo save whose form is filled up to `bytes` with a key the save does not read.
    std::string form(std::size_t bytes) const
    {
        std::string body = "img=" + QueryParser::encode(Base64::encode(TestJpeg::make(64, 48))) + "&pad=";
        // resize also cuts, so `bytes` must exceed the length of the encoded picture and its keys,
        // or the picture would be damaged.
        body.resize(bytes, 'x');
        return body;
    }

    std::string head(bool chunked, std::size_t bytes) const
    {
        const std::string target =
            SaveRequest(company).add("first", "1").add("token", token).target("/mobileEdit2.0.4.php");
        // "Connection: close" makes the service close after its answer, which readToEnd() needs in
        // order to return.
        return "POST " + target +
               " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n"
               "Content-Type: application/x-www-form-urlencoded\r\n" +
               (chunked ? std::string("Transfer-Encoding: chunked\r\n")
                        : "Content-Length: " + std::to_string(bytes) + "\r\n") +
               "\r\n";
    }

    static std::string chunks(const std::string& body)
    {
        constexpr std::size_t kChunk = 64 * 1024;
        std::string out;
        // The last piece may be shorter: 1 MiB + 1 byte gives sixteen chunks with the size line
        // "10000" (hex for 65536) and one with "1".
        for (std::size_t at = 0; at < body.size(); at += kChunk) {
            const std::string piece = body.substr(at, kChunk);
            char size[16];
            std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
            out += size + piece + "\r\n";
        }
        // The chunk of size zero tells the receiver that the body is complete.
        return out + "0\r\n\r\n";
    }

    TestService service;
    std::int64_t company = 0;
    std::string token;
};

TEST_P(UploadSize, IsJudgedByTheRoutesLimit)
{
    const UploadCase& c = GetParam();
    RawConnection connection(service.port());
    connection.send(head(c.chunked, c.bytes));
    // A length over the limit is refused from the headers: its body is not sent.
    if (c.chunked || c.status != 413)
        connection.send(c.chunked ? chunks(form(c.bytes)) : form(c.bytes));
    const std::string reply = connection.readToEnd();
    ASSERT_TRUE(reply.starts_with("HTTP/1.1 " + std::to_string(c.status))) << reply.substr(0, 400);
    const bool saved = reply.find("\"url_img\"") != std::string::npos;
    EXPECT_EQ(saved, c.status == 200) << reply.substr(0, 400);
    // Looks in the store as well as at the reply: a refused upload must leave no row, an accepted
    // one exactly one.
    EXPECT_EQ(service.sqlValue("SELECT COUNT(*) FROM picture"), saved ? "1" : "0");
}

// The limit is inclusive: 12 * 1048576 = 12582912 bytes pass and one more gets 413. The 11.9 MiB
// cases are cut to whole bytes, 12478054.
INSTANTIATE_TEST_SUITE_P(
    Server, UploadSize,
    testing::Values(UploadCase{"plainUnder1MiB", kMiB - 1, false, 200},
                    UploadCase{"plainOver1MiB", kMiB + 1, false, 200},
                    UploadCase{"plainNearly12MiB", std::size_t(11.9 * kMiB), false, 200},
                    UploadCase{"plainAt12MiB", 12 * kMiB, false, 200},
                    UploadCase{"plainOver12MiB", 12 * kMiB + 1, false, 413},
                    UploadCase{"chunkedUnder1MiB", kMiB - 1, true, 200},
                    UploadCase{"chunkedOver1MiB", kMiB + 1, true, 200},
                    UploadCase{"chunkedNearly12MiB", std::size_t(11.9 * kMiB), true, 200},
                    UploadCase{"chunkedAt12MiB", 12 * kMiB, true, 200},
                    UploadCase{"chunkedOver12MiB", 12 * kMiB + 1, true, 413}),
    [](const testing::TestParamInfo<UploadCase>& info) { return std::string(info.param.name); });

} // namespace
