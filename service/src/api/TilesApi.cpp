#include "api/TilesApi.h"

#include "pages/DemoTileRenderer.h"

#include <charconv>
#include <optional>
#include <string_view>

namespace {

// Raised whenever the drawing changes, so that browsers fetch the new tiles.
constexpr std::string_view kStyle = "2";
// About 250 tiles, the views of a few users; a tile draws in well under a millisecond when it is not kept.
constexpr std::size_t kCacheBytes = 16 * 1024 * 1024;
constexpr auto kLifetime = std::chrono::hours(1);
// Kept an hour, then asked again with the ETag: a new drawing reaches the views the same day.
constexpr std::string_view kCacheControl = "public, max-age=3600";

// A plain decimal of at most six digits (2^19 tiles a side at the deepest zoom), nothing else.
std::optional<int> coordinate(std::string_view text)
{
    if (text.empty() || text.size() > 6)
        return std::nullopt;
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.front() == '-')
        return std::nullopt;
    return value;
}

} // namespace

TilesApi::TilesApi()
    : m_cache(kCacheBytes, kLifetime, [](const std::string& png) { return png.size(); })
{
}

void TilesApi::install(Router& router)
{
    router.prefix("/tiles/", [this](Request& r) { return tile(r); });
}

Reply TilesApi::tile(const Request& request)
{
    // Z/X/Y.png
    std::string_view rest = request.rest;
    const auto firstSlash = rest.find('/');
    const auto secondSlash =
        firstSlash == std::string_view::npos ? firstSlash : rest.find('/', firstSlash + 1);
    if (secondSlash == std::string_view::npos || !rest.ends_with(".png"))
        return Reply::error(400, "a tile is /tiles/Z/X/Y.png");
    const auto zoom = coordinate(rest.substr(0, firstSlash));
    const auto x = coordinate(rest.substr(firstSlash + 1, secondSlash - firstSlash - 1));
    const auto y = coordinate(rest.substr(secondSlash + 1, rest.size() - secondSlash - 1 - 4));
    if (!zoom || !x || !y)
        return Reply::error(400, "a tile is /tiles/Z/X/Y.png");
    if (*zoom > DemoTileRenderer::kMaxZoom || *x >= (1 << *zoom) || *y >= (1 << *zoom))
        return Reply::error(404, "no such tile");

    const std::string key = std::to_string(*zoom) + '/' + std::to_string(*x) + '/' + std::to_string(*y);
    std::vector<std::pair<std::string, std::string>> headers{
        {"Cache-Control", std::string(kCacheControl)},
        {"ETag", "\"" + std::string(kStyle) + '-' + key + "\""}};
    // An ETag holds no quote of its own, so finding it whole means it was asked for.
    if (request.ifNoneMatch.find(headers[1].second) != std::string::npos) {
        Reply unchanged = Reply::bytes({}, "image/png");
        unchanged.status = 304;
        unchanged.headers = std::move(headers);
        return unchanged;
    }
    auto png = m_cache.find(key, 0);
    if (!png) {
        png = DemoTileRenderer::png(*zoom, *x, *y);
        m_cache.put(key, 0, *png);
    }
    Reply reply = Reply::bytes(std::move(*png), "image/png");
    reply.headers = std::move(headers);
    return reply;
}
