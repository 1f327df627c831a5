// Upgrades: `migrate --dry-run` names the steps an older database would take and takes none, and
// `serve --no-migrate` refuses such a database (or one not made yet) instead of migrating it, on SQLite
// and on PostgreSQL alike.
#include "support/CommandRun.h"
#include "support/HttpClient.h"
#include "support/ScratchDatabaseTest.h"
#include "support/ServiceProcess.h"
#include "support/TestDatabase.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class Upgrade : public ScratchDatabaseTest {
protected:
    Upgrade()
        : ScratchDatabaseTest("velmora-upgrade")
    {
    }

    int version()
    {
        const auto rows = TestDatabase::postgres() ? database->sql("SELECT MAX(version) FROM schema_version")
                                                   : database->sql("PRAGMA user_version");
        return rows.empty() ? -1 : std::stoi(rows[0][0]);
    }
    // Marks the database as a release one step older left it.
    void setVersion(int v)
    {
        if (TestDatabase::postgres())
            database->sql("UPDATE schema_version SET version = " + std::to_string(v));
        else
            database->sql("PRAGMA user_version = " + std::to_string(v));
    }
};

TEST_F(Upgrade, AnOlderSchemaIsNamedByTheDryRunAndRefusedWithoutMigrating)
{
    ServiceProcess migrate;
    ASSERT_EQ(migrate.run({"migrate", "--db", db}), 0);
    const int latest = version();
    ASSERT_GT(latest, 1);

    const CommandRun current = CommandRun::of({"migrate", "--dry-run", "--db", db});
    EXPECT_EQ(current.code, 0);
    EXPECT_NE(current.text.find("nothing to do"), std::string::npos) << current.text;

    setVersion(latest - 1);
    const CommandRun dryRun = CommandRun::of({"migrate", "--dry-run", "--db", db});
    EXPECT_EQ(dryRun.code, 0) << dryRun.text;
    EXPECT_NE(
        dryRun.text.find("schema at version " + std::to_string(latest - 1) + " of " + std::to_string(latest)),
        std::string::npos)
        << dryRun.text;
    EXPECT_NE(dryRun.text.find("would take step " + std::to_string(latest) + ": "), std::string::npos)
        << dryRun.text;
    EXPECT_EQ(dryRun.text.find("would take step " + std::to_string(latest - 1) + ":"), std::string::npos)
        << dryRun.text;
    EXPECT_EQ(version(), latest - 1);

    const CommandRun refused =
        CommandRun::of({"serve", "--no-migrate", "--listen", "127.0.0.1:0", "--db", db});
    EXPECT_EQ(refused.code, 1) << refused.text;
    EXPECT_NE(refused.text.find("schema is at version " + std::to_string(latest - 1)), std::string::npos)
        << refused.text;
    EXPECT_NE(refused.text.find("velmora-service migrate"), std::string::npos) << refused.text;
    EXPECT_EQ(refused.text.find("listening on"), std::string::npos) << refused.text;
    EXPECT_EQ(version(), latest - 1);

    // Once migrated, the same command serves.
    setVersion(latest);
    ServiceProcess service;
    ASSERT_TRUE(service.start({"serve", "--no-migrate", "--listen", "127.0.0.1:0", "--db", db}));
    HttpClient http(service.port());
    EXPECT_EQ(http.get("/health").body, "ok");
    service.signal(SIGTERM);
    EXPECT_EQ(service.wait(), 0);
}

TEST_F(Upgrade, ADatabaseNotMadeYetIsRefusedAndNamedWithEveryStep)
{
    if (TestDatabase::postgres()) {
        // The test cluster's databases come from a template at the current schema: an empty one is a
        // database without the version table.
        database->sql("DROP TABLE schema_version");
    } else {
        fs::remove(db);
    }
    const CommandRun dryRun = CommandRun::of({"migrate", "--dry-run", "--db", db});
    EXPECT_EQ(dryRun.code, 0) << dryRun.text;
    EXPECT_NE(dryRun.text.find("would take step 1: "), std::string::npos) << dryRun.text;
    const CommandRun refused =
        CommandRun::of({"serve", "--no-migrate", "--listen", "127.0.0.1:0", "--db", db});
    EXPECT_EQ(refused.code, 1) << refused.text;
    if (!TestDatabase::postgres())
        EXPECT_FALSE(fs::exists(db)) << "the refusal made the file";
    else
        EXPECT_EQ(database->sql("SELECT to_regclass('schema_version') IS NULL")[0][0], "t");
}

} // namespace
