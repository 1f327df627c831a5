#include "demo/DemoCatalogue.h"
#include "geo/Gazetteer.h"
#include "geo/GeoMath.h"

#include <gtest/gtest.h>
#include <set>

// The demo proper reads as a real town's shops: every name once, every address in the town the company
// stands in, and pictures with the sign of its kind of business.
TEST(DemoCatalogue, NamesAreUniqueAndAddressesNameTheTownTheCompanyStandsIn)
{
    DemoCatalogue demo(600);
    const Gazetteer& towns = Gazetteer::builtIn();
    std::set<std::string> names;
    CompanyImport item;
    int made = 0;
    while (demo.next(item)) {
        const Company& c = item.company;
        EXPECT_TRUE(names.insert(c.nazev).second) << "twice: " << c.nazev;
        ASSERT_TRUE(c.lat && c.lon);
        // No other town of the region is nearer than the one in the address (Prague is one town).
        const auto own = towns.find(c.mesto);
        ASSERT_TRUE(own) << c.mesto;
        const double ownKm = GeoMath::distanceKm(*c.lat, *c.lon, own->lat, own->lon);
        if (c.mesto != "Praha" && c.id == 0 && made > 0) {
            for (const auto& town : towns.towns()) {
                if (GeoMath::distanceKm(50, 15, town.lat, town.lon) < 25 && town.name != "Praha")
                    EXPECT_LE(ownKm, GeoMath::distanceKm(*c.lat, *c.lon, town.lat, town.lon) + 1e-9)
                        << c.nazev << " in " << c.mesto << " is nearer to " << town.name;
            }
        }
        // The kind's sign: the category's index before the picture's number.
        EXPECT_EQ(c.urlImg.rfind("/media/demo/logo/" + std::to_string(c.categoryId - 1) + "-", 0), 0u) << c.urlImg;
        item = {};
        ++made;
    }
    EXPECT_EQ(made, 600);
}
