#pragma once

#include <chrono>
#include <cstddef>

struct ServerOptions {
    unsigned threads = 0; // 0: one per core
    std::size_t bodyLimit = 16 * 1024 * 1024;
    std::size_t headerLimit = 16 * 1024;
    std::chrono::seconds idleTimeout{30};
    std::chrono::seconds drainTimeout{10};
    bool trustForwardedFor = false; // behind our TLS proxy the client is the last X-Forwarded-For hop
};
