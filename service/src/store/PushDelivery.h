#pragma once

#include <cstdint>
#include <string>

// One queued push delivery as the delivery worker sees it: the outbox row with its device's address.
struct PushDelivery {
    std::int64_t id = 0;
    std::int64_t deviceId = 0;
    std::string token;
    std::string platform; // "desktop", "android" or "ios": which transport carries it
    std::string payload;
    int attempts = 0; // including the one now under way
};

// What became of one delivery.
struct PushDeliveryOutcome {
    enum class Kind {
        Sent,         // the transport took it for good
        Retry,        // try again at `retryAt`
        Unregistered, // the push service no longer knows the token: the device is dropped
        Failed,       // given up on
    };
    std::int64_t id = 0;
    std::int64_t deviceId = 0;
    Kind kind = Kind::Retry;
    std::int64_t retryAt = 0;
    std::string error;
};
