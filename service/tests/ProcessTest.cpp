/*
 * Runs the service program as a process of its own and checks what shows from outside: its output,
 * exit codes, answers to signals, log files and what it leaves in the database. The fixture gives
 * a scratch folder and database. A typical test starts the service on port 0, learns the picked
 * port from it, talks HTTP to it, sends a signal and then waits for the exit code. Tests that
 * check stored data open the store themselves once the writing process has ended.
 */
#include "config/Settings.h"
#include "store/StoreOpener.h"
#include "support/Eventually.h"
#include "support/HttpClient.h"
#include "support/ScratchDatabaseTest.h"
#include "support/ServiceProcess.h"
#include "support/TestDatabase.h"

#include <atomic>
#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>
#include <boost/json.hpp>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Hands the tests the scratch folder and database of its base class; the processes get that
// database by address as their --db argument.
class Process : public ScratchDatabaseTest {
protected:
    Process()
        : ScratchDatabaseTest("velmora-process")
    {
    }

    // The store on the database the processes used, opened beside them.
    std::unique_ptr<Store> openStore()
    {
        Settings settings;
        settings.db = db;
        std::string error;
        auto store = StoreOpener::open(settings, 1, error);
        // A failed open is reported here with its reason and still returns null, because EXPECT
        // does not leave the function. Callers therefore assert the pointer before they use it.
        EXPECT_TRUE(store) << error;
        return store;
    }
};

TEST_F(Process, ServePrintsOneLineWithThePickedPortAndStopsCleanlyOnSigterm)
{
    ServiceProcess service;
    ASSERT_TRUE(service.start({"serve", "--listen", "127.0.0.1:0", "--db", db}));
    // regex_match wants the whole line to fit, so extra text before or after fails. The first
    // digit may not be 0, which proves that a real port is printed and not the 0 that was asked
    // for.
    EXPECT_TRUE(
        std::regex_match(service.firstLine(), std::regex("listening on http://127\\.0\\.0\\.1:[1-9][0-9]*")))
        << service.firstLine();
    HttpClient http(service.port());
    EXPECT_EQ(http.get("/health").body, "ok");
    service.signal(SIGTERM);
    EXPECT_EQ(service.restOfOutput(), "");
    EXPECT_EQ(service.wait(), 0);
}

TEST_F(Process, SigtermClosesHalfSentRequestsAtOnce)
{
    ServiceProcess service;
    ASSERT_TRUE(service.start({"serve", "--listen", "127.0.0.1:0", "--db", db}));
    boost::asio::io_context ioc;
    std::vector<boost::asio::ip::tcp::socket> sockets;
    // Half requests are on their way when the signal comes: the service does not wait for their rest.
    for (int i = 0; i < 20; ++i) {
        // The reference holds only until the next emplace_back, which may move the sockets to new
        // storage, so it is used within this round alone.
        auto& socket = sockets.emplace_back(ioc);
        socket.connect({boost::asio::ip::make_address("127.0.0.1"), service.port()});
        // The empty line that ends the headers is left out, so the service has no complete request
        // to answer yet.
        boost::asio::write(socket, boost::asio::buffer(std::string("GET /health HTTP/1.1\r\nHost: x\r\n")));
    }
    // Time for the service to accept the connections and read the halves before the signal.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    service.signal(SIGTERM);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    for (auto& socket : sockets) {
        boost::system::error_code ec;
        // Completes the request after the signal. The write may succeed locally although the other
        // side has closed, so it proves nothing by itself; the reading below decides.
        boost::asio::write(socket, boost::asio::buffer(std::string("\r\n")), ec);
        std::string reply;
        char buffer[512];
        // Reads until the connection ends or fails. A failed read_some returns 0 bytes, so the
        // append is harmless then, and a write that already failed skips the loop and leaves the
        // reply empty.
        while (!ec) {
            const std::size_t n = socket.read_some(boost::asio::buffer(buffer), ec);
            reply.append(buffer, n);
        }
        EXPECT_EQ(reply, "");
    }
    EXPECT_EQ(service.wait(), 0);
}

