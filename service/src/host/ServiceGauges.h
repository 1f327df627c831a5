#pragma once

class DeliveryWorker;
class LoginLimiter;
class Metrics;
class Outbox;
class Server;
class ServiceRoutes;
class Store;

// The metrics the service's parts show at a scrape (connections, caches, queues, the broker), added to
// `/metrics` beside the request counts. Each is read when Prometheus asks, so none costs a request
// anything.
class ServiceGauges {
public:
    struct Parts {
        Server& server;
        ServiceRoutes& routes;
        Store& store;
        DeliveryWorker& push;
        Outbox& outbox;
        LoginLimiter& limiter;
    };
    static void install(Metrics& metrics, Parts parts);
};
