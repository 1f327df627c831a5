#pragma once

#include "api/ServiceContext.h"
#include "http/Router.h"
#include "store/Records.h"

#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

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
    // The visible, placed companies of `ids`, nearest to the position first.
    std::vector<CompanyHit> followedCompanies(const std::vector<std::int64_t>& ids, double lat, double lon);
    Reply requestResetLink(const Request& request);
    Reply setNewPassword(const Request& request);

    ServiceContext& m_context;
    std::mutex m_filesMutex;
    std::unordered_map<std::string, std::string> m_files;
};
