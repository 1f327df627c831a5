#pragma once

#include <boost/json/value.hpp>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// What a handler answers. The factories fix the content type of each reply form the app reads.
struct Reply {
    int status = 200;
    std::string contentType = "text/plain; charset=utf-8";
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;

    // An answer that comes later, so that slow work (password hashing) runs elsewhere and the connection's
    // thread serves others meanwhile: the connection calls `deferred` with a `Resume`, which the work
    // calls once, from any thread, with the step that makes the answer. That step runs on the
    // connection's own thread (its store connection lives there), under the router's guard.
    using Step = std::function<Reply()>;
    using Resume = std::function<void(Step)>;
    std::function<void(Resume)> deferred;

    // The bytes it holds, for caches that keep replies.
    std::size_t size() const
    {
        std::size_t n = body.size() + contentType.size();
        for (const auto& [name, value] : headers)
            n += name.size() + value.size();
        return n;
    }

    static Reply json(const boost::json::value& value, int status = 200);
    // JSON text written by the caller.
    static Reply jsonBody(std::string body, int status = 200);
    // URL-encoded variables: name=value pairs joined by "&", values percent-encoded.
    static Reply form(const std::vector<std::pair<std::string, std::string>>& pairs);
    static Reply text(std::string body, int status = 200);
    static Reply html(std::string body, int status = 200);
    static Reply bytes(std::string body, std::string contentType);
    // The short JSON error that bad input gets: {"success":false,"error":"..."}.
    static Reply error(int status, std::string_view message);
    static Reply later(std::function<void(Resume)> start);
};
