/*
 * Judges an address by its text alone, without looking up the domain, and refuses at the first
 * rule broken.
 */
#include "mail/EmailAddress.h"

bool EmailAddress::plausible(std::string_view address)
{
    if (address.size() < 6 || address.size() > 254)
        return false;
    const std::size_t at = address.find('@');
    // `at` is also the length of the part before the @, hence the limit of 64.
    if (at == 0 || at == std::string_view::npos || at > 64 || address.find('@', at + 1) != std::string_view::npos)
        return false;
    for (const char c : address) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= ' ' || u == 0x7f || std::string_view("<>()[]\\,;:\"").find(c) != std::string_view::npos)
            return false;
    }
    const std::string_view domain = address.substr(at + 1);
    const std::size_t dot = domain.rfind('.');
    // A top-level domain of two letters at least.
    return dot != std::string_view::npos && dot > 0 && dot + 3 <= domain.size() &&
           domain.front() != '.' && domain.front() != '-' && domain.back() != '.' && domain.back() != '-' &&
           domain.find("..") == std::string_view::npos;
}
