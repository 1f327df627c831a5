#pragma once

#include "api/ServiceContext.h"
#include "cache/GenerationCache.h"
#include "cache/SecondAsk.h"
#include "http/Router.h"

#include <cstdint>
#include <mutex>
#include <string>

// The catalogue around a position, search, one company's detail and the position fix-up.
class CatalogueApi {
public:
    static constexpr std::size_t kMaxShowCount = 1000;
    static constexpr std::size_t kSearchLimit = 100;

    explicit CatalogueApi(ServiceContext& context);
    void install(Router& router);
    // Frees the replies past their time; the number freed.
    std::size_t sweepCache() { return m_cache.sweep(); }
    CacheStats cacheStats() { return m_cache.stats(); }

    Reply catalogue(const Request& request);
    Reply search(const Request& request);
    Reply detail(const Request& request);
    Reply localize(const Request& request);

private:
    Reply computeCatalogue(const Request& request);
    std::string categoriesJson();

    ServiceContext& m_context;
    GenerationCache<Reply> m_cache;
    SecondAsk m_asked;
    std::mutex m_categoriesMutex;
    std::uint64_t m_categoriesGeneration = ~std::uint64_t{0};
    std::string m_categoriesJson;
};
