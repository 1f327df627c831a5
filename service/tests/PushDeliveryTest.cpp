// Push delivery to desktop devices through a real, private Mosquitto broker.
#include "http/QueryParser.h"
#include "push/DeliveryWorker.h"
#include "push/MqttTransport.h"
#include "support/BrokerProcess.h"
#include "support/Eventually.h"
#include "support/MqttDevice.h"
#include "support/ServiceProcess.h"
#include "support/TestService.h"

#include <csignal>
#include <ctime>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace std::chrono_literals;

// The app's notification handler: the payload split at every double quote, the piece two places after
// "alert" is the message and the one two places after "id" the company id.
std::pair<std::string, std::int64_t> asTheAppReadsIt(const std::string& payload)
{
    // {"aps":{"alert":"Ahoj"},"id":"7"} splits into {, aps, :{, alert, :, Ahoj, }, then id, :, 7
    // and }. From "alert" at 3 the message is at 5, from "id" at 7 the number is at 9. JSON
    // escapes are not decoded, so a quote inside the message would shift the pieces.
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t quote; (quote = payload.find('"', start)) != std::string::npos; start = quote + 1)
        pieces.push_back(payload.substr(start, quote - start));
    // What follows the last quote, or the whole payload when it has no quote at all.
    pieces.push_back(payload.substr(start));
    std::pair<std::string, std::int64_t> found{"", 0};
    // The bound keeps i + 2 inside the list, so a payload cut short leaves the defaults, an empty
    // message and id 0.
    for (std::size_t i = 0; i + 2 < pieces.size(); ++i) {
        if (pieces[i] == "alert")
            found.first = pieces[i + 2];
        if (pieces[i] == "id")
            found.second = std::atoll(pieces[i + 2].c_str());
    }
    return found;
}

