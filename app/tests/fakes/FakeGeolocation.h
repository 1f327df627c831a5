/*
 * Keeps the handler and the running flag set through the interface, and report() calls that
 * handler directly, before it returns.
 */
#pragma once

#include "platform/Geolocation.h"

// A position source the test drives: report() delivers a fix when updates are running.
class FakeGeolocation final : public Geolocation {
public:
    bool isSupported() const override { return supported; }
    bool isMuted() const override { return muted; }
    void setRequestedUpdateInterval(int ms) override { intervalMs = ms; }
    void setUpdateHandler(UpdateHandler h) override { handler = std::move(h); }
    void startUpdates() override { running = true; }
    void stopUpdates() override { running = false; }

    void report(double latitude, double longitude)
    {
        // A fix reported while stopped or without a handler is dropped, not held back for a later
        // startUpdates().
        if (running && handler)
            handler(latitude, longitude);
    }

    bool supported = true;
    bool muted = false;
    bool running = false;
    int intervalMs = 0;
    UpdateHandler handler;
};
