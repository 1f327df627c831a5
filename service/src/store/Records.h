#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The records the store hands out and takes in. Field names follow the service's keys where the app
// reads them.
struct Category {
    std::int64_t id = 0;
    std::string nazev;
};

// A company's fields, owned (`Company`, the record the store hands out and takes in) or borrowed
// (`CompanyView`, pointing into the store's own buffers for the time of one call, so that a reply is
// written straight from the rows without a record in between).
template <typename Text> struct CompanyFields {
    std::int64_t id = 0;
    Text ico;
    Text nazev;
    std::int64_t categoryId = 0;
    Text kategorie; // the category's name
    Text telefon;
    Text email;
    Text www;
    Text nabidkaText;
    Text nabidkaUrl;
    Text info;
    Text urlImg;
    std::optional<double> lat; // none: the position is not known yet
    std::optional<double> lon;
    Text ulice;
    Text mesto;
    Text psc;
    bool prace = false;
    bool visible = true;           // the owner's own switch
    Text hiddenReason;             // non-empty: hidden by the operator, whatever the owner's switch
    Text premiumEndDate;           // "YYYY-MM-DD HH:MM:SS" or empty
    Text offerDate;                // likewise
    double hodnoceni = 0;          // mean of the ratings, 0 without any
    std::int64_t ratingsCount = 0; // read with the company, never written with it
    Text twitter;
    Text facebook;
    Text insta;
    std::int64_t ownerId = 0; // 0: nobody
    // The reply's values as a store keeps them rendered (Store::keepRendered); when set, only the id,
    // category, position and visibility beside it are.
    Text rendered;
};
using Company = CompanyFields<std::string>;
using CompanyView = CompanyFields<std::string_view>;

// Whether everybody may see the company: shown by its owner and not hidden by the operator.
template <typename Text> bool listed(const CompanyFields<Text>& c)
{
    return c.visible && c.hiddenReason.empty();
}

// The owned copy of a borrowed company, and a record seen as a borrowed one.
Company toCompany(const CompanyView& view);
CompanyView viewOf(const Company& company);

// A company found around a position, with its great-circle distance in km.
struct CompanyHit {
    Company company;
    double distanceKm = 0;
};

struct Box {
    double centerLat = 0;
    double centerLon = 0;
    double halfSideKm = 10;
};

struct SearchQuery {
    std::string text;
    Box box;
    bool jobsOnly = false;
    std::optional<std::int64_t> categoryId;
    std::size_t limit = 100;
    // A minute of the week (0: Monday 0:00) in the hours' time zone: only the companies open then.
    std::optional<int> openAt;
};

struct User {
    std::int64_t id = 0;
    std::string email;
    std::string jmeno;
    std::string prijmeni;
    std::string ico;
    std::string passwordHash; // argon2id of the password's MD5 digest; empty: no password login
    std::string facebookId;
};

struct OpeningDay {
    std::string from;
    std::string until;
};

struct News {
    std::int64_t id = 0;
    std::int64_t companyId = 0;
    std::string message;
    std::int64_t createdAt = 0; // Unix seconds
};

struct AnalyticsEvent {
    std::string name;
    std::string distinctId;
    std::int64_t time = 0;
    std::string propertiesJson; // without the project token
};

// One company as the import file and the demo generator give it, with what belongs to it.
struct CompanyImport {
    Company company;
    std::vector<OpeningDay> hours; // Monday first; empty: none stored
    std::vector<News> news;
    std::vector<std::pair<std::int64_t, int>> ratings; // user id, 1 to 5
};

enum class StoreResult { Ok, NotFound, Denied, Failed };

// Owner writes.

// A picture as the service keeps it: re-encoded JPEG bytes under the hash of those bytes.
struct Picture {
    std::string hash; // 64 hex digits
    std::string contentType;
    int width = 0;
    int height = 0;
    std::string bytes;
};

// What a company save changes beside the fields it always rewrites.
struct CompanyWrite {
    bool jobs = false;       // `prace` of the company is set
    bool visibility = false; // `visible` of the company is set
    std::string offerDate;   // non-empty: the offer's new date
    std::optional<Picture> logo;
    std::optional<Picture> offer;
};

// A message to followers as it was kept: the news item and one delivery per follower device.
struct SentMessage {
    StoreResult result = StoreResult::Failed; // Denied: the company's allowance is used up
    std::int64_t newsId = 0;
    std::int64_t deliveries = 0;
};

// One line of the operator's audit: who did what to what, and when (Unix seconds).
struct AuditEntry {
    std::int64_t id = 0;
    std::int64_t at = 0;
    std::string operatorName;
    std::string action;         // "hide-company", "disable-user", ...
    std::string target;         // "company 12", "user 3", "news 7", "push 9"
    std::string detail;         // the reason, the new premium end, ...
    std::int64_t companyId = 0; // the company whose listing may have changed; 0 for none
};

// A push outbox row as the operator lists it.
struct PushOutboxRow {
    std::int64_t id = 0;
    std::string device; // the device's platform and token's first characters
    std::int64_t newsId = 0;
    std::string state;
    std::int64_t attempts = 0;
    std::int64_t nextAttemptAt = 0;
    std::string lastError;
};
