#pragma once

#include "http/Reply.h"
#include "http/Request.h"

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

// Maps a path to its handler: exact paths first, then the longest matching prefix, whose remainder the
// handler finds in `Request::rest`. A handler's fault becomes a 500 here and goes no further.
class Router {
public:
    using Handler = std::function<Reply(Request&)>;
    enum class Form { Query, PathPairs, Segments };

    void exact(std::string path, Handler handler);
    // `form` says how the remainder is read: PathPairs parses it as `k=v&k2=v2` into `query`.
    void prefix(std::string prefix, Handler handler, Form form = Form::Segments);

    Reply dispatch(Request& request) const;

private:
    struct PrefixRoute {
        std::string prefix;
        Handler handler;
        Form form;
    };
    Reply run(const Handler& handler, Request& request) const;

    std::unordered_map<std::string, Handler> m_exact;
    std::vector<PrefixRoute> m_prefixes;
};
