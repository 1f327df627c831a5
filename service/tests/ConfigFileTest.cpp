// The configuration file: its lines map onto the flags' own table, a flag or a variable wins over a line,
// a systemd credential stands in for a secret's file, and `config check` names every bad line.
#include "config/ConfigFile.h"

#include "config/Settings.h"
#include "store/StoreOpener.h"
#include "support/CommandRun.h"
#include "support/ServiceProcess.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <regex>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Tests how Settings::parse layers its sources, by writing real files into a folder of the test's
// own and comparing the settings, or the exact error text, that come out. The fixture's tests
// share that folder and the process environment, so both are put back after each one. The
// parameterised BadConfigFile cases need neither: their text goes straight through
// ConfigFile::parse into Settings::apply, which returns the list of problems. The last test works
// from outside, running the commands and feeding the output of `config sample` back to `config
// check` as a file.
class ConfigFolder : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test's name keep tests that run at the same time in separate
        // folders.
        folder = fs::temp_directory_path() / ("velmora-config-" + std::to_string(::getpid()) + "-" +
                                              testing::UnitTest::GetInstance()->current_test_info()->name());
        // create_directories accepts a folder that exists already, so files left by an earlier run
        // under the same name have to go first.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override
    {
        // setenv changes the whole process: a variable left set would reach the next test that
        // runs in it.
        for (const char* name : {"VELMORA_CONFIG", "VELMORA_RATING_TOKEN", "CREDENTIALS_DIRECTORY"})
            ::unsetenv(name);
        fs::remove_all(folder);
    }
    // Returns the full path, ready to be a command argument or a value in another file. A file of
    // that name already there is overwritten.
    std::string write(const std::string& name, const std::string& text)
    {
        // The temporary stream closes at the end of this statement, so the text is in the file
        // before its path is handed out.
        std::ofstream(folder / name) << text;
        return (folder / name).string();
    }

    fs::path folder;
};

TEST_F(ConfigFolder, FileUnderEnvironmentUnderFlags)
{
    // Covers the forms a line may take: a comment, blanks around the equals sign or none, an empty
    // line, an indented line and a quoted value.
    const std::string conf = write("service.conf", "# the host's settings\n"
                                                   "listen = 127.0.0.1:1111\n"
                                                   "threads=3\n"
                                                   "rating-token = from-file\n"
                                                   "\n"
                                                   "  mail-from = \"Velmora  <ops@velmora.test>\"  \n"
                                                   "no-migrate = 1\n");
    ::setenv("VELMORA_RATING_TOKEN", "from-environment", 1);
    std::vector<std::string> rest;
    std::string error;
    // listen is given in the file and as a flag, rating-token in the file and as a variable; the
    // other settings come from the file alone.
    const auto s = Settings::parse({"--config", conf, "--listen", "127.0.0.1:2222"}, rest, error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->listenPort, 2222);
    EXPECT_EQ(s->threads, 3u);
    EXPECT_EQ(s->ratingToken, "from-environment");
    // The blanks outside the quotes and the quotes themselves are dropped, while the two spaces
    // inside stay.
    EXPECT_EQ(s->mailFrom, "Velmora  <ops@velmora.test>");
    EXPECT_TRUE(s->noMigrate);
    EXPECT_TRUE(rest.empty());

    // The variable names the file as well, and the flag turns a switch of the file off.
    ::setenv("VELMORA_CONFIG", conf.c_str(), 1);
    const auto fromVariable = Settings::parse({"--no-migrate=0"}, rest, error);
    ASSERT_TRUE(fromVariable) << error;
    // Without --listen the file's port 1111 comes through, which also proves the file was found by
    // the variable.
    EXPECT_EQ(fromVariable->listenPort, 1111);
    EXPECT_FALSE(fromVariable->noMigrate);
}

TEST_F(ConfigFolder, AMissingFileOrABadLineStopsTheStart)
{
    std::vector<std::string> rest;
    std::string error;
    EXPECT_FALSE(Settings::parse({"--config", (folder / "absent.conf").string()}, rest, error));
    EXPECT_NE(error.find("absent.conf"), std::string::npos) << error;

    // The first line is valid, so the expected number 2 shows that lines are counted from 1 and
    // good ones count too.
    const std::string conf = write("typo.conf", "listen = 127.0.0.1:8080\nlsiten = 127.0.0.1:9090\n");
    EXPECT_FALSE(Settings::parse({"--config", conf}, rest, error));
    EXPECT_EQ(error, conf + ":2: unknown setting lsiten");
}

