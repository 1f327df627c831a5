// One connection's life on a bare server: its deadlines and the order of its replies.
#include "http/AccessLog.h"
#include "http/Router.h"
#include "http/Server.h"
#include "support/RawConnection.h"

#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

// A server of two threads whose waits are short: a request's headers within 1 s, the next request of a
// kept connection within 1 s. `/echo?n=N` answers N.
class Connection : public testing::Test {
protected:
    Connection()
    {
        m_router.exact("/echo", [](Request& request) {
            const std::string* n = request.query.one("n");
            return Reply::text(n ? *n : "");
        });
        // More than a socket's send buffer holds: written in parts as the client reads.
        m_router.exact("/big", [](Request&) {
            std::string body(16 * 1024 * 1024, 'x');
            for (std::size_t i = 0; i < body.size(); i += 4096)
                body[i] = static_cast<char>('a' + (i / 4096) % 26);
            return Reply::text(std::move(body));
        });
        ServerOptions options;
        options.threads = 2;
        options.headerTimeout = 1s;
        options.idleTimeout = 1s;
        m_server = std::make_unique<Server>(m_router, m_log, options);
        std::string error;
        EXPECT_TRUE(m_server->listen("127.0.0.1", 0, error)) << error;
        m_server->start();
    }
    ~Connection() override
    {
        m_server->stop();
        m_server->join();
    }
    std::uint16_t port() const { return m_server->port(); }

    static std::string request(int n, bool close = false)
    {
        return "GET /echo?n=" + std::to_string(n) + " HTTP/1.1\r\nHost: x\r\nX-Request-Id: r" +
               std::to_string(n) + (close ? "\r\nConnection: close" : "") + "\r\n\r\n";
    }

    Router m_router;
    AccessLog m_log;
    std::unique_ptr<Server> m_server;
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

} // namespace
