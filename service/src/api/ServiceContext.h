#pragma once

class Store;
class LoginLimiter;
class Gazetteer;
class Outbox;
struct Settings;

// What the endpoint groups share; owned by whoever runs the service.
struct ServiceContext {
    Store& store;
    const Settings& settings;
    LoginLimiter& limiter;
    const Gazetteer& towns;
    Outbox& outbox;
};
