#include "http/PublicUrl.h"

#include "config/Settings.h"
#include "http/Request.h"

std::string PublicUrl::base(const Request& request, const Settings& settings)
{
    if (!settings.publicUrl.empty())
        return settings.publicUrl;
    // The Host header ends up in HTML and JSON: only host-name characters pass.
    std::string host = request.host;
    const bool plain =
        !host.empty() && host.size() <= 255 &&
        host.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-:[]") ==
            std::string::npos;
    return "http://" + (plain ? host : std::string("localhost"));
}

std::string PublicUrl::absolute(const std::string& pathOrUrl, const std::string& base)
{
    if (!pathOrUrl.empty() && pathOrUrl.front() == '/')
        return base + pathOrUrl;
    return pathOrUrl;
}
