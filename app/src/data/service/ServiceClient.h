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
    // A form POST to the request's whole address, its query kept (the picture uploads); `form` gives the
    // body's pairs (application/x-www-form-urlencoded).
    static void post(const ServiceRequest& request, const ServiceRequest& form, HttpClient::Completion done);
};
