#pragma once

#include "store/Records.h"
#include "store/postgres/PgResult.h"

#include <string>
#include <string_view>

// The company columns every read of company records selects, and the company of one result row: borrowed
// from the result (valid while it lives), or as a record.
namespace PgCompanyRows {

// The columns around the category's name (the fifth).
inline constexpr std::string_view kBeforeCategoryName =
    "SELECT c.id, c.ico, c.nazev, COALESCE(c.category_id, 0), ";
inline constexpr std::string_view kAfterCategoryName =
    ", c.telefon, c.email, c.www, c.nabidka_text, c.nabidka_url, c.info, c.url_img, c.gps_lat, c.gps_lon, "
    "c.ulice, c.mesto, c.psc, c.prace, COALESCE(c.owner_visible, c.visible), COALESCE(c.premium_end, ''), "
    "COALESCE(c.offer_date, ''), c.rating, c.twitter, c.facebook, c.insta, COALESCE(c.owner_id, 0), "
    "c.ratings_count, COALESCE(c.hidden_reason, '') FROM company c ";
inline const std::string kSelect = std::string(kBeforeCategoryName) + "COALESCE(k.nazev, '')" +
                                   std::string(kAfterCategoryName) +
                                   "LEFT JOIN category k ON k.id = c.category_id ";
// The same with an empty name, for the reads of a page that take the names from memory: the join costs
// the database a twelfth of the time it spends on a nearest-first page.
inline const std::string kSelectWithoutCategoryName =
    std::string(kBeforeCategoryName) + "''" + std::string(kAfterCategoryName);

CompanyView view(const PgResult& r, int row);
Company read(const PgResult& r, int row);

} // namespace PgCompanyRows
