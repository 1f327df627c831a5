// A PostgreSQL database backed up as docs/service.md says, with pg_dump while the service writes, and
// restored with pg_restore into an empty database: one moment of it (every follow acknowledged before the
// dump began, none after it ended), whose schema the service serves without migrating.
#include "support/CommandRun.h"
#include "support/FollowLoad.h"
#include "support/HttpClient.h"
#include "support/ServiceProcess.h"
#include "support/TestDatabase.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The full path picks the tools of one PostgreSQL version, whatever the PATH holds. Tool names are
// appended directly, so the slash at the end is needed.
constexpr const char* kPgBin = "/usr/lib/postgresql/15/bin/";

// Runs a program through the shell and returns its exit code, with everything it printed in
// output. The shell adds a last line such as "exit 0", from which the code is read. The result is
// -1 if the shell did not start or that line is missing.
int runTool(const std::vector<std::string>& argv, std::string& output)
{
    ServiceProcess tool;
    std::string line;
    // Single quotes keep spaces and shell characters in a word as they are, so no word may contain
    // a single quote itself.
    for (const auto& word : argv)
        line += "'" + word + "' ";
    if (!tool.startProgram({"/bin/sh", "-c", line + "2>&1; echo \"exit $?\""}))
        return -1;
    output = tool.firstLine() + "\n" + tool.restOfOutput();
    tool.wait();
    // The search runs from the end, so the same word in the tool's own output is passed over. The
    // 5 skips "exit " with its space.
    const std::size_t at = output.rfind("exit ");
    return at == std::string::npos ? -1 : std::stoi(output.substr(at + 5));
}

TEST(PgBackup, DumpUnderWritesRestoresOneMomentThatServes)
{
    ASSERT_TRUE(TestDatabase::postgres());
    const fs::path folder = fs::temp_directory_path() / ("velmora-pgbackup-" + std::to_string(::getpid()));
    // A folder left by an earlier process with the same id would mix old files into this run.
    fs::remove_all(folder);
    fs::create_directories(folder);
    TestDatabase live(folder.string());
    TestDatabase restored(folder.string());
    ASSERT_EQ(CommandRun::of({"seed-demo", "--db", live.address()}).code, 0);
    // An empty database, as the operator makes one: the restore brings the extensions and the schema.
    restored.sql("DROP SCHEMA public CASCADE");
    // The dropped schema has to exist again before the restore, which creates its tables in it.
    restored.sql("CREATE SCHEMA public");

    ServiceProcess service;
    ASSERT_TRUE(service.start({"serve", "--listen", "127.0.0.1:0", "--db", live.address()}));
    FollowLoad load(service.port(), "pg-backup-device-", 100000);
    // The load must be under way before the count is taken, or the dump could finish before the
    // first write.
    load.waitFor(100);
    // The two counts enclose the dump: this one is read before it starts, the other after it ends.
    // If they are 120 and 900, the restored table must hold between 120 and 900 follows.
    const long before = load.acknowledged();
    const std::string dump = (folder / "velmora.dump").string();
    std::string said;
    // The custom format is the one to keep here, as pg_restore does not read a plain SQL dump.
    const int dumped =
        runTool({std::string(kPgBin) + "pg_dump", "--format=custom", "--file=" + dump, live.address()}, said);
    const long after = load.acknowledged();
    load.stop();
    ASSERT_EQ(dumped, 0) << said;
    ASSERT_FALSE(load.failed());
    // Without writes during the dump both bounds would be equal, and the test would say nothing
    // about a backup under load.
    EXPECT_GT(after, before) << "no write went on during the dump";

    // With --no-owner the restored objects belong to the connecting user, so the original owner
    // need not exist.
    const int restoredCode = runTool(
        {std::string(kPgBin) + "pg_restore", "--no-owner", "--dbname=" + restored.address(), dump}, said);
    ASSERT_EQ(restoredCode, 0) << said;
    const long follows = std::stol(restored.sql("SELECT count(*) FROM follow")[0][0]);
    EXPECT_GE(follows, before);
    EXPECT_LE(follows, after);
    EXPECT_EQ(restored.sql("SELECT count(*) FROM company")[0][0],
              live.sql("SELECT count(*) FROM company")[0][0]);
    EXPECT_EQ(restored.sql("SELECT MAX(version) FROM schema_version")[0][0],
              live.sql("SELECT MAX(version) FROM schema_version")[0][0]);

    ServiceProcess again;
    // With migration off, the restored schema has to be complete as it stands for the service to
    // answer from it.
    ASSERT_TRUE(
        again.start({"serve", "--no-migrate", "--listen", "127.0.0.1:0", "--db", restored.address()}));
    HttpClient http(again.port());
    EXPECT_EQ(http.get("/health").body, "ok");
    const auto list = http.get("/json.2.0.5.php?gps_lat_a=50&gps_lat_b=087&gps_lon_a=14&gps_lon_b=42&"
                               "beginWith=0&showCount=5&square=500");
    EXPECT_EQ(list.status, 200);
    EXPECT_NE(list.body.find("\"nazev\""), std::string::npos) << list.body.substr(0, 200);
    again.signal(SIGTERM);
    again.wait();
    // The services are stopped and waited for before the folder is removed.
    service.signal(SIGTERM);
    service.wait();
    fs::remove_all(folder);
}

} // namespace
