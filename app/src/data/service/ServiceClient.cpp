/*
 * Joins the service origin to a request's target and hands the call to the platform's HTTP client.
 */
#include "data/service/ServiceClient.h"

#include "data/AppState.h"
#include "data/service/ServiceHosts.h"
#include "platform/Platform.h"

QString ServiceClient::urlOf(const ServiceRequest& request)
{
    // The origin is read at each call, so a changed host applies from the next request on.
    return ServiceHosts::service() + request.target();
}

void ServiceClient::get(const ServiceRequest& request, HttpClient::Completion done)
{
    AppState::platform().http->get(urlOf(request), std::move(done));
}

void ServiceClient::send(const ServiceRequest& request)
{
    get(request, [](const HttpResult&) {});
}

void ServiceClient::post(const ServiceRequest& request, const ServiceRequest& form, HttpClient::Completion done)
{
    AppState::platform().http->post(urlOf(request), form.formBody(), std::move(done));
}
