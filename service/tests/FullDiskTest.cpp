/*
 * Checks that a request whose mail cannot be written is refused and leaves neither a row nor a
 * stray file behind. The service runs in a mount namespace, so the tests reach its outbox through
 * /proc and ask the database directly for row counts. Removing the filler file makes room for
 * mail, and writing it again takes the room away.
 */
#include "support/HttpClient.h"
#include "support/ServiceProcess.h"
#include "support/TestDatabase.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The real service with its outbox on a disk that is full (a 16 KiB tmpfs filled up, in a mount
// namespace of its own) and its database elsewhere: the mail is the write that cannot complete.
class FullDisk : public testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() / ("velmora-full-disk-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "outbox");
        database = std::make_unique<TestDatabase>(folder.string());
        const std::string outbox = (folder / "outbox").string();
        // The -r option maps the user to root inside a new user namespace, which is what permits
        // the mount. The head command is expected to fail for lack of space, hence the ';' after
        // it rather than '&&'. Through exec the service takes the shell's place and keeps its
        // process id, which the signals and the /proc path rely on.
        ASSERT_TRUE(service.startProgram(
            {"/usr/bin/unshare", "-m", "-r", "/bin/sh", "-c",
             "mount -t tmpfs -o size=16k,mode=0700 tmpfs '" + outbox + "' && { head -c 1M /dev/zero > '" +
                 outbox + "/filler'; exec '" VELMORA_SERVICE_BINARY "' serve --listen 127.0.0.1:0 --db '" +
                 database->address() + "' --outbox '" + outbox + "'; }"}));
        http = std::make_unique<HttpClient>(service.port());
    }
    void TearDown() override
    {
        // The service must have ended before its database and folder are removed. This also runs
        // after a failed SetUp, when http may still be null.
        http.reset();
        service.signal(SIGTERM);
        service.wait();
        database.reset();
        fs::remove_all(folder);
    }

    // The outbox as the service sees it, through its mount namespace.
    fs::path outbox() const
    {
        // relative_path() drops the leading slash; joining an absolute path would discard the
        // /proc part and name the test's own, unmounted folder.
        return fs::path("/proc") / std::to_string(service.pid()) / "root" /
               (folder / "outbox").relative_path();
    }
    std::vector<std::string> outboxFiles() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(outbox()))
            names.push_back(entry.path().filename().string());
        // A directory is listed in no particular order, so the names are sorted before they are
        // compared.
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string registration()
    {
        return http->get("/mobileRegister.php?ico=&name=Petra&surname=Nova&email=petra%40example.cz").body;
    }
    std::string count(const std::string& table)
    {
        return database->sql("SELECT COUNT(*) FROM " + table).at(0).at(0);
    }

    fs::path folder;
    std::unique_ptr<TestDatabase> database;
    ServiceProcess service;
    std::unique_ptr<HttpClient> http;
};

TEST_F(FullDisk, ARegistrationWhoseMailCannotBeWrittenKeepsNothingAndCanBeTriedAgain)
{
    // user is a reserved word in PostgreSQL and must be quoted there to name the table.
    const std::string table = TestDatabase::postgres() ? "\"user\"" : "user";
    // The second attempt shows that the first left nothing that blocks the same address.
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_EQ(registration(), "registration_response=mail_not_sent") << attempt;
        EXPECT_EQ(count(table), "0") << attempt;
        EXPECT_EQ(outboxFiles(), std::vector<std::string>{"filler"}) << attempt;
    }
    // Once there is room again, the same address registers and its password is mailed.
    fs::remove(outbox() / "filler");
    EXPECT_EQ(registration(), "registration_response=registered_mail_sent_item_assigned");
    EXPECT_EQ(count(table), "1");
    const auto files = outboxFiles();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(files[0].ends_with(".eml")) << files[0];
}

TEST_F(FullDisk, AResetLinkThatCannotBeMailedIsRefusedAndNotStored)
{
    fs::remove(outbox() / "filler");
    ASSERT_EQ(registration(), "registration_response=registered_mail_sent_item_assigned");
    const auto mailed = outboxFiles();
    {
        // Sixteen blocks of 4 KiB make 64 KiB, four times the tmpfs, so a write fails before the
        // loop is through. Flushing after each block brings that failure to light at once, and the
        // enclosing braces close the file before the request is sent.
        std::ofstream filler(outbox() / "filler", std::ios::binary);
        const std::string block(4096, '\0');
        for (int i = 0; i < 16 && filler; ++i)
            filler.write(block.data(), block.size()) && filler.flush();
    }
    const auto reply = http->post("/resetPass.php", "email=petra%40example.cz");
    EXPECT_EQ(reply.status, 503);
    EXPECT_NE(reply.body.find("The mail could not be sent now; try again later."), std::string::npos)
        << reply.body;
    EXPECT_EQ(count("password_reset"), "0");
    // The registration's mail must survive; only the reset mail may be missing, with no partial
    // file in its place.
    auto expected = mailed;
    expected.push_back("filler");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(outboxFiles(), expected);
}

} // namespace
