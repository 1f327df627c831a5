#include "http/RequestId.h"

#include <random>

bool RequestId::wellFormed(std::string_view id)
{
    if (id.empty() || id.size() > 64)
        return false;
    for (const char c : id)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
              c == '_' || c == '.' || c == ':'))
            return false;
    return true;
}

std::string RequestId::make(std::string_view offered)
{
    if (wellFormed(offered))
        return std::string(offered);
    // Ids need not be unguessable, only unique enough across instances: one generator per thread,
    // seeded once from the system, costs no lock and no system call per request.
    thread_local std::mt19937_64 random{std::random_device{}()};
    static constexpr char kHex[] = "0123456789abcdef";
    std::uint64_t bits = random();
    std::string id(16, '0');
    for (char& c : id) {
        c = kHex[bits & 15];
        bits >>= 4;
    }
    return id;
}
