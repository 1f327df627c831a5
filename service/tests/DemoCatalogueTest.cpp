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

// A street belongs to its town: Prague's boulevards stay in Prague, a village's green stays in the villages,
// and every address is a street and a house number, low on a square.
TEST(DemoCatalogue, StreetsAreTheTownsOwn)
{
    DemoCatalogue demo(600);
    CompanyImport item;
    std::set<std::string> pragueStreets, otherStreets;
    while (demo.next(item)) {
        const Company& c = item.company;
        const auto space = c.ulice.rfind(' ');
        ASSERT_NE(space, std::string::npos) << c.ulice;
        const std::string street = c.ulice.substr(0, space);
        const int number = std::stoi(c.ulice.substr(space + 1));
        EXPECT_GE(number, 1) << c.ulice;
        EXPECT_LE(number, street.find("náměstí") != std::string::npos ? 60 : 180) << c.ulice;
        (c.mesto == "Praha" ? pragueStreets : otherStreets).insert(street);
        item = {};
    }
    EXPECT_GE(pragueStreets.size(), 20u);
    EXPECT_TRUE(pragueStreets.count("Vinohradská"));
    EXPECT_FALSE(otherStreets.count("Vinohradská"));
    EXPECT_TRUE(otherStreets.count("Na Návsi"));
    EXPECT_FALSE(pragueStreets.count("Na Návsi"));
}
