#pragma once

#include "store/Records.h"

#include <cstdint>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

// A believable Czech catalogue made up from word lists: companies around the app's default position
// (50, 15) and around Prague first, then, for larger counts, spread over the towns of the whole country.
// The same count gives the same catalogue; only the owners' passwords are new each time.
class DemoCatalogue {
public:
    struct Owner {
        std::string email;
        std::string password;
    };

    explicit DemoCatalogue(std::size_t companies);

    std::vector<Category> categories() const;
    // The demo owners (with their password hashes) and the users whose ratings the catalogue carries.
    std::vector<User> users();
    const std::vector<Owner>& owners() const { return m_owners; }
    // The next company; false after the last.
    bool next(CompanyImport& out);

private:
    struct Place {
        double lat, lon, spreadKm;
        std::string town, psc;
    };
    const Place& place();
    // The town of `near` (or of Prague) nearest to the position: the company's address is where it stands.
    const Place& townAt(double lat, double lon, const Place& around) const;
    // A name no company of the catalogue has yet.
    std::string uniqueName(const std::string& prefix, const std::string& town);
    double uniform(double a, double b);
    std::size_t pick(std::size_t n);

    std::size_t m_total;
    std::size_t m_made = 0;
    std::mt19937_64 m_random;
    std::vector<Place> m_near;    // around (50, 15)
    std::size_t m_nearTowns = 0;  // the towns among them, before the extra place at (50, 15)
    std::vector<Place> m_prague;  // Praha
    std::vector<Place> m_country; // every town
    std::vector<Owner> m_owners;
    std::unordered_set<std::string> m_names;
};
