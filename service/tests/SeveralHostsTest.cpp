// An instance whose database address names several hosts, as in front of a primary and its standby,
// serves from the one that takes writes: a host that refuses is passed over by the pool and by the
// listening connection alike, in the URI and in libpq's keyword form.
#include "support/Eventually.h"
#include "support/FreePort.h"
#include "support/TestService.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <map>

namespace {

// The parts of the test database's own address.
std::map<std::string, std::string> parts(const std::string& address)
{
    std::map<std::string, std::string> values;
    char* parseError = nullptr;
    PQconninfoOption* options = PQconninfoParse(address.c_str(), &parseError);
    EXPECT_TRUE(options) << address;
    for (auto* o = options; o && o->keyword; ++o)
        if (o->val)
            values[o->keyword] = o->val;
    PQconninfoFree(options);
    PQfreemem(parseError);
    return values;
}

using AddressForm = std::string (*)(std::map<std::string, std::string>&, const std::string& deadPort);

std::string uriForm(std::map<std::string, std::string>& db, const std::string& deadPort)
{
    return "postgresql://" + db["user"] + "@127.0.0.1:" + deadPort + ",127.0.0.1:" + db["port"] + "/" +
           db["dbname"] + "?target_session_attrs=read-write&connect_timeout=2";
}

std::string keywordForm(std::map<std::string, std::string>& db, const std::string& deadPort)
{
    return "host=127.0.0.1,127.0.0.1 port=" + deadPort + "," + db["port"] + " dbname=" + db["dbname"] +
           " user=" + db["user"] + " target_session_attrs=read-write connect_timeout=2";
}

class SeveralHosts : public testing::TestWithParam<AddressForm> {};

TEST_P(SeveralHosts, TheHostThatTakesWritesIsFoundPastOneThatRefuses)
{
    TestService first;
    auto db = parts(first.database());
    const std::string address = GetParam()(db, std::to_string(freeLoopbackPort()));
    TestService second(first, [&](Settings& s) { s.db = address; });
    EXPECT_EQ(second.get("/health").status, 200);
    ASSERT_EQ(second.get("/saveFavorites.php?zaznam[]=1&token=dev-1&os=Android").status, 200);

    // Heard by the second's listening connection, which found the same host.
    first.addCompany(TestService::company("Pekárna Za Rohem", 50.001, 15.001));
    const std::string list = "/json.2.0.5.php?gps_lat_a=50&gps_lat_b=&gps_lon_a=15&gps_lon_b=&beginWith=0&"
                             "showCount=25&square=10";
    EXPECT_TRUE(
        eventually([&] { return second.get(list).body.find("Pekárna Za Rohem") != std::string::npos; }));
}

INSTANTIATE_TEST_SUITE_P(Forms, SeveralHosts, testing::Values(&uriForm, &keywordForm));

} // namespace
