/*
 * Clears the process umask, starts the service, lets one registration create its files, and
 * compares their permission bits as octal text. The umask has to be cleared before the service
 * starts, since it acts when a file is created. Child processes inherit it, so the backup and
 * restore commands run under the same mask.
 */
#include "support/ServiceProcess.h"
#include "support/TestDatabase.h"
#include "support/TestService.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Under the most open umask there is, as a careless start script may leave it.
class OpenUmask {
public:
    // The call sets the new mask and returns the old one, which the destructor puts back for the
    // tests that follow. With mask 0 a file created with 0666 stays 0666 instead of becoming, say,
    // 0644.
    OpenUmask()
        : m_previous(::umask(0))
    {
    }
    ~OpenUmask() { ::umask(m_previous); }

private:
    mode_t m_previous;
};

std::string modeOf(const fs::path& path)
{
    struct stat s {};
    if (::stat(path.c_str(), &s) != 0)
        return "missing";
    char text[8];
    // The mask drops the file type bits: a regular file's 0100600 becomes "0600".
    std::snprintf(text, sizeof text, "%04o", unsigned(s.st_mode & 07777));
    return text;
}

TEST(PrivateFiles, MailedPasswordsTheDatabaseAndTheLogAreNotForOtherLocalUsers)
{
    const OpenUmask umask;
    TestService service;
    const auto reply =
        service.get("/mobileRegister.php?ico=&name=Petra&surname=Nova&email=petra%40example.cz");
    ASSERT_EQ(reply.body, "registration_response=registered_mail_sent_item_assigned");

    const fs::path outbox = service.folder() / "outbox";
    EXPECT_EQ(modeOf(outbox), "0700");
    std::size_t mails = 0;
    for (const auto& entry : fs::directory_iterator(outbox)) {
        EXPECT_EQ(modeOf(entry.path()), "0600") << entry.path();
        ++mails;
    }
    // Without this count an empty outbox would pass the loop above.
    EXPECT_EQ(mails, 1u);
    EXPECT_EQ(modeOf(service.folder() / "access.log"), "0640");
    // On PostgreSQL the tables are not in a file of the service's, so the rest has nothing to look
    // at.
    if (TestDatabase::postgres())
        return;
    for (const char* suffix : {"", "-wal", "-shm"})
        EXPECT_EQ(modeOf(service.database() + suffix), "0600") << suffix;
    // A backup, and a database restored into a new file, hold the same.
    const std::string backup = (service.folder() / "backup.sqlite").string();
    const std::string restored = (service.folder() / "restored.sqlite").string();
    ServiceProcess command;
    ASSERT_EQ(command.run({"backup", "--db", service.database(), "--to", backup}), 0) << command.output();
    EXPECT_EQ(modeOf(backup), "0600");
    ASSERT_EQ(command.run({"restore", "--from", backup, "--db", restored}), 0) << command.output();
    EXPECT_EQ(modeOf(restored), "0600");
}

TEST(PrivateFiles, AnOutboxTheOperatorMadeKeepsItsMode)
{
    const OpenUmask umask;
    TestService service;
    // The operator's folder, shared with a mail relay's group.
    const fs::path outbox = service.folder() / "outbox";
    fs::create_directories(outbox);
    // Sets the mode exactly, whatever the umask, and before the first mail, when the service would
    // otherwise make the folder itself.
    fs::permissions(outbox, fs::perms(0750));
    ASSERT_EQ(service.get("/mobileRegister.php?ico=&name=Jan&surname=Novak&email=jan%40example.cz").body,
              "registration_response=registered_mail_sent_item_assigned");
    EXPECT_EQ(modeOf(outbox), "0750");
    for (const auto& entry : fs::directory_iterator(outbox))
        EXPECT_EQ(modeOf(entry.path()), "0600") << entry.path();
}

} // namespace
