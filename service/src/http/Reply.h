#pragma once

#include <boost/json/value.hpp>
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
};