TEST_F(ConfigFolder, CredentialsStandInForSecretFilesNotGivenOtherwise)
{
    const fs::path credentials = folder / "credentials";
    fs::create_directories(credentials);
    // A credential's file name is the flag's name without its `-file` ending. The newline that
    // ends the file is not part of the secret.
    std::ofstream(credentials / "smtp-password") << "mail secret\n";
    std::ofstream(credentials / "facebook-app-secret") << "graph secret\n";
    std::ofstream(credentials / "push-broker-password") << "broker secret\n";
    ::setenv("CREDENTIALS_DIRECTORY", credentials.c_str(), 1);
    const std::string own = write("facebook", "own secret\n");
    // This secret has two sources, a line of the file and a credential; the line has to win.
    const std::string conf = write("service.conf", "facebook-app-secret-file = " + own + "\n");
    std::vector<std::string> rest;
    std::string error;
    const auto s = Settings::parse({"--config", conf}, rest, error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->smtpPassword, "mail secret");
    EXPECT_EQ(s->facebookAppSecret, "own secret");
    // Unlike the two secrets above, this one is fetched by a call that can fail and then explains
    // itself in `error`.
    const auto broker = s->pushBrokerPassword(error);
    ASSERT_TRUE(broker) << error;
    EXPECT_EQ(*broker, "broker secret");
    // A credential that is not there leaves its setting as it was.
    EXPECT_TRUE(s->apnsKeyFile.empty());
    EXPECT_TRUE(s->fcmCredentialsFile.empty());

    // The smtp-password credential is still there, yet a path given by flag that cannot be read is
    // an error and does not fall back to it.
    const auto unreadable =
        Settings::parse({"--smtp-password-file", (folder / "none").string()}, rest, error);
    EXPECT_FALSE(unreadable);
    EXPECT_NE(error.find("cannot read the secret"), std::string::npos) << error;
}

TEST_F(ConfigFolder, ThePostgresPasswordFileIsLibpqsPassfileOfTheAddress)
{
    // The @ in the folder's name checks that the path survives being carried inside a connection
    // address, where that character has a meaning of its own.
    const fs::path credentials = folder / "velmora@a.service";
    fs::create_directories(credentials);
    std::ofstream(credentials / "db-pgpass") << "db:5432:velmora:velmora:secret\n";
    ::setenv("CREDENTIALS_DIRECTORY", credentials.c_str(), 1);
    std::vector<std::string> rest;
    std::string error;
    // One address has no query and the other has one already; the passfile has to fit into both.
    for (const std::string db :
         {"postgresql://velmora@db:5432/velmora", "postgres://velmora@db/velmora?sslmode=require"}) {
        const auto s = Settings::parse({"--db", db}, rest, error);
        ASSERT_TRUE(s) << error;
        const std::string address = StoreOpener::address(*s);
        char* parseError = nullptr;
        // libpq's own parser reads the address, so the test holds for what libpq understands and
        // not just for the text. It returns null on a malformed address.
        PQconninfoOption* options = PQconninfoParse(address.c_str(), &parseError);
        ASSERT_TRUE(options) << address << ": " << (parseError ? parseError : "");
        std::string passfile, password;
        // The array ends with an entry whose keyword is null, and an option without a value has a
        // null `val`, which must not be assigned to a string.
        for (auto* o = options; o->keyword; ++o) {
            if (std::string_view(o->keyword) == "passfile" && o->val)
                passfile = o->val;
            if (std::string_view(o->keyword) == "password" && o->val)
                password = o->val;
        }
        // Frees the strings behind `val` too, so the two values were copied out before.
        PQconninfoFree(options);
        EXPECT_EQ(passfile, (credentials / "db-pgpass").string()) << address;
        // The secret stays in its file: the address carries only the path to it.
        EXPECT_EQ(password, "") << address;
        EXPECT_TRUE(StoreOpener::checkAddress(address, error)) << error;
    }
    // A file has no password to take.
    const auto sqlite = Settings::parse({"--db", "velmora.sqlite"}, rest, error);
    ASSERT_TRUE(sqlite) << error;
    EXPECT_EQ(StoreOpener::address(*sqlite), "velmora.sqlite");
}

