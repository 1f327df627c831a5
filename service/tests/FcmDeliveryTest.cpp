// Push delivery to Android devices through FCM's HTTP v1 API, against a local stand-in of it.
#include "support/Eventually.h"
#include "support/FcmStandIn.h"
#include "support/TestKeys.h"
#include "support/TestService.h"

#include <boost/json.hpp>
#include <ctime>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace json = boost::json;

namespace {

using namespace std::chrono_literals;

class FcmDelivery : public testing::Test {
protected:
    FcmDelivery()
        : keys(TestKeyPair::rsa())
        , fcm(keys.publicPem, "velmora-test")
    {
        // Made in the constructor body, when all other members exist, because the lambda reads
        // keys and fcm and assigns keyFile.
        service = std::make_unique<TestService>([this](Settings& s) {
            // The process id keeps test processes running side by side from overwriting each
            // other's key file.
            const auto file = std::filesystem::temp_directory_path() /
                              ("velmora-fcm-key-" + std::to_string(::getpid()) + ".json");
            json::object account{{"type", "service_account"},
                                 {"project_id", "velmora-test"},
                                 {"client_email", "push@velmora-test.iam.gserviceaccount.com"},
                                 {"private_key", keys.privatePem},
                                 {"token_uri", fcm.url() + "/token"}};
            // The temporary stream closes at the end of this statement, so the file is complete
            // before its path goes into the settings.
            std::ofstream(file) << json::serialize(account);
            keyFile = file;
            s.fcmCredentialsFile = file.string();
            s.fcmUrl = fcm.url();
        });
        owned = service->premiumCompanyWithOwner();
    }
    ~FcmDelivery() override
    {
        service.reset();
        std::filesystem::remove(keyFile);
    }

    void registerAndFollow(const std::string& device)
    {
        service->registerAndFollow("android", device, owned.id);
    }

    void send(const std::string& message) { service->sendToFollowers(owned, message); }
    std::string row(const std::string& device) { return service->outboxRow(device); }

    TestKeyPair keys;
    FcmStandIn fcm;
    std::filesystem::path keyFile;
    std::unique_ptr<TestService> service;
    TestService::OwnedCompany owned;
};

TEST_F(FcmDelivery, SendsTheHttpV1RequestWithATokenFromTheServiceAccount)
{
    registerAndFollow("fcm-ok");
    send("Dnes+kol%C3%A1%C4%8De");
    // The row reads state, attempts and last error, so this is a delivery sent at the first
    // attempt with no error.
    ASSERT_TRUE(eventually([&] { return row("fcm-ok") == "sent|1|"; })) << row("fcm-ok");

    const auto seen = fcm.seen();
    // One request fetches the access token and one sends the message; the bearer token checked
    // below comes from the first.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].target, "/token");
    EXPECT_EQ(seen[0].status, 200) << "the stand-in took the signed JWT";
    EXPECT_EQ(seen[0].headers.at("content-type"), "application/x-www-form-urlencoded");
    const auto& send = seen[1];
    EXPECT_EQ(send.method, "POST");
    EXPECT_EQ(send.target, "/v1/projects/velmora-test/messages:send");
    EXPECT_EQ(send.headers.at("authorization"), "Bearer stand-in-1");
    EXPECT_TRUE(send.headers.at("content-type").starts_with("application/json"));
    const auto message = json::parse(send.body).at("message");
    EXPECT_EQ(message.at("token").as_string(), "fcm-ok");
    EXPECT_EQ(message.at("data").at("alert").as_string(), "Dnes koláče");
    // FCM takes only strings as data values, so the company's id is compared as text.
    EXPECT_EQ(message.at("data").at("id").as_string(), std::to_string(owned.id));
    EXPECT_EQ(message.at("notification").at("body").as_string(), "Dnes koláče");
}

TEST_F(FcmDelivery, DropsUnregisteredDevicesAndRetriesThrottledOnesLater)
{
    registerAndFollow("fcm-ok");
    registerAndFollow("unregistered-1");
    registerAndFollow("throttled-1");
    // Read before sending, so the lower bound on the next attempt below holds however long the
    // delivery takes.
    const std::int64_t sentAt = std::time(nullptr);
    send("ahoj");
    ASSERT_TRUE(eventually([&] { return row("throttled-1") == "pending|1|HTTP 429"; })) << row("throttled-1");
    EXPECT_EQ(row("fcm-ok"), "sent|1|");
    // The device's row is deleted together with its follow, which leaves two of the three follows.
    EXPECT_EQ(service->sqlValue("SELECT COUNT(*) FROM device WHERE token = 'unregistered-1'"), "0");
    EXPECT_EQ(service->sqlValue("SELECT COUNT(*) FROM follow"), "2");
    // Not at once: after the first pause (longer than the 1 s the stand-in asked for).
    const auto next =
        std::stoll(service->sqlValue("SELECT next_attempt_at FROM push_outbox WHERE last_error <> ''"));
    EXPECT_GE(next, sentAt + 2);
    // The second attempt raises the count to 2 and clears the stored error.
    ASSERT_TRUE(eventually([&] { return row("throttled-1") == "sent|2|"; })) << row("throttled-1");
}

} // namespace
