#include "data/service/ServiceClient.h"

#include "data/AppState.h"
#include "data/service/ServiceHosts.h"
#include "platform/Platform.h"

QString ServiceClient::urlOf(const ServiceRequest& request)
{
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

void ServiceClient::post(const ServiceRequest& request, HttpClient::Completion done)
{
    AppState::platform().http->post(ServiceHosts::service() + request.path(), request.formBody(),
                                    std::move(done));
}
