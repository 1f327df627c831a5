#pragma once

#include "api/PartState.h"

#include <functional>
#include <string>
#include <vector>

class Store;
class LoginLimiter;
class Gazetteer;
class HashingPool;
class Outbox;
class HandlerPool;
struct Settings;

// What the endpoint groups share; owned by whoever runs the service.
struct ServiceContext {
    Store& store;
    const Settings& settings;
    LoginLimiter& limiter;
    const Gazetteer& towns;
    Outbox& outbox;
    HashingPool& hashing;
    // Scheme and host of the links in mails: the configured public address, or on loopback the listen
    // address; never a request's Host header, which anyone can set.
    std::string mailLinkBase = {};
    // Where the saves that carry pictures run, off the I/O threads; none: on them.
    HandlerPool* picturePool = nullptr;
    // The states of the delivery parts (push broker, mail server) for the readiness answer, from whoever
    // runs them.
    std::function<std::vector<PartState>()> deliveryStates = {};
};
