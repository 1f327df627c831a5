#pragma once

#include "http/Reply.h"
#include "http/Request.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class HandlerPool;

// Maps a path to its handler: exact paths first, then the longest matching prefix, whose remainder the
// handler finds in `Request::rest`. A handler's fault becomes a 500 here and goes no further.
// Each route declares the largest request body it takes (none unless given), so a body no handler wants
// is refused from the headers, before it is read; a route may also judge who sends one from the headers
// (its admission), so that a large body is read only for someone allowed to send it. A guard, when set, runs
// every handler: it may answer instead (the store is out of reach) or turn what the handler threw into the
// answer (the store failed). A route may name a pool of its own for the requests that carry a body, which
// the session runs there.
class Router {
public:
    using Handler = std::function<Reply(Request&)>;
    using Guard = std::function<Reply(const std::function<Reply()>& handle)>;
    // Nothing when the request's body may be read; else the reply that refuses it.
    using Admission = std::function<std::optional<Reply>(const Request&)>;
    enum class Form { Query, PathPairs, Segments };

    void exact(std::string path, Handler handler, std::size_t bodyLimit = 0, Admission admission = {},
               HandlerPool* pool = nullptr);
    // `form` says how the remainder is read: PathPairs parses it as `k=v&k2=v2` into `query`.
    void prefix(std::string prefix, Handler handler, Form form = Form::Segments, std::size_t bodyLimit = 0);
    void guard(Guard guard) { m_guard = std::move(guard); }

    Reply dispatch(Request& request) const;
    // The last step of a deferred answer, under the guard as a handler runs.
    Reply resume(const Reply::Step& step) const;
    // The body limit of the route that serves `path`; 0 for a path without a route.
    std::size_t bodyLimit(const std::string& path) const;
    // The route's admission of a request whose headers have come (run under the guard, as handlers are):
    // nothing when its body may be read, else the refusal.
    std::optional<Reply> admit(Request& request) const;
    // Where the request is to be dispatched instead of on the session's thread, or nothing.
    HandlerPool* poolFor(const Request& request) const;
    // The fixed path (or prefix) of every route in the order of their ids, and the id of the route that
    // serves `path`, `routes().size()` for none: what the metrics label requests by, never the target.
    const std::vector<std::string>& routes() const { return m_routeNames; }
    std::size_t routeOf(const std::string& path) const;

private:
    struct Route {
        Handler handler;
        std::size_t bodyLimit;
        Admission admission;
        HandlerPool* pool = nullptr;
        std::size_t id = 0;
    };
    struct PrefixRoute {
        std::string prefix;
        Route route;
        Form form;
    };
    Reply run(const Handler& handler, Request& request) const;
    const Route* find(const std::string& path) const;
    Reply guarded(const std::string& path, const Reply::Step& step) const;

    std::unordered_map<std::string, Route> m_exact;
    std::vector<std::string> m_routeNames;
    std::vector<PrefixRoute> m_prefixes;
    Guard m_guard;
};
