#pragma once

#include "http/Reply.h"
#include "http/Request.h"

#include <cstddef>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

// Maps a path to its handler: exact paths first, then the longest matching prefix, whose remainder the
// handler finds in `Request::rest`. A handler's fault becomes a 500 here and goes no further.
// Each route declares the largest request body it takes (none unless given), so a body no handler wants
// is refused from the headers, before it is read. A guard, when set, runs every handler: it may answer
// instead (the store is out of reach) or turn what the handler threw into the answer (the store failed).
class Router {
public:
    using Handler = std::function<Reply(Request&)>;
    using Guard = std::function<Reply(const std::function<Reply()>& handle)>;
    enum class Form { Query, PathPairs, Segments };

    void exact(std::string path, Handler handler, std::size_t bodyLimit = 0);
    // `form` says how the remainder is read: PathPairs parses it as `k=v&k2=v2` into `query`.
    void prefix(std::string prefix, Handler handler, Form form = Form::Segments, std::size_t bodyLimit = 0);
    void guard(Guard guard) { m_guard = std::move(guard); }

    Reply dispatch(Request& request) const;
    // The last step of a deferred answer, under the guard as a handler runs.
    Reply resume(const Reply::Step& step) const;
    // The body limit of the route that serves `path`; 0 for a path without a route.
    std::size_t bodyLimit(const std::string& path) const;

private:
    struct Route {
        Handler handler;
        std::size_t bodyLimit;
    };
    struct PrefixRoute {
        std::string prefix;
        Route route;
        Form form;
    };
    Reply run(const Handler& handler, Request& request) const;
    Reply guarded(const std::string& path, const Reply::Step& step) const;

    std::unordered_map<std::string, Route> m_exact;
    std::vector<PrefixRoute> m_prefixes;
    Guard m_guard;
};
