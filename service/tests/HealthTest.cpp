/*
 * Checks two endpoints: /health, which answers ok as long as the service runs, and /ready, which
 * answers 200 or 503 and names the state of the store, the broker and the mail. The tests put one
 * of these out of order at a time, with a real broker process, a loopback port nobody listens on,
 * or a database cut off. Changes that happen in the background, such as a connection made or lost,
 * are polled for with eventually.
 */
#include "mail/Outbox.h"
#include "support/BrokerProcess.h"
#include "support/Eventually.h"
#include "support/FreePort.h"
#include "support/TestService.h"

#include <boost/json.hpp>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

namespace json = boost::json;

// The process id and the name keep the folders of parallel runs and of different tests apart;
// removing the folder first clears what an earlier run left.
std::filesystem::path scratchFolder(const std::string& name)
{
    const auto folder =
        std::filesystem::temp_directory_path() / ("velmora-ready-" + std::to_string(::getpid()) + name);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// Settings of a service that sends to `broker`.
std::function<void(Settings&)> sendingTo(const BrokerProcess& broker)
{
    // Holds the broker by reference, so the broker must still exist when the settings are filled
    // in. The tests declare it before the service, which also makes the service end first.
    return [&broker](Settings& s) {
        s.pushBrokerHost = "127.0.0.1";
        s.pushBrokerPort = broker.port();
        s.pushBrokerPasswordFile = broker.servicePasswordFile().string();
    };
}

TEST(Health, AnswersOk)
{
    TestService service;
    const auto reply = service.get("/health");
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, "ok");
}

TEST(Readiness, ReadyWithTheStoreAndNothingElseToSendThrough)
{
    TestService service;
    const auto reply = service.get("/ready");
    EXPECT_EQ(reply.status, 200);
    // With no broker or mail server configured there is nothing to wait for: "none" and "outbox"
    // count as ready.
    EXPECT_EQ(json::parse(reply.body),
              (json::object{{"ready", true}, {"store", "ok"}, {"broker", "none"}, {"mail", "outbox"}}));
}

TEST(Readiness, ABrokerThatIsDownMakesItUnreadyWhileItStaysAlive)
{
    TestService service([](Settings& s) {
        s.pushBrokerHost = "127.0.0.1";
        // Nothing listens on a port that was just found free, so the connection is refused.
        s.pushBrokerPort = freeLoopbackPort();
    });
    EXPECT_EQ(service.get("/health").status, 200);
    const auto reply = service.get("/ready");
    EXPECT_EQ(reply.status, 503);
    const auto body = json::parse(reply.body);
    EXPECT_EQ(body.at("ready"), false);
    EXPECT_EQ(body.at("store"), "ok");
    EXPECT_EQ(body.at("broker"), "unreachable");
}

TEST(Readiness, ReadyOnceTheBrokerIsConnected)
{
    const auto folder = scratchFolder("broker");
    BrokerProcess broker(folder);
    ASSERT_TRUE(broker.start());
    TestService service(sendingTo(broker));
    ASSERT_TRUE(eventually([&] { return service.get("/ready").status == 200; }));
    EXPECT_EQ(json::parse(service.get("/ready").body).at("broker"), "connected");
    broker.stop();
    ASSERT_TRUE(eventually([&] { return service.get("/ready").status == 503; }));
    EXPECT_EQ(json::parse(service.get("/ready").body).at("broker"), "unreachable");
    std::filesystem::remove_all(folder);
}

TEST(Readiness, ABrokerThatStartsAfterTheServiceIsConnectedTo)
{
    const auto folder = scratchFolder("late-broker");
    BrokerProcess broker(folder);
    // Asks for the broker's port and password file before the broker is started, so the port must
    // be settled by then and stay the same.
    TestService service(sendingTo(broker));
    EXPECT_EQ(json::parse(service.get("/ready").body).at("broker"), "unreachable");
    ASSERT_TRUE(broker.start());
    // The client's first try was refused: it tries again, with a growing pause.
    EXPECT_TRUE(eventually([&] { return service.get("/ready").status == 200; }));
    std::filesystem::remove_all(folder);
}

TEST(Readiness, AMailServerThatRefusesMakesItUnready)
{
    TestService service([](Settings& s) {
        s.smtpUrl = "smtp://127.0.0.1:" + std::to_string(freeLoopbackPort());
        // A first retry after 60000 ms, one minute, is meant to keep further tries out of the time
        // the test looks at.
        s.smtpFirstRetry = std::chrono::milliseconds(60000);
    });
    // No mail has been tried yet, so the state is still "ok" although nobody listens on the port.
    EXPECT_EQ(json::parse(service.get("/ready").body).at("mail"), "ok");
    // The registration gives the service a mail to send, and the failure of that mail turns the
    // state.
    service.get("/mobileRegister.php?ico=&name=A&surname=B&email=a%40test.cz");
    ASSERT_TRUE(eventually([&] { return service.get("/ready").status == 503; }));
    EXPECT_EQ(json::parse(service.get("/ready").body).at("mail"), "failing");
    EXPECT_EQ(service.get("/health").status, 200);
}

TEST(Readiness, AStoreOutOfReachIsNotReady)
{
    TestService service;
    service.setDatabaseReachable(false);
    const auto reply = service.get("/ready");
    // Restored before the reply is examined, since parsing an unexpected body can throw and would
    // leave the database cut off.
    service.setDatabaseReachable(true);
    EXPECT_EQ(reply.status, 503);
    // Refused before the answer runs (no connection), or its read failed (a connection ended under it).
    const auto body = json::parse(reply.body).as_object();
    // The two refusals have different bodies; asking for "store" in one that has only "error"
    // would throw.
    EXPECT_TRUE(body.contains("error") ? body.at("error") == "store unreachable"
                                       : body.at("store") == "failing")
        << reply.body;
}

} // namespace
