// A SQLite database copied into PostgreSQL answers the app byte for byte as the file did.
#include "auth/Md5.h"
#include "support/HttpClient.h"
#include "support/ServiceProcess.h"
#include "support/TestDatabase.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <regex>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Seeds a SQLite file with demo companies, copies it into a PostgreSQL database and then asks
// services on both the same questions. The steps depend on each other: the seed prints the
// password that the final login needs, and the copy has to end before the services start on its
// target. Three services answer each request, one on the file and two on the copy, and the file's
// reply is the measure for the other two. The fixture owns the folder, the source file's path and
// the target database.
class CopyToPostgres : public testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() / ("velmora-copy-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        file = (folder / "source.sqlite").string();
        target = std::make_unique<TestDatabase>(folder.string());
    }
    void TearDown() override
    {
        // The database was made with this folder's path, so it is released before the folder is
        // deleted.
        target.reset();
        fs::remove_all(folder);
    }

    fs::path folder;
    std::string file;
    std::unique_ptr<TestDatabase> target;
};

// Replies name the serving address in their picture links: the same once the address is taken out.
std::string withoutAddress(std::string body, std::uint16_t port)
{
    return std::regex_replace(body, std::regex("127\\.0\\.0\\.1:" + std::to_string(port)), "SERVICE");
}

