/*
 * Runs a service inside the test process, with its own folder for mails and log, and talks to it
 * over HTTP. Construction makes the folder, then the database, then the host and last the client
 * that needs the host's port; destruction goes the other way. Companies and users are put straight
 * into the store, while logins, follows and messages go through the service's own requests. Most
 * helpers check their result with EXPECT, so a failure is recorded and the test runs on.
 */
#include "support/TestService.h"

#include "api/MySqlTime.h"
#include "auth/Md5.h"
#include "auth/PasswordHasher.h"
#include "store/Store.h"
#include "support/StoreImport.h"

#include <atomic>
#include <boost/json/parse.hpp>
#include <ctime>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace {

// The process id keeps parallel test runs apart and the counter the services within one run. A
// folder left by an earlier process with the same id is emptied first.
std::filesystem::path freshFolder()
{
    static std::atomic<int> counter{0};
    auto folder = std::filesystem::temp_directory_path() /
                  ("velmora-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

} // namespace

TestService::TestService(const std::function<void(Settings&)>& adjust)
    : m_folder(freshFolder())
    , m_database(std::make_shared<TestDatabase>(m_folder.string()))
{
    start(adjust);
}

// The database object is shared and lives until the last instance lets go of it; the folder is
// this instance's own, so mails() gives its mails alone.
TestService::TestService(TestService& first, const std::function<void(Settings&)>& adjust)
    : m_folder(freshFolder())
    , m_database(first.m_database)
{
    start(adjust);
}

void TestService::start(const std::function<void(Settings&)>& adjust)
{
    Settings settings;
    settings.listenHost = "127.0.0.1";
    // Port 0 lets the system pick a free one, which port() tells once the host is open.
    settings.listenPort = 0;
    settings.db = m_database->address();
    settings.outbox = (m_folder / "outbox").string();
    settings.threads = 4;
    settings.accessLog = (m_folder / "access.log").string();
    // No sweep of its own beside what a test looks at or locks; the sweep's tests run it themselves.
    settings.sweepEvery = std::chrono::seconds(0);
    // Runs after the defaults, so a test can override each of them.
    if (adjust)
        adjust(settings);
    m_host = std::make_unique<ServiceHost>(settings);
    std::string error;
    // Throws because a constructor cannot go on without a service, where an EXPECT would.
    if (!m_host->open(error))
        throw std::runtime_error("test service: " + error);
    m_host->start();
    m_client = std::make_unique<HttpClient>(m_host->port());
}

TestService::~TestService()
{
    // The host goes before the database it works on, and the folder last. The error code keeps a
    // failed removal from throwing out of the destructor.
    m_client.reset();
    m_host->stop();
    m_host.reset();
    m_database.reset();
    std::error_code ec;
    std::filesystem::remove_all(m_folder, ec);
}

std::vector<std::string> TestService::mails() const
{
    std::vector<std::string> texts;
    // The order of the files is unspecified, so a test should not rely on which mail comes first.
    for (const auto& entry : std::filesystem::directory_iterator(m_folder / "outbox")) {
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        texts.push_back(text.str());
    }
    return texts;
}

// A body that does not parse fails the test and comes back as a null value.
boost::json::value TestService::getJson(const std::string& target, int expectedStatus)
{
    const auto response = m_client->get(target);
    EXPECT_EQ(response.status, expectedStatus) << target << "\n" << response.body;
    boost::system::error_code ec;
    auto value = boost::json::parse(response.body, ec);
    EXPECT_FALSE(ec) << "not JSON: " << response.body;
    return value;
}

Company TestService::company(const std::string& name, double lat, double lon)
{
    Company c;
    c.nazev = name;
    c.lat = lat;
    c.lon = lon;
    c.mesto = "Kouřim";
    c.ulice = "Husova 1";
    return c;
}

std::int64_t TestService::addCompany(Company company)
{
    // A given id leaves the counter alone: after a company with id 1, the first unnumbered one
    // would get 1 too.
    if (company.id == 0)
        company.id = m_nextCompanyId++;
    CompanyImport item;
    item.company = std::move(company);
    const std::int64_t id = item.company.id;
    EXPECT_EQ(importAll(store(), {}, {}, {item}), StoreResult::Ok);
    return id;
}

std::int64_t TestService::addUser(const std::string& email, const std::string& password)
{
    User u;
    u.email = email;
    u.jmeno = "Jana";
    u.prijmeni = "Nováková";
    // The stored hash is made from the MD5 digest, not the password, because the digest is what
    // login() sends.
    u.passwordHash = PasswordHasher::hash(Md5::hex(password));
    const auto id = store().createUser(u);
    EXPECT_TRUE(id.has_value());
    return id.value_or(0);
}

std::string TestService::login(const std::string& email, const std::string& password)
{
    const auto reply = getJson("/checkUserHash.2.0.1.php?user=" + email + "&pass=" + Md5::hex(password));
    EXPECT_TRUE(reply.as_object().at("success").as_bool());
    return std::string(reply.at("user").at("token").as_string());
}

std::vector<std::vector<std::string>> TestService::sql(const std::string& statement)
{
    return m_database->sql(statement);
}

// The first column of the first row; no rows and an empty text look the same.
std::string TestService::sqlValue(const std::string& statement)
{
    const auto rows = sql(statement);
    return rows.empty() || rows[0].empty() ? std::string{} : rows[0][0];
}

TestService::OwnedCompany TestService::premiumCompanyWithOwner()
{
    const auto owner = addUser("owner@test.cz", "heslo-owner");
    Company c = company("Pekárna", 50, 15);
    c.ownerId = owner;
    c.premiumEndDate = MySqlTime::format(std::time(nullptr) + 86400);
    // Braces evaluate left to right, so the company is stored before its owner logs in.
    return {addCompany(c), login("owner%40test.cz", "heslo-owner")};
}

void TestService::registerAndFollow(const std::string& platform, const std::string& device,
                                    std::int64_t companyId)
{
    EXPECT_EQ(get("/PUSH/api/0/device/" + platform + "/" + device).status, 200);
    // The app names its system in follows: an iPhone "iOS", Android and the desktop build "Android".
    const std::string os = platform == "ios" ? "iOS" : "Android";
    EXPECT_EQ(
        get("/saveFavorites.php?zaznam[]=" + std::to_string(companyId) + "&token=" + device + "&os=" + os)
            .status,
        200);
}

// The message must come URL-escaped, a space as %20. Status 200 covers the request alone;
// outboxRow() shows how a device's push fared.
void TestService::sendToFollowers(const OwnedCompany& company, const std::string& message)
{
    EXPECT_EQ(get("/sendNotification.php?zaznam_id=" + std::to_string(company.id) + "&message=" + message +
                  "&token=" + company.loginToken)
                  .status,
              200);
}

// Empty when the device has no outbox row. The token is pasted into the SQL, so it must hold no
// quote.
std::string TestService::outboxRow(const std::string& device)
{
    return sqlValue("SELECT o.state || '|' || o.attempts || '|' || o.last_error FROM push_outbox o "
                    "JOIN device d ON d.id = o.device_id WHERE d.token = '" +
                    device + "'");
}
