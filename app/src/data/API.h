#pragma once

#include <QString>
#include <functional>

class OpeningHours;

// The client of the service's `/api/` endpoints (a company's weekly opening hours) and of the share link.
// A read whose request fails, or whose reply is not of the expected form, calls `failed` when one is
// given, and nothing otherwise (the detail gives up on the hours by its own timer).
class API {
public:
    using HoursCallback = std::function<void(const OpeningHours& hours)>;
    using SavedCallback = std::function<void(bool saved)>;
    using AddressCallback = std::function<void(const QString& address)>;

    static API& defaultInstance();

    API(const API&) = delete;
    API& operator=(const API&) = delete;

    // The company's week; an empty record when the service holds none. Nothing is sent without a callback.
    void getOpeningHours(int id, HoursCallback callback, std::function<void()> failed = nullptr);
    // Saves all seven days of `op`, empty ones included; `callback` learns whether the service took them
    // (false also for a failed request and a reply that is not JSON).
    void setOpeningHours(int id, const OpeningHours& op, SavedCallback callback = nullptr);
    // The public address of the company's profile page, or "" when none came (a failed request, a reply
    // without a hash), so the caller can say that sharing failed. Nothing is sent without a callback.
    void getShareURL(int id, AddressCallback callback);

private:
    API() = default;
};