TEST_F(CopyToPostgres, GivesTheSameRepliesForCatalogueSearchAndDetail)
{
    // Without the cluster the test fails here; it is not skipped.
    ASSERT_TRUE(TestDatabase::postgres()) << "runs against the PostgreSQL test cluster";
    ServiceProcess seed;
    ASSERT_TRUE(seed.start({"seed-demo", "--db", file, "--companies", "1500"}));
    // Reads the seed's output to its end before waiting for the exit code; the owner's password is
    // in it.
    const std::string owners = seed.restOfOutput();
    ASSERT_EQ(seed.wait(), 0);
    std::smatch owner;
    // Group 1 is the password printed after the demo owner's address. The match points into
    // `owners`, which therefore has to stay alive and unchanged until the login below.
    ASSERT_TRUE(std::regex_search(owners, owner, std::regex("majitel@velmora\\.test / (\\S+)"))) << owners;

    ServiceProcess copy;
    ASSERT_EQ(copy.run({"copy", "--from", file, "--to", target->address()}), 0);
    // Compared with the number of companies asked of the seed, so rows lost in the copy show up
    // before any reply is compared.
    EXPECT_EQ(target->sql("SELECT COUNT(*) FROM company")[0][0], "1500");
    // Into a database that holds something already, never.
    EXPECT_EQ(copy.run({"copy", "--from", file, "--to", target->address()}), 1);

    // Port 0 lets each service take a free port, which port() then reports. The last two share one
    // database, so a difference between them comes from how they search and not from the data.
    ServiceProcess onFile, onPostgres, walking;
    ASSERT_TRUE(onFile.start({"serve", "--listen", "127.0.0.1:0", "--db", file}));
    ASSERT_TRUE(onPostgres.start({"serve", "--listen", "127.0.0.1:0", "--db", target->address()}));
    // Without room for any word's matches, every search takes the index walk that very common words take.
    ASSERT_TRUE(walking.start(
        {"serve", "--listen", "127.0.0.1:0", "--db", target->address(), "--search-cache-mib", "0"}));
    HttpClient a(onFile.port()), b(onPostgres.port()), c(walking.port());
    // The order matters. The third request asks for 50 rows from 0, which the first two fetched as
    // 0 to 24 and 25 to 49; moved ahead of them, it would no longer be answered from kept values.
    const char* const requests[] = {
        "/json.2.0.5.php?gps_lat_a=50&gps_lat_b=0755&gps_lon_a=14&gps_lon_b=4378&beginWith=0&showCount=25&"
        "square=10",
        "/json.2.0.5.php?gps_lat_a=50&gps_lat_b=0755&gps_lon_a=14&gps_lon_b=4378&beginWith=25&showCount=25&"
        "square=10",
        // The rows of the two pages before, now written from the values the instance kept of them.
        "/json.2.0.5.php?gps_lat_a=50&gps_lat_b=0755&gps_lon_a=14&gps_lon_b=4378&beginWith=0&showCount=50&"
        "square=11",
        "/json.2.0.5.php?gps_lat_a=49&gps_lat_b=19&gps_lon_a=16&gps_lon_b=6&beginWith=0&showCount=50&square="
        "150",
        "/json.2.0.5.php?gps_lat_a=50&gps_lat_b=&gps_lon_a=15&gps_lon_b=&beginWith=0&showCount=25&square=2",
        "/search.2.0.5.php?fulltext=pek&gps_lat_a=50&gps_lat_b=&gps_lon_a=15&gps_lon_b=&square=2000&prace="
        "false",
        "/search.2.0.5.php?fulltext=PEK%C3%81RNA%20praha&gps_lat_a=50&gps_lat_b=&gps_lon_a=15&gps_lon_b=&"
        "square=2000&prace=false",
        "/search.2.0.5.php?fulltext=kavarna&gps_lat_a=50&gps_lat_b=&gps_lon_a=15&gps_lon_b=&square=300&prace="
        "true",
        "/search.2.0.5.php?fulltext=k%C5%99%C3%AD&gps_lat_a=49&gps_lat_b=&gps_lon_a=17&gps_lon_b=&square=500&"
        "prace=false",
        "/search.2.0.5.php?fulltext=&gps_lat_a=50&gps_lat_b=&gps_lon_a=15&gps_lon_b=&square=300&prace=false&"
        "cat=3",
        "/search.2.0.5.php?fulltext=nic-takov%C3%A9ho&gps_lat_a=50&gps_lat_b=&gps_lon_a=15&gps_lon_b=&square="
        "300&prace=false",
        // Mistyped words, the suggestions and the open-now lists: the same decisions in both stores.
        "/search.2.0.5.php?fulltext=pekrna&gps_lat_a=50&gps_lat_b=&gps_lon_a=15&gps_lon_b=&square=2000&prace="
        "false",
        "/search.2.0.5.php?fulltext=kadrenictvi&gps_lat_a=50&gps_lat_b=&gps_lon_a=15&gps_lon_b=&square=300&"
        "prace=false",
        "/search.2.0.5.php?fulltext=pekrna%20prah&gps_lat_a=50&gps_lat_b=&gps_lon_a=15&gps_lon_b=&square="
        "2000&"
        "prace=false",
        "/search.2.0.5.php?fulltext=autoservs&gps_lat_a=50&gps_lat_b=&gps_lon_a=15&gps_lon_b=&square=300&"
        "prace="
        "true",
        // One letter with a rare filter: a walk nearest first on both.
        "/search.2.0.5.php?fulltext=p&gps_lat_a=50&gps_lat_b=08&gps_lon_a=14&gps_lon_b=42&square=100&prace="
        "true",
        "/search.2.0.5.php?fulltext=k&gps_lat_a=49&gps_lat_b=2&gps_lon_a=16&gps_lon_b=6&square=30&prace="
        "false&"
        "cat=3&otevreno=1",
        "/api/suggestions?fulltext=pek&gps_lat_a=50&gps_lat_b=0755&gps_lon_a=14&gps_lon_b=4378&square=10",
        "/api/suggestions?fulltext=p&gps_lat_a=49&gps_lat_b=2&gps_lon_a=16&gps_lon_b=6&square=10",
        "/api/suggestions?fulltext=kvetinarstv&gps_lat_a=50&gps_lat_b=&gps_lon_a=15&gps_lon_b=&square=50",
        "/json.2.0.5.php?gps_lat_a=50&gps_lat_b=0755&gps_lon_a=14&gps_lon_b=4378&beginWith=0&showCount=25&"
        "square=10&otevreno=1",
        "/search.2.0.5.php?fulltext=pek&gps_lat_a=50&gps_lat_b=&gps_lon_a=15&gps_lon_b=&square=2000&prace="
        "false&"
        "otevreno=1",
        "/json_detail.2.0.1.php?id=1",
        "/json_detail.2.0.1.php?id=777",
        "/json_detail.2.0.1.php?id=999999",
    };
    // Each service gets the whole list in the same order, so what one request leaves behind for
    // the next is alike on all three.
    for (const char* request : requests) {
        const auto left = a.get(request), right = b.get(request), walked = c.get(request);
        // Also holds for requests that find nothing, such as id=999999 with 1500 companies seeded.
        // Only the file's status is checked; the other two services are held to its body.
        EXPECT_EQ(left.status, 200) << request;
        EXPECT_EQ(withoutAddress(left.body, onFile.port()), withoutAddress(right.body, onPostgres.port()))
            << request;
        // The same comparison for the index walk: it must find the same rows in the same order as
        // the usual search.
        EXPECT_EQ(withoutAddress(left.body, onFile.port()), withoutAddress(walked.body, walking.port()))
            << request;
    }
    // The owners' password hashes came along: the demo owner logs in.
    const auto login =
        b.get("/checkUserHash.2.0.1.php?user=majitel%40velmora.test&pass=" + Md5::hex(owner[1].str()));
    // The request carries the MD5 of the password the seed printed, with the @ of the address
    // written as %40. It succeeds only if the owner's account came over with a hash that still
    // matches.
    EXPECT_NE(login.body.find("\"success\":true"), std::string::npos) << login.body;
}

} // namespace
