#pragma once

#include "store/PushDelivery.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

// What a transport says about one delivery it was given.
struct PushAnswer {
    enum class Kind {
        Sent,         // taken for good by the broker or push service
        Retry,        // not now (connection lost, throttled, the service's own error): the worker tries later
        Unregistered, // the token is no longer valid: the device is dropped
        Rejected,     // refused as malformed: trying again cannot help
    };
    Kind kind = Kind::Retry;
    std::int64_t retryAfterSeconds = 0; // the service's own wish for Retry, 0: the worker's growing pause
    std::string error;
};

// One way of reaching devices (the broker for desktop devices, FCM, APNs). The delivery worker hands it
// batches of deliveries of its platform from its one thread.
class PushTransport {
public:
    virtual ~PushTransport() = default;
    // The `push_platform` of the devices it reaches.
    virtual std::string platform() const = 0;
    // What carries them ("mqtt", "fcm", "apns"), for the metrics.
    virtual std::string name() const = 0;
    // False while it cannot send at all (the broker is unreachable): its deliveries then stay queued
    // untouched instead of spending their attempts.
    virtual bool available() = 0;
    // One answer per delivery, in order.
    virtual std::vector<PushAnswer> send(const std::vector<PushDelivery>& batch) = 0;

    // Called, on the transport's own thread, when it can send again after it could not (the broker is
    // back): the delivery worker then goes through what waited at once.
    void setOnAvailable(std::function<void()> callback)
    {
        const std::lock_guard lock(m_onAvailableMutex);
        m_onAvailable = std::move(callback);
    }

protected:
    void becameAvailable()
    {
        const std::lock_guard lock(m_onAvailableMutex);
        if (m_onAvailable)
            m_onAvailable();
    }

private:
    std::mutex m_onAvailableMutex;
    std::function<void()> m_onAvailable;
};
