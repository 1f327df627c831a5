#pragma once

#include <chrono>
#include <cstddef>

class RequestMetrics;

struct ServerOptions {
    unsigned threads = 0; // 0: one per core
    // Threads that share one event loop; the server runs threads / threadsPerLoop loops, each connection
    // on one of them. 1: a loop per thread; `threads` or more: one loop for all.
    unsigned threadsPerLoop = 2;
    // Bytes of all request bodies being read at once, over every connection.
    std::size_t bodyBudget = std::size_t(256) * 1024 * 1024;
    std::size_t headerLimit = 16 * 1024;
    // A new connection sends its first request's headers within this; a kept-alive one waits this long
    // for the next request.
    std::chrono::seconds headerTimeout{10};
    std::chrono::seconds idleTimeout{30};
    std::chrono::seconds drainTimeout{10};
    // A request body has `bodyGrace`, then must have come at `minBodyRate` bytes a second on average
    // since its headers, and never stall for longer than `idleTimeout`; a slower one is cut.
    std::chrono::seconds bodyGrace{10};
    std::size_t minBodyRate = 8 * 1024;
    // Open connections one address may hold; not applied behind our proxy, whose connections carry
    // everyone.
    std::size_t connectionsPerAddress = 256;
    bool trustForwardedFor = false; // behind our TLS proxy the client is the last X-Forwarded-For hop
    RequestMetrics* metrics = nullptr; // where the requests are counted, if anywhere
};
