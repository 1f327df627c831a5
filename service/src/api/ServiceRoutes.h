/*
 * Owns the endpoint groups, the router that dispatches to them and the count of store failures.
 * The constructor wires them together; afterwards the owner serves from router(), sweeps the
 * caches and reads the counters. Handlers hold pointers back into this object, so it has to
 * outlive whoever uses the router.
 */
#pragma once

#include "api/AccountApi.h"
#include "api/CatalogueApi.h"
#include "api/CompanyEditApi.h"
#include "api/CompanyInfoApi.h"
#include "api/FacebookLoginApi.h"
#include "api/FollowerMessageApi.h"
#include "api/FollowingApi.h"
#include "api/PagesApi.h"
#include "api/PicturesApi.h"
#include "api/PremiumApi.h"
#include "api/RatingApi.h"
#include "api/ReadinessApi.h"
#include "api/RegistrationApi.h"
#include "api/ServiceContext.h"
#include "api/SessionApi.h"
#include "api/TilesApi.h"
#include "api/TrackApi.h"
#include "http/Router.h"

#include <atomic>
#include <cstdint>

// Every endpoint group, installed into one router.
class ServiceRoutes {
public:
    explicit ServiceRoutes(ServiceContext& context);
    const Router& router() const { return m_router; }
    std::size_t sweepCaches() { return m_catalogue.sweepCache() + m_tiles.sweepCache(); }
    CacheStats replyCacheStats() { return m_catalogue.cacheStats(); }
    // Requests the store failed or could not be reached for, answered 503.
    std::uint64_t storeErrors() const { return m_storeErrors.load(std::memory_order_relaxed); }

private:
    CatalogueApi m_catalogue;
    SessionApi m_session;
    FollowingApi m_following;
    CompanyInfoApi m_companyInfo;
    RatingApi m_rating;
    TrackApi m_track;
    PagesApi m_pages;
    TilesApi m_tiles;
    CompanyEditApi m_companyEdit;
    PicturesApi m_pictures;
    PremiumApi m_premium;
    FollowerMessageApi m_followerMessage;
    RegistrationApi m_registration;
    FacebookLoginApi m_facebookLogin;
    ReadinessApi m_readiness;
    AccountApi m_account;
    // Declared after the groups, so it is destroyed before them and its handlers go before the
    // objects they point to.
    Router m_router;
    // Raised by the guard and read without a lock. An atomic also leaves the class without copy or
    // move, which would strand the handlers' pointers.
    std::atomic<std::uint64_t> m_storeErrors{0};
};