// One file's text and the problems expected of it in line order; an empty list means that the file
// is valid.
struct BadFile {
    const char* text;
    std::vector<std::string> problems; // after "PATH:"
};

class BadConfigFile : public testing::TestWithParam<BadFile> {};

TEST_P(BadConfigFile, EveryProblemIsNamedWithItsLine)
{
    // The text is passed in directly; f.conf is just the name that starts each message.
    const auto file = ConfigFile::parse(GetParam().text, "f.conf");
    Settings settings;
    std::vector<std::string> expected;
    for (const auto& p : GetParam().problems)
        expected.push_back("f.conf:" + p);
    // Whole lists are compared, so a missing problem, an extra one or another order fails as well.
    EXPECT_EQ(settings.apply(file), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, BadConfigFile,
    testing::Values(BadFile{"listen = 127.0.0.1:8080\n# comment\n\nthreads = 4\n", {}},
                    BadFile{"listen = nowhere\n", {"1: bad value for listen: nowhere"}},
                    BadFile{"threads = many\npage-cache-mib = 0\n",
                            {"1: bad value for threads: many", "2: bad value for page-cache-mib: 0"}},
                    BadFile{"db = x.sqlite\ncolour = blue\n", {"2: unknown setting colour"}},
                    BadFile{"--listen = 127.0.0.1:1\n", {"1: not a setting; lines read NAME = VALUE"}},
                    BadFile{"listen 127.0.0.1:1\nthreads = 2\n",
                            {"1: not a setting; lines read NAME = VALUE"}},
                    BadFile{"config = other.conf\n", {"1: unknown setting config"}},
                    BadFile{"no-migrate = maybe\n", {"1: bad value for no-migrate: maybe"}},
                    BadFile{"listen = 127.0.0.1:1\n# listen = 127.0.0.1:2\nlisten = 127.0.0.1:3\n",
                            {"3: listen is set on an earlier line already"}}));

TEST_F(ConfigFolder, CheckCommandListsEveryProblemAndPassesTheSample)
{
    ServiceProcess sample;
    ASSERT_EQ(sample.run({"config", "sample"}), 0);
    const std::string good = write("sample.conf", sample.output());
    ServiceProcess check;
    EXPECT_EQ(check.run({"config", "check", good}), 0);
    EXPECT_NE(check.output().find("all known and valid"), std::string::npos) << check.output();

    // Each flag of --help is in the sample, so an operator finds every one in the shipped file.
    ServiceProcess help;
    ASSERT_EQ(help.run({"--help"}), 0);
    // Takes the name from a help line such as `  --threads ` without its dashes; the name must be
    // followed by a space.
    const std::regex flag("^  --([a-z0-9-]+) ");
    std::istringstream lines(help.output());
    int flags = 0;
    for (std::string line; std::getline(lines, line);)
        if (std::smatch m; std::regex_search(line, m, flag) && m[1] != "version" && m[1] != "config") {
            ++flags;
            // The setting has to stand on a line of its own, commented out and without a value, as
            // `#threads =`.
            EXPECT_NE(sample.output().find("\n#" + m[1].str() + " =\n"), std::string::npos) << m[1];
        }
    // Were the help's layout to change, the pattern might match nothing and the loop would pass
    // without checking a flag.
    EXPECT_GT(flags, 30) << help.output();

    const std::string bad = write("bad.conf", "listen = 127.0.0.1:8080\nthreads = -1\nsmpt = smtp://x:25\n");
    const CommandRun refused = CommandRun::of({"config", "check", bad});
    const std::string& said = refused.text;
    // A single run has to report both bad lines, so the check does not stop at the first.
    EXPECT_EQ(refused.code, 1);
    EXPECT_NE(said.find(bad + ":2: bad value for threads: -1"), std::string::npos) << said;
    EXPECT_NE(said.find(bad + ":3: unknown setting smpt"), std::string::npos) << said;
}

} // namespace
