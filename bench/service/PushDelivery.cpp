// A message to 100,000 follower devices: how long its commit takes (the news, the unread marks and one
// outbox row per device in one transaction), and how fast the delivery worker hands the deliveries to a
// private Mosquitto broker, side by side with mosquitto_pub publishing as many messages with QoS 1 in
// the same run. The machine is shared: the ratio is the figure, the absolute rates only its context.
// Then single messages to one device, from the call that commits them to their arrival at the device,
// with the running worker woken by the commit, and beside it the same worker left to its poll alone.
#include "demo/DemoCatalogue.h"
#include "push/DeliveryWorker.h"
#include "push/MqttTransport.h"
#include "store/sqlite/SqliteStore.h"
#include "support/BrokerProcess.h"
#include "support/MqttDevice.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sqlite3.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Reads the steady clock, so a change of the system time during a run cannot bend a measured span.
double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

bool addFollowers(const std::string& db, std::int64_t company, int devices)
{
    sqlite3* handle = nullptr;
    if (sqlite3_open(db.c_str(), &handle) != SQLITE_OK)
        return false;
    const std::string sql =
        "BEGIN;"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
        std::to_string(devices) +
        ") INSERT INTO device (token, os, push_platform) SELECT 'bench-' || i, 'Android', 'desktop' FROM n;"
        "INSERT INTO follow (device_id, company_id) SELECT id, " +
        std::to_string(company) +
        " FROM device;"
        "COMMIT;";
    const bool ok = sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(handle);
    return ok;
}

// mosquitto_pub reading one message a line from stdin, its options (the user and password) from its
// own configuration file rather than the command line.
double mosquittoPubSeconds(const BrokerProcess& broker, const std::filesystem::path& folder, int count,
                           const std::string& payload)
{
    // mosquitto_pub looks for a file of its own name under XDG_CONFIG_HOME, which the command
    // below points at this folder.
    std::filesystem::create_directories(folder / "config");
    std::ofstream(folder / "config" / "mosquitto_pub")
        << "-u " << BrokerProcess::kServiceUser << "\n-P " << broker.servicePassword() << "\n";
    // Written in full before the clock starts, so making the input does not count. As each line is
    // one message, the payload must not contain a line break.
    const auto lines = folder / "messages.txt";
    {
        std::ofstream out(lines);
        for (int i = 0; i < count; ++i)
            out << payload << "\n";
    }
    // -M raises the number of QoS 1 messages that may be unacknowledged at once, so the client is
    // not held to its small default window.
    const std::string command = "XDG_CONFIG_HOME='" + (folder / "config").string() +
                                "' mosquitto_pub -h 127.0.0.1 -p " + std::to_string(broker.port()) +
                                " -q 1 -M 65535 -t velmora/device/bench-pub -l < '" + lines.string() + "'";
    const auto start = Clock::now();
    const int rc = std::system(command.c_str());
    const double seconds = secondsSince(start);
    // The time covers the shell, the connection and the publishing; -1 marks a failed command.
    return rc == 0 ? seconds : -1;
}

struct Latencies {
    double median = 0;
    double p90 = 0;
};

// `count` messages one by one to the device following `company`, each after a pause that lets the
// worker fall idle; milliseconds from the commit's call to the arrival.
Latencies sendToArrival(SqliteStore& store, MqttDevice& device, std::int64_t company, int count)
{
    std::vector<double> ms;
    for (int i = 0; i < count; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(60 + 17 * (i % 7)));
        const auto start = Clock::now();
        store.sendToFollowers(company, "latency", R"({"alert":"latency","id":"2"})", std::time(nullptr), 0,
                              1000000);
        if (device.waitFor(static_cast<std::size_t>(i) + 1, std::chrono::seconds(10)).size() !=
            static_cast<std::size_t>(i) + 1)
            return {-1, -1};
        ms.push_back(secondsSince(start) * 1000);
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[ms.size() * 9 / 10]};
}

// The service's side at the broker, connected (or given up on after 10 s).
std::vector<std::unique_ptr<PushTransport>> connectedTransport(const BrokerProcess& broker,
                                                               const std::string& clientId)
{
    MqttTransport::Options mqtt;
    mqtt.host = "127.0.0.1";
    mqtt.port = broker.port();
    mqtt.user = BrokerProcess::kServiceUser;
    mqtt.password = broker.servicePassword();
    mqtt.clientId = clientId;
    auto transport = std::make_unique<MqttTransport>(mqtt);
    const auto connectDeadline = Clock::now() + std::chrono::seconds(10);
    while (!transport->available() && Clock::now() < connectDeadline)
        usleep(10000);
    std::vector<std::unique_ptr<PushTransport>> transports;
    transports.push_back(std::move(transport));
    return transports;
}

