#pragma once

#include "api/ServiceContext.h"
#include "http/Router.h"

#include <mutex>
#include <string>
#include <unordered_map>

// Pages and pictures: health, the map page, public profiles, the forgotten-password pages, the terms,
// the development static map and the demo catalogue's pictures.
class PagesApi {
public:
    explicit PagesApi(ServiceContext& context)
        : m_context(context)
    {
    }
    void install(Router& router);

    Reply mapPage(const Request& request);
    Reply mapDetail(const Request& request);
    Reply mapSite(const Request& request);
    Reply profile(const Request& request);
    Reply resetPassword(const Request& request);
    Reply staticMap(const Request& request);
    Reply demoPicture(const Request& request);
    Reply leaflet(const Request& request);

private:
    Reply requestResetLink(const Request& request);
    Reply setNewPassword(const Request& request);

    ServiceContext& m_context;
    std::mutex m_filesMutex;
    std::unordered_map<std::string, std::string> m_files;
};
