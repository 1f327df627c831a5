/*
 * Follows a mail from an outbox folder over SMTP to a local server that writes what it accepts
 * into a second folder. A test queues one mail, or lets a running service do so, then looks at
 * both folders: the outbox shows what is still owed, the other what arrived. Where a test calls
 * `deliverDue()` itself, the try runs on the test's own thread, so the outbox can be checked as
 * soon as it returns.
 */
#include "mail/MailDelivery.h"
#include "mail/Outbox.h"
#include "support/FreePort.h"
#include "support/MailFolder.h"
#include "support/ServiceProcess.h"
#include "support/TestService.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The local SMTP server of the tests (aiosmtpd), keeping what it accepts in a folder.
class SmtpSink {
public:
    SmtpSink(const fs::path& folder, std::uint16_t port = 0, bool refuse = false)
    {
        fs::create_directories(folder);
        std::vector<std::string> argv = {"/usr/bin/python3", VELMORA_SMTP_SINK, "--folder", folder.string(),
                                         "--listen", "127.0.0.1:" + std::to_string(port)};
        if (refuse)
            argv.push_back("--refuse");
        // A constructor cannot use gtest's ASSERT macros, so a sink without a known port throws,
        // which fails the test.
        if (!m_process.startProgram(argv) || m_process.port() == 0)
            throw std::runtime_error("the SMTP sink did not start");
    }
    // Asked of the process, not kept from the constructor: with the default 0 the two differ.
    std::uint16_t port() const { return m_process.port(); }
    std::string url() const { return "smtp://127.0.0.1:" + std::to_string(port()); }

private:
    ServiceProcess m_process;
};

class Delivery : public testing::Test {
protected:
    void SetUp() override
    {
        // Process id and test name keep tests running at the same time apart; leftovers under the
        // same name are cleared first.
        folder = fs::temp_directory_path() / ("velmora-mail-" + std::to_string(::getpid()) + "-" +
                                              testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder / "outbox");
        outbox = std::make_unique<Outbox>((folder / "outbox").string());
    }
    void TearDown() override { fs::remove_all(folder); }

    void queueOne()
    {
        // ASSERT leaves only this helper, not the calling test. The bare LF in the body lets a
        // delivery show that it becomes CRLF.
        ASSERT_FALSE(outbox->send("Velmora <no-reply@velmora.app>", "jana@test.cz", "Zkouška", "Ahoj\nheslo")
                         .empty());
    }

    fs::path folder;
    std::unique_ptr<Outbox> outbox;
};

TEST_F(Delivery, AnAcceptedMailLeavesTheOutboxAndReachesTheServer)
{
    SmtpSink sink(folder / "received");
    queueOne();
    MailDelivery delivery(*outbox, SmtpSender({sink.url(), "", ""}), std::chrono::milliseconds(10));
    delivery.deliverDue();
    EXPECT_TRUE(MailFolder::messages(folder / "outbox").empty());
    const auto received = MailFolder::waitFor(folder / "received", 1);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_NE(received[0].find("X-Envelope-From: no-reply@velmora.app"), std::string::npos) << received[0];
    EXPECT_NE(received[0].find("X-Envelope-To: jana@test.cz"), std::string::npos);
    EXPECT_NE(received[0].find("\r\n\r\nAhoj\r\nheslo"), std::string::npos);
}

TEST_F(Delivery, ARefusedMailStaysInTheOutbox)
{
    SmtpSink sink(folder / "received", 0, true);
    queueOne();
    MailDelivery delivery(*outbox, SmtpSender({sink.url(), "", ""}), std::chrono::milliseconds(10));
    delivery.deliverDue();
    EXPECT_EQ(MailFolder::messages(folder / "outbox").size(), 1u);
    EXPECT_TRUE(MailFolder::messages(folder / "received").empty());
}

TEST_F(Delivery, AServerThatIsDownGetsTheMailOnceItIsUp)
{
    // Nothing listens on this port yet, so the first try fails; the sink started later takes the
    // same number.
    const std::uint16_t port = freeLoopbackPort();
    queueOne();
    MailDelivery delivery(*outbox, SmtpSender({"smtp://127.0.0.1:" + std::to_string(port), "", ""}),
                          std::chrono::milliseconds(50));
    const auto firstRetry = delivery.deliverDue();
    EXPECT_EQ(MailFolder::messages(folder / "outbox").size(), 1u);
    // The next try waits; once its pause has passed, the server that came up meanwhile gets it.
    SmtpSink sink(folder / "received", port);
    // Returns at once if starting the sink took longer than the pause.
    std::this_thread::sleep_until(firstRetry);
    delivery.deliverDue();
    EXPECT_TRUE(MailFolder::messages(folder / "outbox").empty());
    EXPECT_EQ(MailFolder::waitFor(folder / "received", 1).size(), 1u);
}

TEST_F(Delivery, TheRunningServiceSendsItsRegistrationMailsOverSmtp)
{
    SmtpSink sink(folder / "received");
    // The sink is made first because its port goes into the settings; destroyed last, it outlives
    // the service that sends to it.
    TestService service([&](Settings& s) { s.smtpUrl = sink.url(); });
    const auto reply = service.get("/mobileRegister.php?ico=&name=Petra&surname=Nov%C3%A1&email=petra%40test.cz");
    EXPECT_EQ(reply.body, "registration_response=registered_mail_sent_item_assigned");
    const auto received = MailFolder::waitFor(folder / "received", 1);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_GE(MailFolder::passwordIn(received[0]).size(), 12u);
    // Removed from the outbox right after the server's answer.
    for (int i = 0; i < 500 && !MailFolder::messages(service.folder() / "outbox").empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The loop gives up after 500 waits of 10 ms, about five seconds, so a mail left behind fails
    // here instead of hanging the test.
    EXPECT_TRUE(MailFolder::messages(service.folder() / "outbox").empty());
}

} // namespace