TEST_F(Process, ASecondServiceOnTheSamePortRefusesToStart)
{
    ServiceProcess first;
    ASSERT_TRUE(first.start({"serve", "--listen", "127.0.0.1:0", "--db", db}));
    // Every worker accepts from the one socket, so the port is still the first process's alone.
    ServiceProcess second;
    // The port is taken from the running process, so the two are certain to collide. The failed
    // start has to end with exit code 1 and must not disturb the first service, which is asked
    // again below.
    EXPECT_FALSE(
        second.start({"serve", "--listen", "127.0.0.1:" + std::to_string(first.port()), "--db", db}));
    EXPECT_EQ(second.wait(), 1);
    HttpClient http(first.port());
    EXPECT_EQ(http.get("/health").body, "ok");
}

TEST_F(Process, SigtermWritesEveryReplyItLoggedToKeepAliveClients)
{
    const std::string log = (folder / "access.log").string();
    ServiceProcess service;
    ASSERT_TRUE(service.start({"serve", "--listen", "127.0.0.1:0", "--db", db, "--access-log", log}));
    // 48 clients ask on their kept-alive connections, one request after the other, until the service
    // closes them: every reply it logged must have reached its client whole.
    std::atomic<int> received{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> clients;
    for (int i = 0; i < 48; ++i)
        clients.emplace_back([&] {
            try {
                // Made inside the try because connecting can throw too, and an exception leaving a
                // thread would end the whole test program.
                HttpClient http(service.port());
                while (true) {
                    const auto reply = http.get("/health");
                    // Reached only when the reply was read without an exception, so a reply cut
                    // off half way is not counted.
                    if (reply.status == 200 && reply.body == "ok")
                        ++received;
                    go = true;
                    // A reply that announces the close is the last one on this connection. It is
                    // counted above before the thread leaves.
                    if (!reply.keepAlive)
                        return;
                }
            } catch (const std::exception&) {
                // Closed by the stopping service, before a reply began or while none was due.
            }
        });
    // Holds the signal back until a first client has been answered; the pause after it lets the
    // others get into their stream of requests.
    while (!go.load())
        std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    service.signal(SIGTERM);
    for (auto& client : clients)
        client.join();
    // The log is read only after the process has ended, when no more lines can be added to it.
    EXPECT_EQ(service.wait(), 0);

    std::ifstream lines(log);
    int logged = 0;
    // The comparison adds 1 for a matching line and 0 for another.
    for (std::string line; std::getline(lines, line);)
        logged += line.find(" GET /health 200 ") != std::string::npos;
    // More than 48 lines for 48 clients means that at least one connection carried a second
    // request, so keep-alive was really in play.
    EXPECT_GT(logged, 48);
    // Equality checks both directions: a logged reply that got lost makes the left side smaller, a
    // reply sent but not logged makes it larger.
    EXPECT_EQ(received.load(), logged);
}

namespace {

std::string fileText(const fs::path& path)
{
    // A file that does not exist gives an empty text and no error, so the tests can poll for a
    // line in a log that is still to be created.
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

TEST_F(Process, SighupReopensBothLogsUnderTheirNames)
{
    const fs::path access = folder / "access.log", messages = folder / "service.log";
    ServiceProcess service;
    ASSERT_TRUE(service.start({"serve", "--listen", "127.0.0.1:0", "--db", db, "--access-log",
                               access.string(), "--log-file", messages.string()}));
    HttpClient http(service.port());
    EXPECT_EQ(http.get("/health?before").status, 200);
    // As logrotate does it: the files are moved, then the service is told.
    fs::rename(access, folder / "access.log.1");
    // A rename leaves open files open: until it is told, the service goes on writing into the
    // moved files. The signal must therefore come after both renames, or it would reopen the old
    // files.
    fs::rename(messages, folder / "service.log.1");
    service.signal(SIGHUP);
    // The service lives on and writes to new files under the old names.
    ASSERT_TRUE(eventually([&] { return fs::exists(access) && fs::exists(messages); }));
    // The query serves as a marker. "before" may stand only in the moved log and "after" must turn
    // up in the new one, which shows on which side of the switch a line was written.
    EXPECT_EQ(http.get("/health?after").status, 200);
    // Polled, since the log line may reach the file a moment after the client has its reply.
    EXPECT_TRUE(eventually([&] { return fileText(access).find("/health?after 200") != std::string::npos; }));
    EXPECT_EQ(fileText(access).find("/health?before"), std::string::npos);
    EXPECT_NE(fileText(folder / "access.log.1").find("/health?before 200"), std::string::npos);
    EXPECT_NE(fileText(messages).find("logs reopened\n"), std::string::npos);
    // The message about the reopening belongs to the new file. Found in the old one, it would mean
    // that it was written before the switch.
    EXPECT_EQ(fileText(folder / "service.log.1").find("logs reopened"), std::string::npos);
    service.signal(SIGTERM);
    EXPECT_EQ(service.wait(), 0);
}

TEST_F(Process, ALogThatCannotBeReopenedKeepsItsFileAndSaysSo)
{
    const fs::path access = folder / "access.log", messages = folder / "service.log";
    ServiceProcess service;
    ASSERT_TRUE(service.start({"serve", "--listen", "127.0.0.1:0", "--db", db, "--access-log",
                               access.string(), "--log-file", messages.string()}));
    fs::rename(access, folder / "access.log.1");
    // Where the new file would go stands a folder: nothing can be opened there.
    fs::create_directory(access);
    service.signal(SIGHUP);
    // This message comes even though one of the two logs failed. The check after it does not poll,
    // so it relies on the error being in the file by the time this line is.
    ASSERT_TRUE(eventually([&] { return fileText(messages).find("logs reopened") != std::string::npos; }));
    EXPECT_NE(fileText(messages).find("cannot reopen the access log " + access.string()), std::string::npos);
    HttpClient http(service.port());
    // The service still holds the moved file open, so this request must be logged under the name
    // access.log.1.
    EXPECT_EQ(http.get("/health?kept").status, 200);
    EXPECT_TRUE(eventually(
        [&] { return fileText(folder / "access.log.1").find("/health?kept 200") != std::string::npos; }));
    service.signal(SIGTERM);
    EXPECT_EQ(service.wait(), 0);
}

TEST_F(Process, AStoreOutageWritesEachErrorOnceNotOncePerRequest)
{
    const fs::path messages = folder / "service.log";
    ServiceProcess service;
    ASSERT_TRUE(
        service.start({"serve", "--listen", "127.0.0.1:0", "--db", db, "--log-file", messages.string()}));
    HttpClient http(service.port());
    database->setReachable(false);
    // Each request must fail with 503 while the service itself stays up; an outage of the store
    // may not end the process or break the connection for good.
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(http.get("/health").status, 503);
    database->setReachable(true);
    service.signal(SIGTERM);
    EXPECT_EQ(service.wait(), 0);
    // Within the first 10 s every different line comes once; the counts follow later.
    std::istringstream text(fileText(messages));
    std::set<std::string> seen;
    int lines = 0;
    // insert reports false for a line that is already in the set, which makes every repetition a
    // failure of its own with the line named.
    for (std::string line; std::getline(text, line); ++lines)
        EXPECT_TRUE(seen.insert(line).second) << "repeated: " << line;
    // An empty log would pass the check for repetitions, so at least one line about the outage is
    // required.
    EXPECT_GE(lines, 1);
    // Catches what the set cannot: repetitions that differ in a detail count as different lines
    // there, but 300 requests would push them over this bound.
    EXPECT_LT(lines, 10) << fileText(messages);
}

TEST_F(Process, HelpListsEverySettingInOneColumn)
{
    ServiceProcess help;
    ASSERT_EQ(help.run({"--help"}), 0);
    const std::string& text = help.output();
    EXPECT_NE(text.find("Usage: velmora-service COMMAND"), std::string::npos) << text;
    // The longest flag is there with its variable, and every setting's text starts in one column.
    EXPECT_NE(text.find("--connections-per-address"), std::string::npos) << text;
    EXPECT_NE(text.find("[VELMORA_CONNECTIONS_PER_ADDRESS]"), std::string::npos) << text;
    std::set<std::size_t> columns;
    std::istringstream lines(text);
    // The search from position 2 skips the indent and finds the end of the flag; the next
    // character that is not a space starts the text. In "  --db      text" the flag ends at 6 and
    // the text starts at 12. One misaligned line puts a second number into the set.
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("  --"))
            columns.insert(line.find_first_not_of(' ', line.find(' ', 2)));
    EXPECT_EQ(columns.size(), 1u) << text;
    // Without a command it says how to use it and fails.
    ServiceProcess bare;
    // Exit code 2 tells wrong usage from the 1 of a service that could not start.
    EXPECT_EQ(bare.run({}), 2);
    EXPECT_NE(bare.output().find("Usage:"), std::string::npos);
}

TEST_F(Process, SeedDemoPrintsTheOwnersAndFillsTheCatalogue)
{
    ServiceProcess seed;
    ASSERT_TRUE(seed.start({"seed-demo", "--db", db, "--companies", "300"}));
    const std::string output = seed.restOfOutput();
    EXPECT_EQ(seed.wait(), 0);
    std::smatch owner;
    // At least one visible character must follow the slash, so an owner printed without a password
    // fails.
    ASSERT_TRUE(std::regex_search(output, owner, std::regex("majitel@velmora\\.test / (\\S+)"))) << output;

    ServiceProcess service;
    ASSERT_TRUE(service.start({"serve", "--listen", "127.0.0.1:0", "--db", db}));
    HttpClient http(service.port());
    const auto around = boost::json::parse(http.get("/json.2.0.5.php?gps_lat_a=50&gps_lat_b=&gps_lon_a=15&"
                                                    "gps_lon_b=&beginWith=0&showCount=25&square=10")
                                               .body);
    // Only a lower bound, so the test does not depend on exactly how the seed spreads its
    // companies.
    EXPECT_GE(around.at("kovalith").as_array().size(), 10u);
    // The same query around Prague, with the decimals in parameters of their own: 50 and 0755
    // stand for 50.0755, 14 and 4378 for 14.4378. The leading zero has to survive, or the place
    // would be another.
    const auto prague = boost::json::parse(http.get("/json.2.0.5.php?gps_lat_a=50&gps_lat_b=0755&gps_lon_a="
                                                    "14&gps_lon_b=4378&beginWith=0&showCount=25&square=10")
                                               .body);
    // Exactly the showCount of the query: there are enough companies here to fill a page, and the
    // page does not run over.
    EXPECT_EQ(prague.at("kovalith").as_array().size(), 25u);
    EXPECT_GE(prague.at("kategorie").as_array().size(), 10u);
    // A second seed of the same database refuses.
    ServiceProcess again;
    EXPECT_NE(again.run({"seed-demo", "--db", db}), 0);
}

TEST_F(Process, KillNineDuringAStreamOfFollowsLosesNoAcknowledgedOne)
{
    ServiceProcess seed;
    ASSERT_EQ(seed.run({"seed-demo", "--db", db, "--companies", "400"}), 0);
    ServiceProcess service;
    ASSERT_TRUE(service.start({"serve", "--listen", "127.0.0.1:0", "--db", db}));

    // Written by the client thread alone and read by the test only after the join, so it needs no
    // lock. While the thread runs, the test looks at the two atomics instead.
    std::vector<std::int64_t> acknowledged;
    std::atomic<int> count{0};
    std::atomic<bool> finished{false};
    std::thread client([&] {
        try {
            HttpClient http(service.port());
            for (int id = 1; id <= 400; ++id) {
                const auto reply =
                    http.get("/saveFavorites.php?zaznam[]=" + std::to_string(id) + "&token=kill9&os=Android");
                // Only this exact answer counts as acknowledged. A follow that was stored but
                // whose answer got lost is not listed, and finding it in the database later is no
                // error.
                if (reply.status == 200 && reply.body == R"({"success":true})") {
                    acknowledged.push_back(id);
                    ++count;
                }
            }
        } catch (...) {
            // The connection dies with the server: that is the point.
        }
        // Set after an exception too; otherwise the loop below would spin for ever when the client
        // stops before 60 follows.
        finished = true;
    });
    // Kills after 60 of 400 follows, so that the stream is normally still running when the process
    // dies.
    while (count.load() < 60 && !finished.load())
        std::this_thread::yield();
    service.signal(SIGKILL);
    client.join();
    // Death by a signal is reported the way a shell does it, 128 plus the signal's number: 137 for
    // SIGKILL, which is 9.
    EXPECT_EQ(service.wait(), 128 + SIGKILL);
    ASSERT_GE(acknowledged.size(), 60u);

    const auto store = openStore();
    ASSERT_TRUE(store);
    // Opened after the killed process is gone, so the store has to recover whatever was left
    // behind. The binary search below needs this list in ascending order.
    const auto followed = store->followedBy("kill9");
    for (const auto id : acknowledged)
        EXPECT_TRUE(std::binary_search(followed.begin(), followed.end(), id)) << "lost follow " << id;
}

TEST_F(Process, ImportLoadsTheDocumentedJsonAndRefusesBrokenFiles)
{
    const std::string data = (folder / "data.json").string();
    {
        std::ofstream out(data);
        // The parts refer to each other by id: the company names category 1 and owner 1, both
        // defined in the same file. The inner scope closes the stream, so that the import process
        // finds the whole text on disk.
        out << R"({"categories":[{"id":1,"nazev":"Pekárna"}],
                  "users":[{"id":1,"email":"pekar@test.cz","jmeno":"Jan","prijmeni":"Pekař","password":"chleba1"}],
                  "companies":[{"id":10,"nazev":"Pekárna U Kostela","id_kategorie":1,"gps_lat":50.01,"gps_lon":15.01,
                                "mesto":"Kouřim","prace":"1","owner":1,
                                "hours":[{"from":"06:00","until":"12:00"}],"news":[{"message":"Nový chléb","date":1767261600}]}]})";
    }
    ServiceProcess import;
    EXPECT_EQ(import.run({"import", "--db", db, data}), 0);
    {
        std::ofstream out(data);
        // Opening the stream again empties the file first. This company has an id and nothing
        // else, so the import must refuse it.
        out << R"({"companies":[{"id":11}]})";
    }
    ServiceProcess broken;
    EXPECT_NE(broken.run({"import", "--db", db, data}), 0);

    const auto store = openStore();
    ASSERT_TRUE(store);
    // One company after both runs: the good import stayed and the refused file added nothing.
    EXPECT_EQ(store->companyCount(), 1);
    const auto c = store->company(10);
    ASSERT_TRUE(c);
    // The company is read back with the name of its category, which shows that id_kategorie was
    // resolved.
    EXPECT_EQ(c->kategorie, "Pekárna");
    EXPECT_TRUE(c->prace);
    EXPECT_EQ(store->companyIdsOfOwner(1), std::vector<std::int64_t>{10});
    EXPECT_EQ(store->companyNews(10, 5).size(), 1u);
    EXPECT_EQ(store->openingHours(10)->size(), 1u);
}

} // namespace
