#pragma once

#include "cache/GenerationCache.h"
#include "http/Router.h"

#include <string>

// The demo map's tiles, /tiles/Z/X/Y.png, for a map page without a real tile server (`--tile-url
// /tiles/{z}/{x}/{y}.png`). A tile only depends on its address, so browsers keep it and so does the
// service, up to a byte limit.
class TilesApi {
public:
    TilesApi();
    void install(Router& router);
    std::size_t sweepCache() { return m_cache.sweep(); }

    Reply tile(const Request& request);

private:
    GenerationCache<std::string> m_cache;
};
