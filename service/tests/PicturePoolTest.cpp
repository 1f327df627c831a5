/*
 * One test sends four picture saves at once to a service that can work on one and queue one. The
 * write lock it holds keeps the first save from finishing, so the outcome does not depend on how
 * fast a picture is read. Two saves must be refused straight away while other requests are still
 * answered, and the remaining two must succeed once the lock is released.
 */
#include "encoding/Base64.h"
#include "http/QueryParser.h"
#include "support/Eventually.h"
#include "support/SaveRequest.h"
#include "support/TestJpeg.h"
#include "support/TestService.h"

#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace {

// One I/O thread and one picture thread (with one place to wait): the smallest service where a picture
// could hold up everything else.
class PicturePool : public testing::Test {
protected:
    // The settings are applied as the service is built; the body then uses the running service to
    // add the owner, give them a company and log in. The login takes the address already
    // percent-encoded.
    PicturePool()
        : service([](Settings& s) {
            s.threads = 1;
            s.pictureThreads = 1;
        })
    {
        const auto owner = service.addUser("owner@test.cz", "heslo-owner");
        Company c = TestService::company("Pekárna", 50, 15);
        c.ownerId = owner;
        company = service.addCompany(c);
        token = service.login("owner%40test.cz", "heslo-owner");
    }

    TestService service;
    std::int64_t company = 0;
    std::string token;
};

TEST_F(PicturePool, SavesWithPicturesWaitOnTheirOwnThreadAndPastItsQueueAreRefusedAtOnce)
{
    SaveRequest save(company);
    save.add("first", "1").add("token", token);
    const std::string target = save.target("/mobileEdit2.0.4.php");
    // Base64 uses + / and =, so the text is encoded again to survive as a form value.
    const std::string body = "img=" + QueryParser::encode(Base64::encode(TestJpeg::make(640, 480)));

    struct Answer {
        int status;
        std::string retryAfter;
    };
    // Guards answers, which four threads fill. Each takes the lock only after its reply has
    // arrived, so a waiting save blocks nobody.
    std::mutex mutex;
    std::vector<Answer> answers;
    // Held by the writers' lock, the first save keeps the picture thread and the second waits for it.
    auto held = service.holdCompanyWrites();
    std::vector<std::thread> savers;
    for (int i = 0; i < 4; ++i)
        savers.emplace_back([&] {
            HttpClient client(service.port());
            const auto reply = client.post(target, body);
            // Looked up with find because a successful reply need not carry this header.
            const auto retry = reply.headers.find("Retry-After");
            const std::lock_guard lock(mutex);
            answers.push_back({reply.status, retry == reply.headers.end() ? "" : retry->second});
        });
    ASSERT_TRUE(eventually([&] {
        const std::lock_guard lock(mutex);
        return answers.size() >= 2;
    }));
    {
        const std::lock_guard lock(mutex);
        // Exactly two: a third answer would mean that a save got past the held lock or that the
        // queue had no place.
        ASSERT_EQ(answers.size(), 2u);
        for (const auto& answer : answers) {
            EXPECT_EQ(answer.status, 503);
            EXPECT_EQ(answer.retryAfter, "1");
        }
    }
    // Meanwhile the one I/O thread answers the rest at once.
    EXPECT_EQ(service.get("/health").status, 200);
    // The catalogue reads companies, so this also shows that the held write lock does not stop
    // reading.
    EXPECT_EQ(service
                  .get("/json.2.0.5.php?gps_lat_a=50&gps_lat_b=&gps_lon_a=15&gps_lon_b=&beginWith=0&"
                       "showCount=25&square=10")
                  .status,
              200);

    // Releasing the lock lets the working save finish, and the queued one after it.
    held.reset();
    for (auto& saver : savers)
        saver.join();
    // The threads have been joined, so the list is read without the mutex.
    ASSERT_EQ(answers.size(), 4u);
    EXPECT_EQ(std::count_if(answers.begin(), answers.end(), [](const Answer& a) { return a.status == 200; }),
              2);
    EXPECT_TRUE(service.sqlValue("SELECT url_img FROM company").starts_with("/media/pictures/"));
}

} // namespace
