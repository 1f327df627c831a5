// One connection's life on a bare server: its deadlines and the order of its replies.
#include "http/AccessLog.h"
#include "http/Router.h"
#include "http/Server.h"
#include "support/RawConnection.h"

#include <chrono>
#include <gtest/gtest.h>
#include <mutex>
#include <set>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

// `/echo?n=N` answers N.
Reply echo(Request& request)
{
    const std::string* n = request.query.one("n");
    return Reply::text(n ? *n : "");
}

std::string request(int n, bool close = false)
{
    return "GET /echo?n=" + std::to_string(n) + " HTTP/1.1\r\nHost: x\r\nX-Request-Id: r" +
           std::to_string(n) + (close ? "\r\nConnection: close" : "") + "\r\n\r\n";
}

// A bare server on a free loopback port with the routes a test gives `router`, stopped at the end.
class BareServer {
public:
    Router router;

    void start(const ServerOptions& options)
    {
        m_server = std::make_unique<Server>(router, m_log, options);
        std::string error;
        EXPECT_TRUE(server().listen("127.0.0.1", 0, error)) << error;
        server().start();
    }
    ~BareServer()
    {
        if (!m_server)
            return;
        server().stop();
        server().join();
    }
    Server& server() { return *m_server; }

private:
    AccessLog m_log;
    std::unique_ptr<Server> m_server;
};

// A server of two threads whose waits are short: a request's headers within 1 s, the next request of a
// kept connection within 1 s. `/echo?n=N` answers N.
class Connection : public testing::Test {
protected:
    Connection()
    {
        m_bare.router.exact("/echo", echo);
        // More than a socket's send buffer holds: written in parts as the client reads.
        m_bare.router.exact("/big", [](Request&) {
            std::string body(16 * 1024 * 1024, 'x');
            for (std::size_t i = 0; i < body.size(); i += 4096)
                body[i] = static_cast<char>('a' + (i / 4096) % 26);
            return Reply::text(std::move(body));
        });
        ServerOptions options;
        options.threads = 2;
        options.headerTimeout = 1s;
        options.idleTimeout = 1s;
        m_bare.start(options);
    }
    std::uint16_t port() { return m_bare.server().port(); }

    BareServer m_bare;
};

// The bodies of the replies in `bytes`, in the order they came.
std::vector<std::string> bodies(const std::string& bytes)
{
    std::vector<std::string> found;
    for (std::size_t at = bytes.find("\r\n\r\n"); at != std::string::npos; at = bytes.find("\r\n\r\n", at)) {
        const std::size_t length = bytes.rfind("Content-Length: ", at);
        const std::size_t n = std::stoul(bytes.substr(length + 16));
        found.push_back(bytes.substr(at + 4, n));
        at += 4 + n;
    }
    return found;
}

TEST_F(Connection, HeadersThatDoNotComeInTimeCloseItUnanswered)
{
    RawConnection slow(port());
    slow.send("GET /echo?n=1 HTTP/1.1\r\nHost:");
    ASSERT_TRUE(slow.answeredWithin(10000)) << "the header deadline never came";
    EXPECT_EQ(slow.readToEnd(), "");
}

