// The access log's and the service's own lines: the request id a reply carries, the time and level of
// every line, and JSON for machines.
#include "support/Eventually.h"
#include "support/HttpClient.h"
#include "support/ServiceProcess.h"
#include "support/TestDatabase.h"
#include "support/TestService.h"

#include <algorithm>
#include <boost/json.hpp>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty vector, as the first getline fails at once.
std::vector<std::string> lines(const fs::path& path)
{
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// The header holds its own line end, so it can be put straight into a raw request; an empty string
// sends no such line.
struct OfferedId {
    const char* name;
    std::string header; // the X-Request-Id line the client sends, if any
    const char* kept;   // the id the reply must carry; nullptr: a fresh one
};

class OfferedRequestId : public testing::TestWithParam<OfferedId> {};

TEST_P(OfferedRequestId, IsKeptWhenShortAndPlainAndEndsItsAccessLine)
{
    TestService service;
    // One known and one unknown path: the id and the access line must not depend on whether a
    // handler was found.
    for (const char* target : {"/health", "/no-such-endpoint"}) {
        const auto reply = service.http().send(std::string("GET ") + target + " HTTP/1.1\r\nHost: x\r\n" +
                                               GetParam().header + "\r\n");
        const std::string id = reply.headers.at("X-Request-Id");
        // Without a usable offer the service makes its own id of exactly 16 lower-case hex digits.
        if (GetParam().kept)
            EXPECT_EQ(id, GetParam().kept);
        else
            EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{16}"))) << id;
        // Read without polling, so the service has to have written the access line by the time the
        // client has its reply.
        const auto logged = lines(service.folder() / "access.log");
        ASSERT_FALSE(logged.empty());
        EXPECT_TRUE(logged.back().ends_with(" " + id)) << logged.back();
        EXPECT_NE(logged.back().find(std::string(" GET ") + target + " "), std::string::npos) << logged.back();
    }
}

// Lengths 64 and 65 pin the limit from both sides. The long id to keep is written out as a literal
// because `kept` is a bare pointer, which would dangle if it pointed into a temporary string.
INSTANTIATE_TEST_SUITE_P(
    Logs, OfferedRequestId,
    testing::Values(OfferedId{"None", "", nullptr},
                    OfferedId{"TheProxys", "X-Request-Id: 7f3a-b2.c9_e:1\r\n", "7f3a-b2.c9_e:1"},
                    OfferedId{"Longest", "X-Request-Id: " + std::string(64, 'a') + "\r\n",
                              "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"},
                    OfferedId{"TooLong", "X-Request-Id: " + std::string(65, 'a') + "\r\n", nullptr},
                    OfferedId{"WithASpace", "X-Request-Id: a b\r\n", nullptr},
                    OfferedId{"WithAQuote", "X-Request-Id: a\"b\r\n", nullptr},
                    OfferedId{"Empty", "X-Request-Id: \r\n", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Logs, ARequestRefusedFromItsHeadersCarriesAnIdToo)
{
    TestService service;
    // Announces a body of 999999999 bytes but sends none, so the 413 has to be decided from the
    // headers alone; a service waiting for the body would not answer.
    const auto reply = service.http().send(
        "POST /health HTTP/1.1\r\nHost: x\r\nX-Request-Id: big-one\r\nContent-Length: 999999999\r\n\r\n");
    EXPECT_EQ(reply.status, 413);
    EXPECT_EQ(reply.headers.at("X-Request-Id"), "big-one");
    const std::string logged = lines(service.folder() / "access.log").back();
    EXPECT_NE(logged.find(" POST /health 413 "), std::string::npos) << logged;
    EXPECT_TRUE(logged.ends_with(" big-one")) << logged;
}

// Both logs of a real process in each format: a line per event, each with its time and level.
struct FormatCase {
    // The two functions check a line with googletest expectations and also return the part the
    // test compares, so one test body serves each format.
    const char* name;
    std::vector<std::string> flags;
    // Checks one line of the service's own log; gives its message.
    std::function<std::string(const std::string&)> ownLine;
    // Checks one access line; gives its request id.
    std::function<std::string(const std::string&)> accessLine;
};

class LogLines : public testing::TestWithParam<FormatCase> {};

TEST_P(LogLines, CarryTheirTimeAndLevelInEitherFormat)
{
    const fs::path folder = fs::temp_directory_path() / ("velmora-logs-" + std::to_string(::getpid()) + "-" +
                                                         GetParam().name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    {
        // The inner block ends the client, the service and the database before the folder they use
        // is removed.
        TestDatabase database(folder.string());
        std::vector<std::string> args = {"serve",        "--listen", "127.0.0.1:0",
                                         "--db",         database.address(),
                                         "--access-log", (folder / "access.log").string(),
                                         "--log-file",   (folder / "service.log").string()};
        args.insert(args.end(), GetParam().flags.begin(), GetParam().flags.end());
        ServiceProcess service;
        ASSERT_TRUE(service.start(args));
        HttpClient http(service.port());
        std::vector<std::string> ids;
        // The second target carries an address in its query, which must not reach the access log.
        // The ids are kept in the order of the requests.
        for (const char* target : {"/health", "/nothing?email=jana%40x.cz"})
            ids.push_back(http.get(target).headers.at("X-Request-Id"));
        // The reopening is waited for, as a SIGTERM sent right behind could end the service before
        // it has written that line.
        service.signal(SIGHUP);
        ASSERT_TRUE(eventually([&] {
            std::ifstream in(folder / "service.log");
            return std::string(std::istreambuf_iterator<char>(in), {}).find("logs reopened") != std::string::npos;
        }));
        service.signal(SIGTERM);
        // Waiting for the exit also means that both logs are complete when they are read below.
        EXPECT_EQ(service.wait(), 0);

        // Every line is checked; the store may say more at its start (how many positions it read).
        const std::vector<std::string> expected = {
            "listening on http://127.0.0.1:" + std::to_string(service.port()), "logs reopened", "stopped"};
        // ownLine runs its checks on each line, but only the expected messages are collected.
        // Their order and number still count: a second "stopped" would make the vectors differ.
        std::vector<std::string> messages;
        for (const auto& line : lines(folder / "service.log"))
            if (const std::string message = GetParam().ownLine(line);
                std::find(expected.begin(), expected.end(), message) != expected.end())
                messages.push_back(message);
        EXPECT_EQ(messages, expected);
        std::vector<std::string> logged;
        for (const auto& line : lines(folder / "access.log")) {
            EXPECT_EQ(line.find("jana"), std::string::npos) << line;
            logged.push_back(GetParam().accessLine(line));
        }
        // Equal vectors mean one access line per request, in the order sent, with the id its reply
        // carried.
        EXPECT_EQ(logged, ids);
    }
    fs::remove_all(folder);
}

// The seconds may be followed by exactly three decimals, as in 12:00:00.250Z, and the closing Z is
// required. The decimals form a capture group, which shifts the numbers of the groups that follow.
const std::string kStamp = R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(\.\d{3})?Z)";

// Group 1 is the stamp's decimals, 2 the level and 3 the message. When nothing matches, m is empty
// and the whole line comes back, so a bad line is reported without reading a missing group.
std::string textOwnLine(const std::string& line)
{
    std::smatch m;
    EXPECT_TRUE(std::regex_match(line, m, std::regex(kStamp + " (info|warning|error) (.*)"))) << line;
    return m.size() > 3 ? m[3].str() : line;
}

// Group 1 is again the stamp's decimals, so the id at the end of the line is group 2.
std::string textAccessLine(const std::string& line)
{
    std::smatch m;
    EXPECT_TRUE(std::regex_match(line, m, std::regex(kStamp + R"( 127\.0\.0\.1 GET \S+ \d{3} \d+ \d+ (\S+))")))
        << line;
    return m.size() > 2 ? m[2].str() : line;
}

// One JSON object with a time of the same form and a level; `key` of it as text.
std::string jsonField(const std::string& line, const char* key, const char* level = nullptr)
{
    // Parsing with an error code instead of an exception lets a broken line fail its expectation
    // and the test go on to the next.
    boost::system::error_code ec;
    const boost::json::value v = boost::json::parse(line, ec);
    EXPECT_FALSE(ec) << line;
    if (ec || !v.is_object())
        return line;
    EXPECT_TRUE(std::regex_match(std::string(v.at("time").as_string()), std::regex(kStamp))) << line;
    const std::string said(v.at("level").as_string());
    // A given level must match exactly, as for access lines with "info"; without one, any of the
    // three levels will do.
    EXPECT_TRUE(level ? said == level : said == "info" || said == "warning" || said == "error") << line;
    return std::string(v.at(key).as_string());
}

// No flag and an explicit "text" share the same checkers, which makes text the default format. The
// JSON case names the field to return: "message" for the service's own log, "request_id" for the
// access log.
INSTANTIATE_TEST_SUITE_P(
    Logs, LogLines,
    testing::Values(FormatCase{"Text", {}, textOwnLine, textAccessLine},
                    FormatCase{"TextNamed", {"--log-format", "text"}, textOwnLine, textAccessLine},
                    FormatCase{"Json",
                               {"--log-format", "json"},
                               [](const std::string& line) { return jsonField(line, "message"); },
                               [](const std::string& line) { return jsonField(line, "request_id", "info"); }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
