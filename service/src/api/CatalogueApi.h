#pragma once

#include "api/ServiceContext.h"
#include "cache/GenerationCache.h"
#include "cache/SecondAsk.h"
#include "cache/ThreadCachedValue.h"
#include "hours/TimeZone.h"
#include "http/ParamReader.h"
#include "http/Router.h"
#include "store/Records.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The catalogue around a position, search, one company's detail and the position fix-up.
class CatalogueApi {
public:
    static constexpr std::size_t kMaxShowCount = 1000;
    static constexpr std::size_t kSearchLimit = 100;
    static constexpr std::size_t kSuggestions = 8;

    explicit CatalogueApi(ServiceContext& context);
    void install(Router& router);
    // Frees the replies past their time; the number freed.
    std::size_t sweepCache() { return m_cache.sweep(); }
    CacheStats cacheStats() { return m_cache.stats(); }

    Reply catalogue(const Request& request);
    Reply search(const Request& request);
    // What a search being typed may become: names of companies it finds around the position, categories
    // and words of the index.
    Reply suggestions(const Request& request);
    Reply detail(const Request& request);
    Reply localize(const Request& request);

private:
    // `otevreno=1` asks for the companies open now; its minute of the week, in the hours' time zone, or
    // none without the key or with `otevreno=0`.
    struct OpenNow {
        bool asked = false;
        std::optional<int> minute; // none while asked: the time zone could not be read
    };
    OpenNow openNow(ParamReader& p) const;
    Reply computeCatalogue(const Request& request);
    // Every category, and the reply's array of them, kept while the catalogue is unchanged.
    struct Categories {
        std::vector<Category> list;
        std::string json;
    };
    std::shared_ptr<const Categories> categories();

    ServiceContext& m_context;
    std::optional<TimeZone> m_hoursZone;
    GenerationCache<Reply> m_cache;
    SecondAsk m_asked;
    ThreadCachedValue<Categories> m_categories;
};