std::unique_ptr<DeliveryWorker> runningWorker(SqliteStore& store, const BrokerProcess& broker,
                                              std::chrono::milliseconds poll, bool woken)
{
    auto transports = connectedTransport(broker, woken ? "bench-woken" : "bench-polling");
    DeliveryWorker::Options options;
    options.idlePoll = poll;
    auto worker = std::make_unique<DeliveryWorker>(store, std::move(transports), options);
    store.setPushQueued(woken ? std::function<void()>([w = worker.get()] { w->wake(); })
                              : std::function<void()>());
    worker->start();
    return worker;
}

} // namespace

int main()
{
    constexpr int kDevices = 100000;
    const auto folder =
        std::filesystem::temp_directory_path() / ("velmora-bench-push-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    BrokerProcess broker(folder);
    broker.addDevice("bench-latency", "bench-latency-password");
    if (!broker.start())
        return 1;

    const std::string db = (folder / "service.sqlite").string();
    SqliteStore store;
    std::string error;
    if (!store.open(db, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    DemoCatalogue demo(2);
    if (store.importCatalogue(demo.categories(), demo.users(), [&](CompanyImport& c) { return demo.next(c); },
                              {}) != StoreResult::Ok ||
        !addFollowers(db, 1, kDevices)) {
        std::fprintf(stderr, "cannot prepare the database\n");
        return 1;
    }

    const std::string payload = R"({"alert":"Dnes čerstvé koláče a káva za polovic","id":"1"})";
    const auto commitStart = Clock::now();
    const auto sent =
        store.sendToFollowers(1, "Dnes čerstvé koláče a káva za polovic", payload, std::time(nullptr), 0, 10);
    const double commitSeconds = secondsSince(commitStart);
    if (sent.result != StoreResult::Ok || sent.deliveries != kDevices) {
        std::fprintf(stderr, "the message was not queued\n");
        return 1;
    }

    DeliveryWorker worker(store, connectedTransport(broker, "bench-throughput"), DeliveryWorker::Options{});
    const auto deliverStart = Clock::now();
    std::size_t handed = 0;
    while (handed < kDevices) {
        const std::size_t round = worker.runOnce();
        if (round == 0)
            break;
        handed += round;
    }
    const double deliverSeconds = secondsSince(deliverStart);
    const double pubSeconds = mosquittoPubSeconds(broker, folder, kDevices, payload);

    const double ours = handed / deliverSeconds;
    const double theirs = pubSeconds > 0 ? kDevices / pubSeconds : 0;
    std::printf("message to %d follower devices\n", kDevices);
    std::printf("  commit (news, unread marks, outbox rows): %.2f s\n", commitSeconds);
    std::printf("  delivery worker to the broker:            %zu in %.2f s = %.0f deliveries/s\n", handed,
                deliverSeconds, ours);
    std::printf("  mosquitto_pub, same count, QoS 1:         %.2f s = %.0f messages/s\n", pubSeconds, theirs);
    std::printf("  ratio worker / mosquitto_pub:             %.2f\n", theirs > 0 ? ours / theirs : 0.0);

    // One device following company 2 alone.
    constexpr int kMessages = 40;
    if (store.registerDevice("bench-latency", "desktop", 0) != StoreResult::Ok ||
        store.follow("bench-latency", "Android", {2}) != StoreResult::Ok) {
        std::fprintf(stderr, "cannot prepare the latency device\n");
        return 1;
    }
    std::printf("single messages to one device, commit to arrival, %d each\n", kMessages);
    for (const auto& [name, poll, woken] :
         {std::tuple{"woken by the commit, poll 1 s", std::chrono::milliseconds(1000), true},
          std::tuple{"poll alone, every 250 ms", std::chrono::milliseconds(250), false}}) {
        MqttDevice device("bench-latency", "bench-latency-password", broker.port());
        if (!device.connectToOwnTopic()) {
            std::fprintf(stderr, "the latency device cannot connect\n");
            return 1;
        }
        auto worker = runningWorker(store, broker, poll, woken);
        const auto latencies = sendToArrival(store, device, 2, kMessages);
        worker->stop();
        store.setPushQueued({});
        if (latencies.median < 0) {
            std::fprintf(stderr, "messages did not arrive\n");
            return 1;
        }
        std::printf("  %-32s median %.1f ms, p90 %.1f ms\n", name, latencies.median, latencies.p90);
    }
    broker.stop();
    std::filesystem::remove_all(folder);
    return handed == kDevices ? 0 : 1;
}
