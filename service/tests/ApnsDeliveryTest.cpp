// Push delivery to iOS devices through APNs over HTTP/2, against a local stand-in of it.
#include "support/ApnsStandIn.h"
#include "support/Eventually.h"
#include "support/TestKeys.h"
#include "support/TestService.h"

#include <boost/json.hpp>
#include <fstream>
#include <gtest/gtest.h>

namespace json = boost::json;

namespace {

class ApnsDelivery : public testing::Test {
protected:
    ApnsDelivery()
        : keys(TestKeyPair::p256())
        , apns(keys.publicPem)
        , keyFile(std::filesystem::temp_directory_path() /
                  ("velmora-apns-" + std::to_string(::getpid()) + ".p8"))
    {
        // The temporary stream closes at the end of this statement, so the key is fully written
        // before the service is given its path.
        std::ofstream(keyFile) << keys.privatePem;
        service = std::make_unique<TestService>([this](Settings& s) {
            s.apnsKeyFile = keyFile.string();
            s.apnsKeyId = "KEY1234567";
            s.apnsTeamId = "TEAM123456";
            s.apnsTopic = "app.velmora";
            s.apnsUrl = apns.url();
        });
        owned = service->premiumCompanyWithOwner();
    }
    ~ApnsDelivery() override
    {
        service.reset();
        std::filesystem::remove(keyFile);
    }

    void send(const std::string& message) { service->sendToFollowers(owned, message); }
    std::string row(const std::string& device) { return service->outboxRow(device); }

    TestKeyPair keys;
    ApnsStandIn apns;
    std::filesystem::path keyFile;
    std::unique_ptr<TestService> service;
    TestService::OwnedCompany owned;
};

TEST_F(ApnsDelivery, PostsTheNotificationOverHttp2WithASignedProviderToken)
{
    const std::string device = "a1b2c3d4e5f60718293a4b5c6d7e8f90a1b2c3d4e5f60718293a4b5c6d7e8f90";
    service->registerAndFollow("ios", device, owned.id);
    // Form encoded, as a client posts it: the plus is a space and the escapes are UTF-8 bytes,
    // giving the "Dnes koláče" expected below.
    send("Dnes+kol%C3%A1%C4%8De");
    // State, attempts and last error. Claiming the row counted the one attempt, and the sent
    // outcome left the error empty. Delivery runs in the background, hence the polling.
    ASSERT_TRUE(eventually([&] { return row(device) == "sent|1|"; })) << row(device);

    const auto seen = apns.seen();
    ASSERT_EQ(seen.size(), 1u);
    const auto& h = seen[0].headers;
    EXPECT_EQ(h.at(":method"), "POST");
    EXPECT_EQ(h.at(":path"), "/3/device/" + device);
    EXPECT_EQ(h.at("apns-topic"), "app.velmora");
    EXPECT_EQ(h.at("apns-push-type"), "alert");
    EXPECT_EQ(h.at("apns-priority"), "10");
    EXPECT_EQ(seen[0].status, 200) << "the stand-in verified the ES256 provider token";
    const auto body = json::parse(seen[0].body);
    EXPECT_EQ(body.at("aps").at("alert").as_string(), "Dnes koláče");
    EXPECT_EQ(body.at("id").as_string(), std::to_string(owned.id));
}

// Two devices get one message with different outcomes: the unregistered one loses its device row,
// while the throttled one goes back to pending with the error kept and is claimed again.
TEST_F(ApnsDelivery, DropsUnregisteredDevicesAndRetriesThrottledOnesLater)
{
    service->registerAndFollow("ios", "dead0001", owned.id);
    service->registerAndFollow("ios", "beef0001", owned.id);
    send("ahoj");
    ASSERT_TRUE(eventually([&] { return row("beef0001") == "pending|1|HTTP 429 TooManyRequests"; }))
        << row("beef0001");
    EXPECT_EQ(service->sqlValue("SELECT COUNT(*) FROM device WHERE token = 'dead0001'"), "0");
    // The second claim raised the attempts to 2, and the success cleared the 429 text.
    ASSERT_TRUE(eventually([&] { return row("beef0001") == "sent|2|"; })) << row("beef0001");
}

} // namespace
