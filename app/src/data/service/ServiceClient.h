#pragma once

#include "data/service/ServiceRequest.h"
#include "platform/HttpClient.h"

// Sends requests to the service host through the installed HttpClient.
class ServiceClient {
public:
    ServiceClient() = delete;

    // The whole address of a request: the service origin and its target.
    static QString urlOf(const ServiceRequest& request);
    static void get(const ServiceRequest& request, HttpClient::Completion done);
    // For the requests whose reply nobody reads.
    static void send(const ServiceRequest& request);
    static void post(const ServiceRequest& request, HttpClient::Completion done);
};
