#pragma once

#include <functional>

// The device's position source.
class Geolocation {
public:
    using UpdateHandler = std::function<void(double latitude, double longitude)>;

    virtual ~Geolocation() = default;
    virtual bool isSupported() const = 0;
    // True when the user has refused the app access to the position.
    virtual bool isMuted() const = 0;
    virtual void setRequestedUpdateInterval(int ms) = 0;
    virtual void setUpdateHandler(UpdateHandler handler) = 0;
    virtual void startUpdates() = 0;
    virtual void stopUpdates() = 0;
};
