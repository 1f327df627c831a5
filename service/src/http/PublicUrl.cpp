/*
 * Works out the address that absolute links start with and joins stored paths to it. A text is
 * first classed by its leading slashes, and the class then decides how much of the base goes in
 * front.
 */
#include "http/PublicUrl.h"

#include "config/Settings.h"
#include "http/Request.h"

#include <boost/asio/ip/address.hpp>

std::string PublicUrl::base(const Request& request, const Settings& settings)
{
    if (!settings.publicUrl.empty())
        return settings.publicUrl;
    // The Host header ends up in HTML and JSON: only host-name characters pass.
    std::string host = request.host;
    // Any other character, an empty host or one over 255 bytes makes the whole host fall back to
    // localhost.
    const bool plain =
        !host.empty() && host.size() <= 255 &&
        host.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-:[]") ==
            std::string::npos;
    return "http://" + (plain ? host : std::string("localhost"));
}

std::string PublicUrl::absolute(std::string_view pathOrUrl, const std::string& base)
{
    return std::string(prefix(anchorOf(pathOrUrl), base)).append(pathOrUrl);
}

PublicUrl::Anchor PublicUrl::anchorOf(std::string_view pathOrUrl)
{
    // Must come before the single-slash test, which would match these texts too.
    if (pathOrUrl.starts_with("//"))
        return Anchor::Scheme;
    if (!pathOrUrl.empty() && pathOrUrl.front() == '/')
        return Anchor::Base;
    return Anchor::None;
}

std::string_view PublicUrl::prefix(Anchor anchor, std::string_view base)
{
    switch (anchor) {
    case Anchor::Scheme:
        return base.substr(0, base.find("//"));
    case Anchor::Base:
        return base;
    case Anchor::None:
        break;
    }
    return {};
}

bool PublicUrl::isLoopback(const std::string& host)
{
    if (host == "localhost")
        return true;
    // With an error code, a host that is not a literal address gives false instead of an
    // exception; no name is looked up.
    boost::system::error_code ec;
    const auto address = boost::asio::ip::make_address(host, ec);
    return !ec && address.is_loopback();
}
