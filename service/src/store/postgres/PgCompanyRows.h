#pragma once

#include "store/Records.h"
#include "store/postgres/PgResult.h"

#include <string_view>

// The company columns every read of company records selects, and the company of one result row: borrowed
// from the result (valid while it lives), or as a record.
namespace PgCompanyRows {

inline constexpr std::string_view kSelect =
    "SELECT c.id, c.ico, c.nazev, COALESCE(c.category_id, 0), COALESCE(k.nazev, ''), c.telefon, c.email, "
    "c.www, c.nabidka_text, c.nabidka_url, c.info, c.url_img, c.gps_lat, c.gps_lon, c.ulice, c.mesto, c.psc, "
    "c.prace, c.visible, COALESCE(c.premium_end, ''), COALESCE(c.offer_date, ''), c.rating, c.twitter, "
    "c.facebook, c.insta, COALESCE(c.owner_id, 0), c.ratings_count "
    "FROM company c LEFT JOIN category k ON k.id = c.category_id ";

CompanyView view(const PgResult& r, int row);
Company read(const PgResult& r, int row);

} // namespace PgCompanyRows
