// Which database a --db value names, and whether a PostgreSQL address is taken: one host or several
// (the primary found by target_session_attrs), as a URI or in libpq's keyword form, never with a
// password in it.
#include "config/Settings.h"
#include "store/StoreOpener.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <map>

namespace {

enum class Named { SqliteFile, Postgres, RefusedPostgres };

struct AddressCase {
    const char* db;
    Named named;
};

class StoreAddress : public testing::TestWithParam<AddressCase> {};

TEST_P(StoreAddress, IsTheDatabaseItNames)
{
    const auto& c = GetParam();
    std::string error;
    EXPECT_EQ(StoreOpener::isPostgres(c.db), c.named != Named::SqliteFile) << c.db;
    if (c.named != Named::SqliteFile) {
        EXPECT_EQ(StoreOpener::checkAddress(c.db, error), c.named == Named::Postgres)
            << c.db << ": " << error;
    }
    if (c.named == Named::RefusedPostgres) {
        EXPECT_FALSE(error.empty()) << c.db;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, StoreAddress,
    testing::Values(
        AddressCase{"velmora.sqlite", Named::SqliteFile},
        AddressCase{"/var/lib/velmora/a=b.sqlite", Named::SqliteFile},
        AddressCase{"colour=blue.sqlite", Named::SqliteFile},
        AddressCase{"postgresql://velmora@db:5432/velmora", Named::Postgres},
        AddressCase{"postgres://velmora@db/velmora?sslmode=require", Named::Postgres},
        AddressCase{"postgresql://velmora@db-a:5432,db-b:5433/"
                    "velmora?target_session_attrs=read-write&connect_timeout=2",
                    Named::Postgres},
        AddressCase{
            "host=db-a,db-b port=5432,5433 dbname=velmora user=velmora target_session_attrs=read-write",
            Named::Postgres},
        AddressCase{" host = db dbname='velmora'", Named::Postgres},
        AddressCase{"postgresql://velmora:secret@db-a,db-b/velmora", Named::RefusedPostgres},
        AddressCase{"host=db-a,db-b dbname=velmora password=secret", Named::RefusedPostgres},
        AddressCase{"host=db-a,db-b dbname=velmora colour=blue", Named::RefusedPostgres},
        AddressCase{"dbname='velmora", Named::RefusedPostgres},
        AddressCase{"postgresql://velmora@db/velmora?colour=blue", Named::RefusedPostgres}));

// The password file joins either form as libpq's `passfile`, whatever its name holds.
TEST(StoreAddressPassfile, JoinsBothFormsOfSeveralHosts)
{
    const std::string passfile = "/run/credentials/velmora@a.service/db pgpass's";
    for (const std::string db :
         {"postgresql://velmora@db-a:5432,db-b:5432/velmora?target_session_attrs=read-write",
          "host=db-a,db-b port=5432,5432 dbname=velmora target_session_attrs=read-write"}) {
        std::vector<std::string> rest;
        std::string error;
        const auto settings = Settings::parse({"--db", db, "--db-passfile", passfile}, rest, error);
        ASSERT_TRUE(settings) << error;
        const std::string address = StoreOpener::address(*settings);
        char* parseError = nullptr;
        PQconninfoOption* options = PQconninfoParse(address.c_str(), &parseError);
        ASSERT_TRUE(options) << address << ": " << (parseError ? parseError : "");
        std::map<std::string, std::string> values;
        for (auto* o = options; o->keyword; ++o)
            if (o->val)
                values[o->keyword] = o->val;
        PQconninfoFree(options);
        EXPECT_EQ(values["passfile"], passfile) << address;
        EXPECT_EQ(values["host"], "db-a,db-b") << address;
        EXPECT_EQ(values["target_session_attrs"], "read-write") << address;
        EXPECT_TRUE(StoreOpener::checkAddress(address, error)) << error;
    }
}

} // namespace
