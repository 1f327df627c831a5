// Backups of a serving SQLite file: the copy finishes while the service keeps writing, holds one moment of
// it (every follow acknowledged before the backup began, none after it ended), restores to a whole
// database with the same rows, and a restore over a file a service has open is refused.
#include "support/CommandRun.h"
#include "support/FollowLoad.h"
#include "support/HttpClient.h"
#include "support/ServiceProcess.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string single(const std::string& file, const std::string& sql)
{
    sqlite3* db = nullptr;
    std::string value = "(none)";
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    else
        ADD_FAILURE() << file << ": " << sql << ": " << sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return value;
}

class Backup : public testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() / ("velmora-backup-" + std::to_string(::getpid()) + "-" +
                                              testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        db = (folder / "live.sqlite").string();
        // Enough companies for the copy to take several steps.
        ServiceProcess seed;
        ASSERT_EQ(seed.run({"seed-demo", "--db", db, "--companies", "5000"}), 0);
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder;
    std::string db;
};

TEST_F(Backup, ACopyUnderSteadyWritesFinishesWithOneMomentAndRestoresWhole)
{
    ServiceProcess service;
    ASSERT_TRUE(service.start({"serve", "--listen", "127.0.0.1:0", "--db", db}));
    // Each request an acknowledged commit; bounded, so that a backup that could not finish under the load
    // would still end once the load does.
    FollowLoad load(service.port(), "backup-device-", 200000);
    load.waitFor(200);
    const long before = load.acknowledged();
    const std::string copy = (folder / "copy.sqlite").string();
    const CommandRun backup = CommandRun::of({"backup", "--db", db, "--to", copy});
    const long after = load.acknowledged();
    const bool writingThroughout = load.running();
    load.stop();
    ASSERT_EQ(backup.code, 0) << backup.text;
    ASSERT_FALSE(load.failed());
    EXPECT_TRUE(writingThroughout) << "the backup ended only after the writes had";
    EXPECT_GT(after, before) << "no write went on during the backup";
    EXPECT_NE(backup.text.find("backed up"), std::string::npos) << backup.text;
    EXPECT_FALSE(fs::exists(copy + ".partial"));
    EXPECT_FALSE(fs::exists(copy + "-wal"));

    // One moment: every follow acknowledged before the backup began is in it, none acknowledged after
    // it ended.
    const long follows = std::stol(single(copy, "SELECT count(*) FROM follow"));
    EXPECT_GE(follows, before);
    EXPECT_LE(follows, after);
    EXPECT_EQ(single(copy, "PRAGMA integrity_check"), "ok");

    const std::string restored = (folder / "restored.sqlite").string();
    const CommandRun restore = CommandRun::of({"restore", "--from", copy, "--db", restored});
    ASSERT_EQ(restore.code, 0) << restore.text;
    EXPECT_EQ(single(restored, "PRAGMA integrity_check"), "ok");
    for (const char* table : {"company", "user", "device", "follow", "news", "company_place", "category"})
        EXPECT_EQ(single(restored, std::string("SELECT count(*) FROM ") + table),
                  single(copy, std::string("SELECT count(*) FROM ") + table))
            << table;
    EXPECT_EQ(single(restored, "PRAGMA user_version"), single(db, "PRAGMA user_version"));

    // The restored file serves, with the follows it was given.
    ServiceProcess again;
    ASSERT_TRUE(again.start({"serve", "--listen", "127.0.0.1:0", "--db", restored}));
    HttpClient http(again.port());
    EXPECT_EQ(http.get("/health").body, "ok");
}

TEST_F(Backup, RestoreRefusesAServedFileAnExistingOneAndADamagedBackup)
{
    const std::string copy = (folder / "copy.sqlite").string();
    ASSERT_EQ(CommandRun::of({"backup", "--db", db, "--to", copy}).code, 0);
    // A second backup never writes over the first.
    const CommandRun again = CommandRun::of({"backup", "--db", db, "--to", copy});
    EXPECT_EQ(again.code, 1);
    EXPECT_NE(again.text.find("exists already"), std::string::npos) << again.text;

    const CommandRun existing = CommandRun::of({"restore", "--from", copy, "--db", db});
    EXPECT_EQ(existing.code, 1);
    EXPECT_NE(existing.text.find("--replace"), std::string::npos) << existing.text;

    ServiceProcess service;
    ASSERT_TRUE(service.start({"serve", "--listen", "127.0.0.1:0", "--db", db}));
    HttpClient http(service.port());
    ASSERT_EQ(http.get("/saveFavorites.php?zaznam[]=1&token=served-device&os=Android").status, 200);
    const CommandRun served = CommandRun::of({"restore", "--from", copy, "--db", db, "--replace"});
    EXPECT_EQ(served.code, 1);
    EXPECT_NE(served.text.find("in use"), std::string::npos) << served.text;
    // The served file is as it was, its last write in it.
    EXPECT_EQ(http.get("/health").body, "ok");
    service.signal(SIGTERM);
    EXPECT_EQ(service.wait(), 0);
    EXPECT_EQ(single(db, "SELECT count(*) FROM device WHERE token = 'served-device'"), "1");

    // Stopped, the file takes the backup, which lacks that write.
    const CommandRun replaced = CommandRun::of({"restore", "--from", copy, "--db", db, "--replace"});
    ASSERT_EQ(replaced.code, 0) << replaced.text;
    EXPECT_EQ(single(db, "SELECT count(*) FROM device WHERE token = 'served-device'"), "0");
    EXPECT_EQ(single(db, "PRAGMA integrity_check"), "ok");

    // A backup cut short is refused and changes nothing.
    const std::string cut = (folder / "cut.sqlite").string();
    fs::copy_file(copy, cut);
    fs::resize_file(cut, fs::file_size(cut) / 2);
    const std::string target = (folder / "target.sqlite").string();
    const CommandRun damaged = CommandRun::of({"restore", "--from", cut, "--db", target});
    EXPECT_EQ(damaged.code, 1) << damaged.text;
    EXPECT_FALSE(fs::exists(target));
}

TEST(BackupCommand, PostgresNamesPgDumpAndBadArgumentsAreRefused)
{
    const CommandRun postgres =
        CommandRun::of({"backup", "--db", "postgresql://velmora@127.0.0.1:1/velmora", "--to", "x.dump"});
    EXPECT_EQ(postgres.code, 2);
    EXPECT_NE(postgres.text.find("pg_dump --format=custom"), std::string::npos) << postgres.text;
    EXPECT_EQ(CommandRun::of({"backup", "--db", "x.sqlite"}).code, 2);
    EXPECT_EQ(CommandRun::of({"restore", "--db", "x.sqlite", "--from"}).code, 2);
    const CommandRun missing =
        CommandRun::of({"backup", "--db", "/nonexistent/live.sqlite", "--to", "/tmp/never.sqlite"});
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.text.find("no SQLite database"), std::string::npos) << missing.text;
}

} // namespace
