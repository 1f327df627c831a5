/*
 * Builds the replies handlers return, each factory pairing a body with its content type; error()
 * goes through json() and jsonBody(), while later() fills only `deferred` and leaves the other
 * fields at their defaults until the step gives the real answer.
 */
#include "http/Reply.h"

#include "http/JsonWriter.h"
#include "http/QueryParser.h"

Reply Reply::json(const boost::json::value& value, int status)
{
    return jsonBody(JsonWriter::write(value), status);
}

Reply Reply::jsonBody(std::string body, int status)
{
    return Reply{status, "application/json; charset=utf-8", std::move(body), {}, {}};
}

Reply Reply::form(const std::vector<std::pair<std::string, std::string>>& pairs)
{
    std::string body;
    for (const auto& [key, value] : pairs) {
        // The pairs {"a","1"} and {"b","2"} give `a=1&b=2`; only values are escaped, keys go in as
        // given.
        if (!body.empty())
            body += '&';
        body += key;
        body += '=';
        body += QueryParser::encode(value);
    }
    return Reply{200, "application/x-www-form-urlencoded; charset=utf-8", std::move(body), {}, {}};
}

Reply Reply::text(std::string body, int status)
{
    return Reply{status, "text/plain; charset=utf-8", std::move(body), {}, {}};
}

Reply Reply::html(std::string body, int status)
{
    return Reply{status, "text/html; charset=utf-8", std::move(body), {}, {}};
}

Reply Reply::bytes(std::string body, std::string contentType)
{
    // `public` lets shared caches keep the reply for a day (86400 seconds), so the bytes must suit
    // every client alike.
    return Reply{200, std::move(contentType), std::move(body), {{"Cache-Control", "public, max-age=86400"}}, {}};
}

Reply Reply::error(int status, std::string_view message)
{
    boost::json::object o;
    o["success"] = false;
    o["error"] = message;
    return json(o, status);
}

Reply Reply::later(std::function<void(Resume)> start)
{
    Reply reply;
    reply.deferred = std::move(start);
    return reply;
}