std::filesystem::path brokerFolder()
{
    // The counter separates the fixtures of one process, the process id those of several. A folder
    // left by an earlier process with the same id is removed below.
    static int counter = 0;
    auto folder = std::filesystem::temp_directory_path() /
                  ("velmora-broker-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// Owns a broker, and for most tests a service in this process that sends to it. The constructor
// only prepares the broker: each test starts it itself, since several need it stopped at some
// point, and chooses how the service is set up.
class PushDelivery : public testing::Test {
protected:
    PushDelivery()
        : folder(brokerFolder())
        , broker(folder)
    {
        // Each device gets its own broker account, its password derived from its name so that
        // tests can work it out again. This happens before any test starts the broker.
        for (const auto& device : kDevices)
            broker.addDevice(device, passwordOf(device));
    }
    ~PushDelivery() override
    {
        // The service is stopped while the broker still runs, then the broker, and only then is
        // the folder removed in which the broker keeps its files. The error code overload is used
        // because a destructor must not throw.
        service.reset();
        broker.stop();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    static std::string passwordOf(const std::string& device) { return "pw-" + device; }

    // Settings of a service that sends to the broker.
    void sendingToTheBroker(Settings& s) const
    {
        s.pushBrokerHost = "127.0.0.1";
        s.pushBrokerPort = broker.port();
        s.pushBrokerPasswordFile = broker.servicePasswordFile().string();
    }

    // The service in this process, sending to the broker unless told not to.
    void startService(bool sending = true)
    {
        // Makes a service with one premium company and keeps the company's id and its owner's
        // token, which send needs. With sending false, messages are still queued but this service
        // has no broker to hand them to.
        service = std::make_unique<TestService>([&](Settings& s) {
            if (sending)
                sendingToTheBroker(s);
        });
        const auto owned = service->premiumCompanyWithOwner();
        company = owned.id;
        token = owned.loginToken;
    }

    void registerAndFollow(const std::string& device)
    {
        service->registerAndFollow("desktop", device, company);
    }

    HttpClient::Response send(HttpClient& http, const std::string& message)
    {
        // The client is a parameter so that a test can send through another process on the same
        // database. The message is encoded because a raw & or # would cut it short and a + would
        // turn into a space.
        return http.get("/sendNotification.php?zaznam_id=" + std::to_string(company) +
                        "&message=" + QueryParser::encode(message) + "&token=" + token);
    }

    std::int64_t count(const std::string& where)
    {
        // Looks straight into the outbox table. The condition goes into the SQL as it is, so it
        // has to be a fixed text of the test.
        return std::stoll(service->sqlValue("SELECT COUNT(*) FROM push_outbox WHERE " + where));
    }

    static constexpr const char* kDevices[] = {"desk-a", "desk-b", "desk-c"};
    // Declared before the broker because members are built in this order and the broker is
    // constructed from the folder.
    std::filesystem::path folder;
    BrokerProcess broker;
    std::unique_ptr<TestService> service;
    std::int64_t company = 0;
    std::string token;
};

TEST_F(PushDelivery, ReachesTheDeviceTopicWithAlertAndIdAsTheAppReadsThem)
{
    ASSERT_TRUE(broker.start());
    startService();
    registerAndFollow("desk-a");
    MqttDevice device("desk-a", passwordOf("desk-a"), broker.port());
    // Subscribed before anything is sent, so that the broker has a session to deliver to.
    ASSERT_TRUE(device.connectToOwnTopic());

    // Letters outside ASCII and the characters with a meaning in a query string: any of them lost
    // between the request and the payload shows in the comparison.
    const std::string text = "Čerstvé koláče & buchty + káva #dnes";
    ASSERT_EQ(send(service->http(), text).status, 200);
    const auto got = device.waitFor(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(asTheAppReadsIt(got[0]), std::make_pair(text, company));
    // Polled although the device already has the message, because the row may be marked a moment
    // later.
    ASSERT_TRUE(eventually([&] { return count("state = 'sent'") == 1; }));
    EXPECT_EQ(service->sqlValue("SELECT delivered FROM device_news"), "1");
}

TEST_F(PushDelivery, TwoInstancesOnOneBrokerKeepTheirOwnSessions)
{
    ASSERT_TRUE(broker.start());
    startService();
    registerAndFollow("desk-a");
    MqttDevice first("desk-a", passwordOf("desk-a"), broker.port());
    ASSERT_TRUE(first.connectToOwnTopic());
    ASSERT_EQ(send(service->http(), "jedna").status, 200);
    // The first service is known to be connected by now, so a client id shared with the second one
    // would lead to a clash below.
    ASSERT_EQ(first.waitFor(1).size(), 1u);

    // A second instance (a database of its own here) on the same broker: connected once its message
    // has arrived.
    TestService other([&](Settings& s) { sendingToTheBroker(s); });
    const auto owned = other.premiumCompanyWithOwner();
    other.registerAndFollow("desktop", "desk-b", owned.id);
    MqttDevice second("desk-b", passwordOf("desk-b"), broker.port());
    ASSERT_TRUE(second.connectToOwnTopic());
    ASSERT_EQ(other
                  .get("/sendNotification.php?zaznam_id=" + std::to_string(owned.id) +
                       "&message=dva&token=" + owned.loginToken)
                  .status,
              200);
    ASSERT_EQ(second.waitFor(1).size(), 1u);

    // The broker ends an older session when its client id connects again; it has ended none.
    std::ifstream in(folder / "broker.log");
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // This is the broker's own wording. Two services with the same client id would keep throwing
    // each other out, and each takeover would leave such a line.
    EXPECT_EQ(log.find("already connected, closing old connection"), std::string::npos) << log;
    // Proves that the log was read and does record the services' connections; without it an empty
    // log would satisfy the check above.
    EXPECT_NE(log.find(" as velmora-service-"), std::string::npos) << log;
}

TEST_F(PushDelivery, LostBrokerConnectionsAreToldOnceAPause)
{
    ASSERT_TRUE(broker.start());
    startService();
    registerAndFollow("desk-a");
    MqttDevice device("desk-a", passwordOf("desk-a"), broker.port());
    ASSERT_TRUE(device.connectToOwnTopic());
    // Works because this service runs inside the test process and shares its stderr.
    testing::internal::CaptureStderr();
    // Two losses, each followed by a delivery that shows the service connected again.
    for (const char* message : {"po prvním", "po druhém"}) {
        broker.stop();
        ASSERT_TRUE(broker.start());
        // No topic is given: the subscription of the first connection is still in the device's
        // session, which has to outlive the broker's restart.
        ASSERT_TRUE(device.connect({}));
        ASSERT_EQ(send(service->http(), message).status, 200);
        // Messages add up in the device, so the first round waits for 1 and the second for 2. This
        // only rules out an empty result; the exact number is checked after the loop.
        ASSERT_FALSE(device.waitFor(message == std::string("po prvním") ? 1 : 2).empty());
    }
    ASSERT_EQ(device.waitFor(2).size(), 2u);
    const std::string told = testing::internal::GetCapturedStderr();
    std::size_t lines = 0;
    // Finds each mention in turn, starting one character behind the last so the same one is not
    // found twice. Two losses in quick succession must give 1, as the second falls into the pause
    // after the first message.
    for (std::size_t at = told.find("push broker connection of client velmora-service-");
         at != std::string::npos; at = told.find("push broker connection of client", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << told;
}

TEST_F(PushDelivery, TheBrokerLetsADeviceReadItsOwnTopicOnlyAndNobodyIn)
{
    ASSERT_TRUE(broker.start());
    startService();
    registerAndFollow("desk-a");
    MqttDevice owner("desk-a", passwordOf("desk-a"), broker.port());
    ASSERT_TRUE(owner.connectToOwnTopic());
    // The broker grants the subscriptions but hands nothing over that the user may not read.
    MqttDevice stranger("desk-b", passwordOf("desk-b"), broker.port());
    // Names the topic of desk-a outright while logged in as desk-b.
    ASSERT_TRUE(stranger.connect("velmora/device/desk-a"));
    MqttDevice wildcard("desk-c", passwordOf("desk-c"), broker.port());
    // In MQTT the # matches every topic below this point, so this device asks for the messages of
    // all devices at once.
    ASSERT_TRUE(wildcard.connect("velmora/device/#"));

    ASSERT_EQ(send(service->http(), "jen pro desk-a").status, 200);
    // The owner's copy proves that the broker handled the message. Only then does silence at the
    // other two mean anything, and the pause gives a stray copy time to arrive.
    ASSERT_EQ(owner.waitFor(1).size(), 1u);
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(stranger.received().empty());
    EXPECT_TRUE(wildcard.received().empty());

    // A known user with a wrong password, and below a user the broker has no account for: both
    // must be turned away at the connection itself.
    MqttDevice wrongPassword("desk-a", "guess", broker.port());
    EXPECT_FALSE(wrongPassword.connect({}));
    MqttDevice anonymous("nobody", "", broker.port());
    EXPECT_FALSE(anonymous.connect({}));
}

TEST_F(PushDelivery, AnOfflineDeviceGetsItWhenItConnectsAgain)
{
    ASSERT_TRUE(broker.start());
    startService();
    registerAndFollow("desk-a");
    MqttDevice device("desk-a", passwordOf("desk-a"), broker.port());
    // This first connection creates the session and the subscription on the broker. Without it the
    // broker would have nowhere to keep messages for an absent device.
    ASSERT_TRUE(device.connectToOwnTopic());
    device.disconnect();

    ASSERT_EQ(send(service->http(), "Polední menu").status, 200);
    // "sent" means that the broker has taken the message, not that the device has it: the device
    // is offline here and its list is still empty.
    ASSERT_TRUE(eventually([&] { return count("state = 'sent'") == 1; }));
    EXPECT_TRUE(device.received().empty());
    ASSERT_TRUE(device.connect({})); // the session resumes: no new subscription
    const auto got = device.waitFor(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(asTheAppReadsIt(got[0]).first, "Polední menu");
}

TEST_F(PushDelivery, TheWorkerGoesThroughWhatWaitedAsSoonAsTheBrokerIsBack)
{
    ASSERT_TRUE(broker.start());
    // The service only queues in this test. If it sent as well, a delivery could not be credited
    // to the worker built below.
    startService(false);
    registerAndFollow("desk-a");
    MqttDevice device("desk-a", passwordOf("desk-a"), broker.port());
    ASSERT_TRUE(device.connectToOwnTopic());
    // A worker of its own whose poll never comes round in the test's time.
    MqttTransport::Options mqtt;
    mqtt.host = "127.0.0.1";
    mqtt.port = broker.port();
    mqtt.user = BrokerProcess::kServiceUser;
    mqtt.password = broker.servicePassword();
    mqtt.clientId = "test-worker";
    auto transport = std::make_unique<MqttTransport>(mqtt);
    // Taken before the transport is moved into the worker. The object itself stays where it is, so
    // the pointer is good as long as the worker lives.
    auto* connection = transport.get();
    // The loss of the connection is awaited further down, and that shows something only if there
    // was a connection first.
    ASSERT_TRUE(eventually([&] { return connection->available(); }));
    std::vector<std::unique_ptr<PushTransport>> transports;
    transports.push_back(std::move(transport));
    DeliveryWorker::Options options;
    // With the next poll an hour away, a delivery within the test can only come from the worker
    // being woken.
    options.idlePoll = std::chrono::hours(1);
    DeliveryWorker worker(service->store(), std::move(transports), options);
    // The store calls this whenever something is queued. It refers to the local worker, so it has
    // to be taken out again before the worker is destroyed.
    service->store().setPushQueued([&] { worker.wake(); });
    worker.start();

    broker.stop();
    // Queuing earlier might find the connection still looking usable, and the attempt would then
    // fail and be retried, which is a different path.
    ASSERT_TRUE(eventually([&] { return !connection->available(); }));
    // Queued while the broker is down: the wake finds the transport unable to send.
    ASSERT_EQ(send(service->http(), "čeká").status, 200);
    ASSERT_TRUE(broker.start());
    ASSERT_TRUE(device.connect({}));
    // Nothing new is queued after the broker's return, so it must be the restored connection that
    // sets the worker going.
    EXPECT_EQ(device.waitFor(1).size(), 1u);
    worker.stop();
    // The worker goes out of scope before the fixture's service does. A callback left in the store
    // would then point to a destroyed object.
    service->store().setPushQueued({});
}

TEST_F(PushDelivery, SentWhileTheBrokerIsDownArrivesOnceItIsBackNothingLost)
{
    ASSERT_TRUE(broker.start());
    startService();
    std::vector<std::unique_ptr<MqttDevice>> devices;
    // Each device follows the company and connects once, which leaves a session on the broker that
    // collects messages while the device is away.
    for (const auto& name : kDevices) {
        registerAndFollow(name);
        devices.push_back(std::make_unique<MqttDevice>(name, passwordOf(name), broker.port()));
        ASSERT_TRUE(devices.back()->connectToOwnTopic());
        devices.back()->disconnect();
    }
    broker.stop();
    // Once the service knows there is nobody to hand them to (before that, a try is a retry).
    ASSERT_TRUE(eventually(
        [&] { return service->get("/ready").body.find("\"broker\":\"unreachable\"") != std::string::npos; }));

    ASSERT_EQ(send(service->http(), "první").status, 200);
    // Two messages to three devices make 6 rows in the outbox, the number awaited both while they
    // are pending and once they are sent.
    ASSERT_EQ(send(service->http(), "druhá").status, 200);
    std::this_thread::sleep_for(1s);
    // Queued untouched while there is nobody to hand them to.
    EXPECT_EQ(count("state = 'pending' AND attempts = 0"), 6);

    ASSERT_TRUE(broker.start());
    ASSERT_TRUE(eventually([&] { return count("state = 'sent'") == 6; }, 60s));
    for (auto& device : devices) {
        ASSERT_TRUE(device->connect({}));
        auto got = device->waitFor(2);
        std::this_thread::sleep_for(300ms); // room for a duplicate to show
        // Read again after the pause, because waitFor may return as soon as two messages are there
        // and a third would go unnoticed.
        got = device->received();
        ASSERT_EQ(got.size(), 2u);
        // The order is part of the check: each device has to get the messages in the order in
        // which they were sent.
        EXPECT_EQ(asTheAppReadsIt(got[0]).first, "první");
        EXPECT_EQ(asTheAppReadsIt(got[1]).first, "druhá");
    }
}

// The library keeps a publish it could not hand over and would send it once it connects, while the worker
// sends that delivery again itself: the transport gives such a publish up, so the device gets it once.
TEST_F(PushDelivery, APublishNotHandedOverIsLeftToTheWorkerAlone)
{
    ASSERT_TRUE(broker.start());
    MqttDevice device("desk-a", passwordOf("desk-a"), broker.port());
    ASSERT_TRUE(device.connectToOwnTopic());
    device.disconnect();
    // Stopped before the transport is made, so the transport has no connection when it is asked to
    // send.
    broker.stop();

    MqttTransport::Options options;
    options.host = "127.0.0.1";
    options.port = broker.port();
    options.user = BrokerProcess::kServiceUser;
    options.password = broker.servicePassword();
    MqttTransport transport(options);
    ::PushDelivery delivery;
    // The type is written with leading colons because PushDelivery alone means the fixture in
    // here. The token is the name of the device whose topic the message goes to.
    delivery.token = "desk-a";
    delivery.payload = "{\"aps\":{\"alert\":\"první\"},\"id\":\"1\"}";
    const auto answers = transport.send({delivery});
    ASSERT_EQ(answers.size(), 1u);
    // Retry leaves the delivery with whoever called send. The transport must not keep a copy of
    // its own after giving this answer.
    EXPECT_EQ(answers[0].kind, PushAnswer::Kind::Retry);

    ASSERT_TRUE(broker.start());
    // The transport connects by itself once the broker is back, which is the moment a held publish
    // would go out.
    ASSERT_TRUE(eventually([&] { return transport.available(); }));
    ASSERT_TRUE(device.connect({}));
    std::this_thread::sleep_for(1s); // room for a publish the library held to arrive
    // No worker runs in this test, so nobody sends the delivery again. A message arriving here
    // could only be the one that was given up.
    EXPECT_TRUE(device.received().empty());
}

TEST_F(PushDelivery, AServiceKilledBetweenCommitAndSendDeliversOnceAfterItsRestart)
{
    ASSERT_TRUE(broker.start());
    startService(false); // prepares and looks; the service processes send
    registerAndFollow("desk-a");
    MqttDevice device("desk-a", passwordOf("desk-a"), broker.port());
    ASSERT_TRUE(device.connectToOwnTopic());
    device.disconnect();
    broker.stop();

    const auto db = service->database();
    // The same arguments serve both processes, so the second one opens the database that the first
    // left behind. The service of the fixture uses it too, to look at the rows.
    const std::vector<std::string> serve = {"serve",
                                            "--listen",
                                            "127.0.0.1:0",
                                            "--db",
                                            db,
                                            "--push-broker",
                                            broker.url(),
                                            "--push-broker-password-file",
                                            broker.servicePasswordFile().string()};
    {
        ServiceProcess first;
        ASSERT_TRUE(first.start(serve));
        HttpClient http(first.port());
        // The reply 200 says that the message is stored. With the broker stopped it cannot have
        // been sent, so the kill falls exactly between the two steps.
        ASSERT_EQ(send(http, "po restartu").status, 200);
        first.signal(SIGKILL);
        first.wait();
    }
    // The row has outlived the process that wrote it and is all the second one has to go by.
    EXPECT_EQ(count("state = 'pending'"), 1);

    ASSERT_TRUE(broker.start());
    ASSERT_TRUE(device.connect({}));
    ServiceProcess second;
    ASSERT_TRUE(second.start(serve));
    ASSERT_TRUE(eventually([&] { return count("state = 'sent'") == 1; }));
    device.waitFor(1);
    // Leaves time for a second copy, since the point is one delivery and not merely at least one.
    std::this_thread::sleep_for(300ms);
    const auto got = device.received();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(asTheAppReadsIt(got[0]).first, "po restartu");
}

TEST_F(PushDelivery, TheMetricsShowTheBrokerAndWhatWentThroughIt)
{
    ASSERT_TRUE(broker.start());
    // Built here and not by startService, because the metrics listener needs a setting of its own.
    // The company and token are filled in by hand so that send works as usual.
    service = std::make_unique<TestService>([&](Settings& s) {
        sendingToTheBroker(s);
        s.metricsHost = "127.0.0.1";
    });
    const auto owned = service->premiumCompanyWithOwner();
    company = owned.id;
    token = owned.loginToken;
    registerAndFollow("desk-a");
    ASSERT_EQ(send(service->http(), "ahoj").status, 200);
    // The counters below are read once without polling, so the delivery has to be finished first.
    ASSERT_TRUE(eventually([&] { return count("state = 'sent'") == 1; }));
    HttpClient metrics(service->metricsPort());
    const auto has = [&](const std::string& sample) {
        // Matches a whole line: the newline behind keeps "1" from matching "10", and the one put
        // in front lets the first line of the text match as well.
        return ("\n" + metrics.get("/metrics").body).find("\n" + sample + "\n") != std::string::npos;
    };
    EXPECT_TRUE(has("velmora_push_broker_connected 1"));
    EXPECT_TRUE(has("velmora_push_deliveries_total{transport=\"mqtt\",outcome=\"sent\"} 1"));
    EXPECT_TRUE(has("velmora_push_outbox_rows{state=\"sent\"} 1"));
    // The state without rows must be listed with 0 and not left out, so that a reader can tell an
    // empty queue from a missing figure.
    EXPECT_TRUE(has("velmora_push_outbox_rows{state=\"pending\"} 0"));
    broker.stop();
    // Polled, since the service needs a moment to notice that the broker is gone. The metrics
    // listener keeps answering meanwhile.
    EXPECT_TRUE(eventually([&] { return has("velmora_push_broker_connected 0"); }));
}

} // namespace
