/*
 * Picks the route for a request path and runs its code behind one barrier against exceptions.
 * Handlers, admissions and deferred steps pass through guarded(), which lets the guard wrap them
 * and turns an escaped exception into a 500. The lookups for body limit, admission, pool and route
 * id go through find(), which must search in the same order as dispatch() so that they describe
 * the route that will run.
 */
#include "http/Router.h"

#include "http/QueryParser.h"
#include "log/ErrorLog.h"

#include <algorithm>
#include <exception>

void Router::exact(std::string path, Handler handler, std::size_t bodyLimit, Admission admission,
                   HandlerPool* pool)
{
    m_routeNames.push_back(path);
    // The id is the index of the name just pushed. emplace() ignores a path already present, so
    // the first registration keeps serving it.
    m_exact.emplace(std::move(path), Route{std::move(handler), bodyLimit, std::move(admission), pool,
                                           m_routeNames.size() - 1});
}

void Router::prefix(std::string prefix, Handler handler, Form form, std::size_t bodyLimit)
{
    m_routeNames.push_back(prefix);
    m_prefixes.push_back({std::move(prefix),
                          Route{std::move(handler), bodyLimit, {}, nullptr, m_routeNames.size() - 1}, form});
    // Longest first lets the lookups stop at the first match: `/a/b/` is tried before `/a/`. Ids
    // sit inside the routes, so sorting leaves them right.
    std::sort(m_prefixes.begin(), m_prefixes.end(),
              [](const PrefixRoute& a, const PrefixRoute& b) { return a.prefix.size() > b.prefix.size(); });
}

Reply Router::run(const Handler& handler, Request& request) const
{
    return guarded(request.path, [&] { return handler(request); });
}

Reply Router::resume(const Reply::Step& step) const
{
    return guarded("a deferred answer", step);
}

Reply Router::guarded(const std::string& path, const Reply::Step& step) const
{
    try {
        if (m_guard)
            return m_guard(step);
        return step();
    } catch (const std::exception& e) {
        ErrorLog::write("handler of " + path + " failed: " + e.what());
    } catch (...) {
        ErrorLog::write("handler of " + path + " failed");
    }
    return Reply::error(500, "internal error");
}

Reply Router::dispatch(Request& request) const
{
    if (const auto it = m_exact.find(request.path); it != m_exact.end())
        return run(it->second.handler, request);
    for (const auto& route : m_prefixes) {
        if (!request.path.starts_with(route.prefix))
            continue;
        // For prefix `/a/`, path `/a/x=1&y=2` leaves `x=1&y=2` here, which PathPairs then parses
        // over whatever `query` held.
        request.rest = request.path.substr(route.prefix.size());
        if (route.form == Form::PathPairs) {
            auto pairs = QueryParser::parse(request.rest);
            if (!pairs)
                return Reply::error(400, "malformed parameters");
            request.query = std::move(*pairs);
        }
        return run(route.route.handler, request);
    }
    return Reply::error(404, "no such endpoint");
}

const Router::Route* Router::find(const std::string& path) const
{
    if (const auto it = m_exact.find(path); it != m_exact.end())
        return &it->second;
    for (const auto& route : m_prefixes)
        if (path.starts_with(route.prefix))
            return &route.route;
    return nullptr;
}

std::size_t Router::routeOf(const std::string& path) const
{
    const Route* route = find(path);
    return route ? route->id : m_routeNames.size();
}

std::size_t Router::bodyLimit(const std::string& path) const
{
    const Route* route = find(path);
    return route ? route->bodyLimit : 0;
}

std::optional<Reply> Router::admit(Request& request) const
{
    const Route* route = find(request.path);
    if (!route || !route->admission)
        return std::nullopt;
    // The guard's answer (the store out of reach) refuses as well.
    bool admitted = false;
    // run() returns a Reply either way, so `admitted` tells a pass from a refusal. It stays false
    // when the guard answers without calling the step or the admission throws; the empty Reply of
    // a pass is dropped.
    Reply answer = run(
        [&](Request& r) {
            auto refusal = route->admission(r);
            admitted = !refusal;
            return refusal ? std::move(*refusal) : Reply{};
        },
        request);
    if (admitted)
        return std::nullopt;
    return answer;
}

HandlerPool* Router::poolFor(const Request& request) const
{
    // Needs the body already read: an empty one gets no pool, whatever the route.
    const Route* route = request.body.empty() ? nullptr : find(request.path);
    return route ? route->pool : nullptr;
}
