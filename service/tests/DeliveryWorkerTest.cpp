// What the delivery worker writes for each answer of a transport, over the real store.
#include "push/DeliveryWorker.h"

#include "support/Eventually.h"
#include "support/IdleWorker.h"
#include "support/ScriptedTransport.h"
#include "support/TestService.h"

#include <ctime>
#include <gtest/gtest.h>

namespace {

// Runs the delivery worker against a scripted transport, which gives a fixed answer and records
// what it was handed, and then reads the outcome from the store's tables. Most tests queue a
// message for a company's followers and call runOnce themselves, so each pass is under their
// control. The wake test instead leaves an idle worker to notice the message, and the last test
// checks the pause between attempts as plain arithmetic.
struct AnswerCase {
    const char* name;
    PushAnswer answer;
    const char* row;    // state|attempts|last_error, or "gone" when the device was dropped
    std::int64_t pause; // seconds until the next attempt for a retry
    const char* counted; // the outcome the metrics count it as
};

class DeliveryOutcome : public testing::TestWithParam<AnswerCase> {};

TEST_P(DeliveryOutcome, IsWrittenToTheOutbox)
{
    TestService service;
    const auto company = service.addCompany(TestService::company("Pekárna", 50, 15));
    ASSERT_EQ(
        service.get("/saveFavorites.php?zaznam[]=" + std::to_string(company) + "&token=fcm-1&os=Android")
            .status,
        200);
    ASSERT_EQ(service.store().sendToFollowers(company, "ahoj", "{}", std::time(nullptr), 0, 10).result,
              StoreResult::Ok);

    auto transport = std::make_unique<ScriptedTransport>(GetParam().answer);
    // The worker takes ownership of the transport; this pointer stays usable only as long as the
    // worker lives.
    auto* seen = transport.get();
    std::vector<std::unique_ptr<PushTransport>> transports;
    transports.push_back(std::move(transport));
    DeliveryWorker worker(service.store(), std::move(transports), DeliveryWorker::Options{});
    // Taken before the pass, as the lower bound for the next attempt's time further down.
    const std::int64_t before = std::time(nullptr);
    ASSERT_EQ(worker.runOnce(), 1u);
    ASSERT_EQ(seen->given().size(), 1u);
    EXPECT_EQ(seen->given()[0].token, "fcm-1");
    // Holds for retries too: their row is still pending, but its next attempt lies at least 2
    // seconds ahead.
    EXPECT_EQ(worker.runOnce(), 0u) << "nothing is due again at once";
    const auto counts = worker.outcomes();
    ASSERT_EQ(counts.size(), 1u);
    EXPECT_EQ(counts[0].transport, "scripted");
    const std::string counted = GetParam().counted;
    // Exactly one of the four counters is 1 in each case, so an outcome counted twice or under a
    // second heading fails.
    EXPECT_EQ(counts[0].sent, counted == "sent" ? 1u : 0u);
    EXPECT_EQ(counts[0].retry, counted == "retry" ? 1u : 0u);
    EXPECT_EQ(counts[0].failed, counted == "failed" ? 1u : 0u);
    EXPECT_EQ(counts[0].unregistered, counted == "unregistered" ? 1u : 0u);

    // sqlValue returns text, so the three counts are joined and not added: "000" means that the
    // device, its follow and its queued message are all gone.
    if (std::string(GetParam().row) == "gone") {
        EXPECT_EQ(service.sqlValue("SELECT COUNT(*) FROM device") +
                      service.sqlValue("SELECT COUNT(*) FROM follow") +
                      service.sqlValue("SELECT COUNT(*) FROM push_outbox"),
                  "000");
        // No outbox row is left for the checks below to read.
        return;
    }
    // In SQL, joining with NULL gives NULL, so a sent row must hold an empty last_error to read
    // `sent|1|`.
    EXPECT_EQ(service.sqlValue("SELECT state || '|' || attempts || '|' || last_error FROM push_outbox"),
              GetParam().row);
    if (GetParam().pause) {
        const auto next = std::stoll(service.sqlValue("SELECT next_attempt_at FROM push_outbox"));
        // The worker reads the clock somewhere between `before` and now, so a range is checked.
        // With before = 1000, a pause of 2 and the check at 1001, 1002 and 1003 both pass.
        EXPECT_GE(next, before + GetParam().pause);
        EXPECT_LE(next, std::time(nullptr) + GetParam().pause);
    }
}

// The two retries differ in the wait the transport asks for: with 0 the worker's own first pause
// of 2 seconds applies, with 120 the row waits those 120. The names become part of the tests'
// names.
INSTANTIATE_TEST_SUITE_P(
    Answers, DeliveryOutcome,
    testing::Values(
        AnswerCase{"Sent", {PushAnswer::Kind::Sent, 0, {}}, "sent|1|", 0, "sent"},
        AnswerCase{"Retry", {PushAnswer::Kind::Retry, 0, "503"}, "pending|1|503", 2, "retry"},
        AnswerCase{"Throttled", {PushAnswer::Kind::Retry, 120, "429"}, "pending|1|429", 120, "retry"},
        AnswerCase{"Rejected", {PushAnswer::Kind::Rejected, 0, "400"}, "failed|1|400", 0, "failed"},
        AnswerCase{"Unregistered", {PushAnswer::Kind::Unregistered, 0, "gone"}, "gone", 0, "unregistered"}),
    [](const auto& info) { return std::string(info.param.name); });

// Followers of one company, each a device of its own, with a message queued for them.
std::int64_t queuedForFollowers(TestService& service, int devices)
{
    const auto company = service.addCompany(TestService::company("Pekárna", 50, 15));
    // A token of its own makes each follower a separate device. The checks are EXPECT because
    // ASSERT cannot be used in a function that returns a value.
    for (int i = 0; i < devices; ++i)
        EXPECT_EQ(service.store().follow("fcm-" + std::to_string(i), "Android", {company}), StoreResult::Ok);
    EXPECT_EQ(service.store().sendToFollowers(company, "ahoj", "{}", std::time(nullptr), 0, 10).deliveries,
              devices);
    return company;
}

TEST(DeliverySteps, EachStepsOutcomesAreWrittenBeforeTheNextStepIsSent)
{
    TestService service;
    queuedForFollowers(service, 7);
    auto transport = std::make_unique<ScriptedTransport>(PushAnswer{PushAnswer::Kind::Sent, 0, {}});
    auto* seen = transport.get();
    // What a crash during each step would leave to be sent again: the rows handed over, not yet written.
    std::vector<std::int64_t> unwrittenAtEachStep;
    std::size_t handedBefore = 0;
    // Queries the outbox while a step is being handed over, when only the steps before it can have
    // been written.
    seen->onSend = [&](const std::vector<PushDelivery>& step) {
        const auto sent = static_cast<std::size_t>(
            std::stoll(service.sqlValue("SELECT COUNT(*) FROM push_outbox WHERE state = 'sent'")));
        // With 7 rows in steps of 3 this gives 0+3-0 = 3, 3+3-3 = 3 and 6+1-6 = 1. Were outcomes
        // written only at the end, it would give 3, 6 and 7.
        unwrittenAtEachStep.push_back(static_cast<std::int64_t>(handedBefore + step.size() - sent));
        // Added after the sum above, which counts the current step by its own size.
        handedBefore += step.size();
    };
    std::vector<std::unique_ptr<PushTransport>> transports;
    transports.push_back(std::move(transport));
    DeliveryWorker::Options options;
    options.step = 3;
    DeliveryWorker worker(service.store(), std::move(transports), options);
    EXPECT_EQ(worker.runOnce(), 7u);
    EXPECT_EQ(seen->batchSizes(), (std::vector<std::size_t>{3, 3, 1}));
    EXPECT_EQ(unwrittenAtEachStep, (std::vector<std::int64_t>{3, 3, 1}));
    EXPECT_EQ(service.sqlValue("SELECT COUNT(*) FROM push_outbox WHERE state = 'sent'"), "7");
}

TEST(DeliveryWake, AQueuedMessageWakesTheIdleWorker)
{
    TestService service;
    const auto company = service.addCompany(TestService::company("Pekárna", 50, 15));
    ASSERT_EQ(service.store().follow("fcm-1", "Android", {company}), StoreResult::Ok);
    // Started before anything is queued, so the message has to reach a worker that found nothing
    // to do.
    IdleWorker worker(service.store());
    ASSERT_EQ(service.store().sendToFollowers(company, "ahoj", "{}", std::time(nullptr), 0, 10).deliveries,
              1);
    // The worker delivers in its own time, so the result is polled for.
    EXPECT_TRUE(eventually([&] { return worker.transport().given().size() == 1; }));
}

TEST(DeliveryPause, DoublesFromTheFirstPauseUpToTheLongest)
{
    DeliveryWorker::Options o;
    o.firstPauseSeconds = 2;
    o.longestPauseSeconds = 60;
    // The pause is 2 doubled once for each attempt after the first, at most 60: attempt 5 gives
    // 2*16 = 32, and attempt 6 would give 64 and is cut to 60. Attempt 40 would reach 2^40, past a
    // 32-bit integer, and must still give 60.
    const std::vector<std::pair<int, std::int64_t>> table = {{1, 2},  {2, 4},  {3, 8},
                                                             {5, 32}, {6, 60}, {40, 60}};
    for (const auto& [attempts, pause] : table)
        EXPECT_EQ(DeliveryWorker::pauseAfter(attempts, o), pause) << attempts;
}

} // namespace
