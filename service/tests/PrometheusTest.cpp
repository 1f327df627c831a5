// The metrics as the real Prometheus (Debian's) scrapes and reads them.
#include "support/Eventually.h"
#include "support/FreePort.h"
#include "support/HttpClient.h"
#include "support/ServiceProcess.h"
#include "support/TestDatabase.h"

#include <boost/json.hpp>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Gives each test a running service with a second listener for its metrics, on a database in a
// folder of its own. The fixture stops the service and requires exit code 0, so an unclean stop
// fails any test here.
class Prometheus : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test's name keep tests that run at the same time out of each
        // other's folders.
        folder = fs::temp_directory_path() / ("velmora-prometheus-" + std::to_string(::getpid()) + "-" +
                                              testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        database = std::make_unique<TestDatabase>(folder.string());
        // Picked beforehand and not left to the service, because the Prometheus configuration has
        // to name the port.
        metricsPort = freeLoopbackPort();
        ASSERT_TRUE(service.start({"serve", "--listen", "127.0.0.1:0", "--db", database->address(),
                                   "--metrics-listen", "127.0.0.1:" + std::to_string(metricsPort)}));
    }
    void TearDown() override
    {
        // The service goes first, then the database it uses, and last the folder that holds the
        // files of both.
        service.signal(SIGTERM);
        EXPECT_EQ(service.wait(), 0);
        database.reset();
        fs::remove_all(folder);
    }

    // GET on a loopback port; status 0 while nothing answers there.
    static HttpClient::Response get(std::uint16_t port, const std::string& target)
    {
        try {
            return HttpClient(port).get(target);
        } catch (const std::exception&) {
            // An empty response in place of an exception lets a caller poll with a plain
            // comparison of the status.
            return {};
        }
    }

    fs::path folder;
    std::unique_ptr<TestDatabase> database;
    std::uint16_t metricsPort = 0;
    ServiceProcess service;
};

// What Prometheus's query API answers for `query` at this moment: the first sample's value, or -1.
double queried(std::uint16_t port, const std::string& encodedQuery)
{
    HttpClient::Response reply;
    try {
        reply = HttpClient(port).get("/api/v1/query?query=" + encodedQuery);
    } catch (const std::exception&) {
        // A counter cannot be negative, so -1 cannot be mistaken for a value. It covers a server
        // that is still starting, an error status and a series not scraped yet, and callers simply
        // try again.
        return -1;
    }
    if (reply.status != 200)
        return -1;
    const boost::json::value answer = boost::json::parse(reply.body);
    const auto& result = answer.at("data").at("result").as_array();
    if (result.empty())
        return -1;
    // Prometheus gives a sample as a pair of time and value, with the value as a string:
    // [1700000000, "3"] yields 3.
    return std::stod(std::string(result[0].at("value").as_array()[1].as_string()));
}

} // namespace

TEST_F(Prometheus, ScrapesTheMetricsListenerAndAnswersForARequestCounterThatMoved)
{
    // Its own Prometheus: a loopback port, a data folder and a configuration of the test's.
    const std::uint16_t port = freeLoopbackPort();
    {
        std::ofstream config(folder / "prometheus.yml");
        // One second between scrapes lets a changed counter show up within the time the test
        // waits.
        config << "global:\n  scrape_interval: 1s\n  evaluation_interval: 1s\n"
                  "scrape_configs:\n  - job_name: velmora\n    static_configs:\n"
                  "      - targets: ['127.0.0.1:"
               << metricsPort << "']\n";
    }
    ServiceProcess prometheus;
    // The echo gives the process a first line of output at once. exec then puts Prometheus in the
    // shell's place, so the SIGTERM below reaches Prometheus itself and the exit code is its own.
    ASSERT_TRUE(prometheus.startProgram(
        {"/bin/sh", "-c",
         "echo started; exec /usr/bin/prometheus --config.file=" + (folder / "prometheus.yml").string() +
             " --storage.tsdb.path=" + (folder / "data").string() + " --web.listen-address=127.0.0.1:" +
             std::to_string(port) + " 2>" + (folder / "prometheus.log").string()}));
    HttpClient http(service.port());
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(http.get("/health").status, 200);
    // Decoded this is velmora_http_requests_total{route="/health",status="200"}. The braces,
    // quotes and equals signs are encoded to fit into a query string.
    const std::string health = "velmora_http_requests_total%7Broute%3D%22%2Fhealth%22%2Cstatus%3D%22200%22%7D";
    EXPECT_TRUE(eventually([&] { return queried(port, health) == 3; }));
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(http.get("/health").status, 200);
    // 3 from before and 4 more make 7: the counter adds up over several scrapes and does not start
    // again.
    EXPECT_TRUE(eventually([&] { return queried(port, health) == 7; }));
    // Every scrape was taken whole: the target is up, its exposition parsed.
    EXPECT_EQ(queried(port, "up%7Bjob%3D%22velmora%22%7D"), 1);
    prometheus.signal(SIGTERM);
    EXPECT_EQ(prometheus.wait(), 0);
}

TEST_F(Prometheus, PromtoolFindsNothingWrongWithTheExposition)
{
    HttpClient http(service.port());
    // A bit of everything: a route with a histogram, a 404, a refusal from the headers.
    http.get("/health");
    http.get("/nothing");
    // The length announced is enormous and no body follows, so the answer has to come from the
    // headers alone.
    http.send("POST /health HTTP/1.1\r\nHost: x\r\nContent-Length: 999999999\r\n\r\n");
    HttpClient::Response scraped;
    // The assignment inside the condition leaves the successful response in scraped, and the very
    // text that was fetched is what gets checked.
    ASSERT_TRUE(eventually([&] { return (scraped = get(metricsPort, "/metrics")).status == 200; }));
    {
        std::ofstream out(folder / "scrape.txt");
        out << scraped.body;
    }
    ServiceProcess promtool;
    // The shell joins promtool's errors to its output and adds the exit code as a last line, so
    // one text holds both the complaints and the result.
    ASSERT_TRUE(promtool.startProgram({"/bin/sh", "-c",
                                       "/usr/bin/promtool check metrics <" + (folder / "scrape.txt").string() +
                                           " 2>&1; echo \"exit $?\""}));
    // With nothing to complain about, the first line is "exit 0" and the rest is empty, which
    // gives "exit 0\n". Any warning would come first and break the comparison, even with exit code
    // 0.
    const std::string said = promtool.firstLine() + "\n" + promtool.restOfOutput();
    promtool.wait();
    EXPECT_EQ(said, "exit 0\n") << said << scraped.body;
}