TEST_F(Connection, StaysOpenWhileRequestsComeAndClosesOnceIdle)
{
    RawConnection kept(port());
    // Requests every 400 ms for three times the idle time: each moves the deadline on.
    for (int n = 1; n <= 8; ++n) {
        kept.send(request(n));
        ASSERT_TRUE(kept.answeredWithin(5000)) << n;
        std::this_thread::sleep_for(400ms);
    }
    // Then nothing: the connection ends without another word.
    ASSERT_TRUE(kept.answeredWithin(10000));
    const auto all = bodies(kept.readToEnd());
    EXPECT_EQ(all, (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8"}));
}

TEST_F(Connection, APipelinedBurstIsAnsweredInOrder)
{
    // Fifty requests in one write, as a client that pipelines sends them; the last one ends the connection.
    std::string burst;
    std::vector<std::string> expected;
    for (int n = 1; n <= 50; ++n) {
        burst += request(n, n == 50);
        expected.push_back(std::to_string(n));
    }
    RawConnection pipelined(port());
    pipelined.send(burst);
    const std::string replies = pipelined.readToEnd();
    EXPECT_EQ(bodies(replies), expected);
    // Each reply carries its own request's id, in the same order.
    std::size_t at = 0;
    for (int n = 1; n <= 50; ++n) {
        at = replies.find("X-Request-Id: r" + std::to_string(n) + "\r\n", at);
        ASSERT_NE(at, std::string::npos) << n;
    }
}

TEST_F(Connection, AReplyLargerThanTheSocketTakesIsSentWholeToASlowReader)
{
    RawConnection slow(port());
    slow.send("GET /big HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    std::this_thread::sleep_for(300ms);
    const std::string reply = slow.readToEnd();
    const auto body = bodies(reply);
    ASSERT_EQ(body.size(), 1u);
    ASSERT_EQ(body[0].size(), 16u * 1024 * 1024);
    for (std::size_t i = 0; i < body[0].size(); i += 4096)
        ASSERT_EQ(body[0][i], static_cast<char>('a' + (i / 4096) % 26)) << i;
}

TEST_F(Connection, ManyConnectionsAtOnceAreAllAnsweredWhicheverThreadTakesThem)
{
    // More connections than threads, each a few requests in turn: none waits for a thread that holds it.
    std::vector<std::unique_ptr<RawConnection>> connections;
    for (int c = 0; c < 16; ++c)
        connections.push_back(std::make_unique<RawConnection>(port()));
    for (int round = 0; round < 3; ++round)
        for (auto& c : connections)
            c->send(request(round, round == 2));
    for (auto& c : connections)
        EXPECT_EQ(bodies(c->readToEnd()), (std::vector<std::string>{"0", "1", "2"}));
}

// Four threads in groups of each size the setting takes: a loop a thread, two of two, an uneven 3 + 1, one
// loop for all, and more than there are threads (one loop too).
class EventLoops : public testing::TestWithParam<unsigned> {
protected:
    EventLoops()
    {
        m_bare.router.exact("/echo", echo);
        // Long enough that stop() comes while the requests that threads have taken are being answered.
        m_bare.router.exact("/slow", [this](Request& request) {
            {
                const std::lock_guard lock(m_startedMutex);
                m_started.insert(*request.query.one("n"));
            }
            std::this_thread::sleep_for(300ms);
            return echo(request);
        });
        ServerOptions options;
        options.threads = 4;
        options.threadsPerLoop = GetParam();
        m_bare.start(options);
    }
    Server& server() { return m_bare.server(); }

    bool started(const std::string& n)
    {
        const std::lock_guard lock(m_startedMutex);
        return m_started.count(n) > 0;
    }

    bool anyStarted()
    {
        const std::lock_guard lock(m_startedMutex);
        return !m_started.empty();
    }

    // Before the server, whose route records here until its threads end.
    std::mutex m_startedMutex;
    std::set<std::string> m_started;
    BareServer m_bare;
};

TEST_P(EventLoops, EveryConnectionsPipelinedBurstIsAnsweredInOrder)
{
    // Enough connections that every loop's listeners take some.
    std::vector<std::unique_ptr<RawConnection>> connections;
    std::string burst;
    std::vector<std::string> expected;
    for (int n = 1; n <= 40; ++n) {
        burst += request(n, n == 40);
        expected.push_back(std::to_string(n));
    }
    for (int c = 0; c < 24; ++c) {
        connections.push_back(std::make_unique<RawConnection>(server().port()));
        connections.back()->send(burst);
    }
    for (auto& c : connections)
        EXPECT_EQ(bodies(c->readToEnd()), expected);
}

TEST_P(EventLoops, StoppingAnswersWhatHasBegunAndEveryLoopEnds)
{
    std::vector<std::unique_ptr<RawConnection>> connections;
    for (int c = 0; c < 16; ++c) {
        connections.push_back(std::make_unique<RawConnection>(server().port()));
        // Kept alive: the server closes it once the reply is out, because it is stopping.
        connections.back()->send("GET /slow?n=" + std::to_string(c) + " HTTP/1.1\r\nHost: x\r\n\r\n");
    }
    // Stopped while some are being answered.
    for (int wait = 0; wait < 500 && !anyStarted(); ++wait)
        std::this_thread::sleep_for(10ms);
    server().stop();
    // A request a thread had begun is answered whole; one still waiting in its socket is closed unanswered
    // (its client sends it again), never given a part of a reply or another's.
    std::size_t answered = 0;
    for (int c = 0; c < 16; ++c) {
        const auto replies = bodies(connections[c]->readToEnd());
        const std::string n = std::to_string(c);
        if (started(n)) {
            EXPECT_EQ(replies, std::vector<std::string>{n}) << n;
            ++answered;
        } else {
            EXPECT_TRUE(replies.empty()) << n;
        }
        // Closed as a client does once the server has: the server lingers for that.
        connections[c].reset();
    }
    EXPECT_GE(answered, 1u);
    // Every loop's threads end, well before the drain timeout would cut anything.
    const auto started = std::chrono::steady_clock::now();
    server().join();
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
    // And no listener is left behind.
    EXPECT_ANY_THROW(RawConnection(server().port()));
}

INSTANTIATE_TEST_SUITE_P(ThreadsPerLoop, EventLoops, testing::Values(1u, 2u, 3u, 4u, 8u),
                         [](const testing::TestParamInfo<unsigned>& info) {
                             return "Of" + std::to_string(info.param);
                         });

} // namespace
