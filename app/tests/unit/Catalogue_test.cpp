/*
 * Drives AppState's company loading from the request it sends to what the caller, the store and
 * the screen alerts end up with. A test puts a position or lists into the fake store, calls a
 * loader, compares the target strings the fake HTTP client recorded, then answers the pending
 * requests by index and checks callbacks, stored lists, container and alerts. Nothing is answered
 * and no time passes until the test says so, which lets it look at the state between a request,
 * its reply and the delayed write. AppState, CompanyDataContainer and L are reached through static
 * calls, so what a test seeds must be in place before the first call that reads it. Functions
 * ending in _data supply the rows that Qt Test feeds, one at a time, to the function of the same
 * name.
 */
#include "data/AppState.h"
#include "data/CompanyDataContainer.h"
#include "data/LocalStore.h"
#include "data/UnreadCompanyNewsDataContainer.h"
#include "data/languages/ILanguage.h"
#include "data/languages/L.h"
#include "data/types/Company.h"
#include "fakes/FakePlatform.h"
#include "platform/JsonFileStoreBackend.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <tuple>

// Catalogue loads, paging, search and the company container, against the recording HTTP client.
namespace {

// Ends with the question mark, so it serves both as the start of an exact expected target and as
// the pattern that canned replies are registered under.
const QString catalogue = QStringLiteral("/json.2.0.5.php?");

// The id is a QJsonValue and not an int because the tests also need ids that arrive as text: "12"
// stands for a usable one, "abc" for one that must be refused. The name follows from the id, so id
// 7 is "Firma 7".
QJsonObject companyObject(const QJsonValue& id, double distance = 1.5)
{
    return {{"id", id},
            {"nazev", QStringLiteral("Firma %1").arg(id.toVariant().toString())},
            {"gps_lat", 50.08},
            {"gps_lon", 14.42},
            {"distance", distance},
            {"stav", "visible"}};
}

// Gives each company a distance of a tenth of its id, so 9, 3, 12 lie at 0.9, 0.3 and 1.2. A list
// given out of id order is therefore out of distance order too, and a loader that sorted by either
// would be noticed.
QString replyWith(const QList<int>& ids)
{
    QJsonArray companies;
    for (int id : ids)
        companies.append(companyObject(id, id / 10.0));
    // One category goes with each such reply, whatever the ids, so a test can check that
    // categories are stored together with the companies.
    const QJsonArray categories{QJsonObject{{"id", 3}, {"nazev", "Restaurace"}}};
    return QString::fromUtf8(QJsonDocument(QJsonObject{{"kovalith", companies}, {"kategorie", categories}})
                                 .toJson(QJsonDocument::Compact));
}

// A well-formed answer that holds no companies. Loaders treat it differently from a reply with an
// empty body: this one is a result, the other is asked for again.
const QString emptyReply = QStringLiteral(R"({"kovalith":[],"kategorie":[]})");

// Reads numeric ids only: toInt() turns an id held as text, such as "12", into 0. Lists with text
// ids have to be compared another way.
QList<int> idsOf(const QJsonArray& companies)
{
    QList<int> ids;
    for (const QJsonValue& company : companies)
        ids.append(company.toObject().value("id").toInt());
    return ids;
}

// A null entry becomes -1, which keeps its place in the list visible to the comparison instead of
// crashing the test.
QList<int> idsOf(const QList<Company*>& companies)
{
    QList<int> ids;
    for (const Company* company : companies)
        ids.append(company ? company->id() : -1);
    return ids;
}

} // namespace

// Each test owns its world through `fake`, which init() replaces before every function and every
// data row. Helpers that seed the store have to run after init() and before the loader under test.
class CatalogueTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakePlatform> fake;

    // Seeds the store before AppState first opens it, then reads the position from it.
    void start(double lat, double lon, const QJsonArray& favorites = {})
    {
        // The favorites key is left out when there are none, so these rows also cover a store that
        // has never held a followed company.
        QJsonObject stored{{"gps_lat", lat}, {"gps_lon", lon}};
        if (!favorites.isEmpty())
            stored.insert("favorites", favorites);
        // Replaces the whole "kovalith" store, so anything a test put there earlier is gone after
        // start(). The store and the company list inside it share that name.
        fake->store.stores.insert("kovalith", stored);
        AppState::loadPosition();
    }

    // Logs in through the real login path, leaving user 5 with the token t0k that the expected
    // targets repeat. It must come before the load under test, because the load decides by the
    // login which requests to send.
    void logInAsUser5()
    {
        AppState::logIn("jan@firma.cz", "heslo");
        // Index 0 is the oldest unanswered request, here the login itself.
        fake->http.respond(0, R"({"success":true,"user":{"id":5,"jmeno":"Jan","prijmeni":"Novák",)"
                              R"("email":"jan@firma.cz","token":"t0k","ids":[3]}})");
        // Forgets the login's own traffic and events, so that targets, request counts and pending
        // indexes in the test start from zero.
        fake->http.clear();
        fake->analytics.events.clear();
    }

    // What the fake device storage holds, as opposed to AppState::store(), which is the state in
    // memory. The two differ between a reply and its delayed write.
    QJsonObject stored() const { return fake->store.stores.value("kovalith"); }

private slots:
    void init()
    {
        // The new platform is constructed before the assignment destroys the previous one, so the
        // old destructor runs last.
        fake = std::make_unique<FakePlatform>();
        // Brings the language back to its starting state, since tests compare alert texts with
        // L::current().
        L::reset();
    }

    void positionAndFollowedCompaniesInTheTarget_data()
    {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::addColumn<QJsonArray>("favorites");
        QTest::addColumn<QString>("target");
        // The fraction travels as the digits after the decimal point, not as a number: 50.087
        // becomes 50 and 087, and dropping the leading zero would turn it into 50.87. Followed
        // companies come last, in stored order.
        QTest::newRow("fractions, two followed")
            << 50.087 << 14.42 << QJsonArray{7, 12}
            << catalogue + "gps_lat_a=50&gps_lat_b=087&gps_lon_a=14&gps_lon_b=42&beginWith=0&showCount=25"
                           "&square=10&favs[]=7&favs[]=12";
        // A catalogue request leaves the fraction empty for whole degrees, while getJSONgps()
        // writes 0 there.
        QTest::newRow("whole degrees")
            << 50.0 << 15.0 << QJsonArray{}
            << catalogue +
                   "gps_lat_a=50&gps_lat_b=&gps_lon_a=15&gps_lon_b=&beginWith=0&showCount=25&square=10";
        // -3.7 gives -3 and 7, where rounding down would give -4. -0.05 gives -0 and 05: the sign
        // sits on the whole part even when that part is zero.
        QTest::newRow("negative, truncated toward zero, the sign kept below one degree")
            << -3.7 << -0.05 << QJsonArray{4}
            << catalogue + "gps_lat_a=-3&gps_lat_b=7&gps_lon_a=-0&gps_lon_b=05&beginWith=0&showCount=25"
                           "&square=10&favs[]=4";
    }
    void positionAndFollowedCompaniesInTheTarget()
    {
        QFETCH(double, lat);
        QFETCH(double, lon);
        QFETCH(QJsonArray, favorites);
        QFETCH(QString, target);
        start(lat, lon, favorites);
        AppState::loadJSON();
        QCOMPARE(fake->http.targets(), QStringList{target});
        // The parentheses around the braced list are needed: without them the preprocessor would
        // split the macro's arguments at the comma inside the braces.
        QCOMPARE(AppState::getLastLocation(), (QList<double>{lat, lon}));
    }

    void jsonGpsWritesZeroForAMissingFraction_data()
    {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::addColumn<QString>("text");
        // The text has a fixed count of 500 and the square 10, and 50.0 gives gps_lat_b=0 instead
        // of an empty value.
        QTest::newRow("whole")
            << 50.0 << 15.0
            << "gps_lat_a=50&gps_lat_b=0&gps_lon_a=15&gps_lon_b=0&beginWith=0&showCount=500"
               "&square=10";
        QTest::newRow("fractions") << 50.087 << 14.42
                                   << "gps_lat_a=50&gps_lat_b=087&gps_lon_a=14&gps_lon_b=42&beginWith=0"
                                      "&showCount=500&square=10";
    }
    void jsonGpsWritesZeroForAMissingFraction()
    {
        QFETCH(double, lat);
        QFETCH(double, lon);
        QFETCH(QString, text);
        start(lat, lon);
        QCOMPARE(AppState::getJSONgps(), text);
    }

    // Around the equator and the prime meridian the whole part is 0 and only its sign tells west from
    // east: the service adds the digits with the sign of the whole part.
    void positionKeysKeepTheSignAroundBothZeroLines_data()
    {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::addColumn<QString>("keys");
        // -0.5 must become -0 and 5. Converted through a plain integer the whole part would be 0,
        // and the place would move to the same distance east of the meridian, which is the next
        // row.
        QTest::newRow("just west of the meridian")
            << 51.4779 << -0.5 << "gps_lat_a=51&gps_lat_b=4779&gps_lon_a=-0&gps_lon_b=5";
        QTest::newRow("just east of the meridian")
            << 51.4779 << 0.5 << "gps_lat_a=51&gps_lat_b=4779&gps_lon_a=0&gps_lon_b=5";
        QTest::newRow("just south of the equator")
            << -0.25 << 32.58 << "gps_lat_a=-0&gps_lat_b=25&gps_lon_a=32&gps_lon_b=58";
        QTest::newRow("just north of the equator")
            << 0.25 << 32.58 << "gps_lat_a=0&gps_lat_b=25&gps_lon_a=32&gps_lon_b=58";
        // Checks sign and leading zeros together: -0.004 gives -0 and 004, -0.999 gives -0 and 999
        // with no rounding up to -1.
        QTest::newRow("south-west of both, small fractions")
            << -0.004 << -0.999 << "gps_lat_a=-0&gps_lat_b=004&gps_lon_a=-0&gps_lon_b=999";
        // Here the whole part is not zero, so it carries the sign by itself: -1.0 gives -1 and 0.
        QTest::newRow("exactly one degree west")
            << 0.0 << -1.0 << "gps_lat_a=0&gps_lat_b=0&gps_lon_a=-1&gps_lon_b=0";
        QTest::newRow("on both lines") << 0.0 << 0.0 << "gps_lat_a=0&gps_lat_b=0&gps_lon_a=0&gps_lon_b=0";
    }
    void positionKeysKeepTheSignAroundBothZeroLines()
    {
        QFETCH(double, lat);
        QFETCH(double, lon);
        QFETCH(QString, keys);
        start(lat, lon);
        QCOMPARE(AppState::getJSONgps(), keys + "&beginWith=0&showCount=500&square=10");
        // The search request carries the same whole parts.
        AppState::searchItems(QStringLiteral("kava"), [](const QVariantList&) {});
        const QString search = fake->http.targets().value(0);
        // Only the whole parts are compared. The ampersands on both sides make the match exact, so
        // gps_lon_a=0 cannot pass for gps_lon_a=-0; the first key has one before it too because
        // the search text precedes the position.
        for (const QString& key : keys.split('&')) {
            if (key.contains("_a="))
                QVERIFY2(search.contains("&" + key + "&"), qPrintable(search));
        }
    }

    // The number of entries in userIds is the number of requests expected, and their order is the
    // sending order. A logged-in plain load sends the user's request first and the plain one
    // second; a logged load sends just the user's. With nobody logged in, a plain load sends one
    // request and a logged load sends two alike.
    void requestOrderAndOneCallbackPerReply_data()
    {
        QTest::addColumn<bool>("logged");
        QTest::addColumn<bool>("viaLoggedLoad");
        QTest::addColumn<QStringList>("userIds"); // per request: "" for none
        // The owner's login token goes along: it lets the service add their hidden companies.
        const QString user = QStringLiteral("&userId=5&token=t0k");
        QTest::newRow("plain load, nobody logged in") << false << false << QStringList{""};
        QTest::newRow("plain load, logged in") << true << false << QStringList{user, ""};
        QTest::newRow("logged load, nobody logged in") << false << true << QStringList{"", ""};
        QTest::newRow("logged load, logged in") << true << true << QStringList{user};
    }
    void requestOrderAndOneCallbackPerReply()
    {
        QFETCH(bool, logged);
        QFETCH(bool, viaLoggedLoad);
        QFETCH(QStringList, userIds);
        if (logged)
            logInAsUser5();
        int calls = 0;
        if (viaLoggedLoad)
            AppState::loadJSONlogged([&] { ++calls; });
        else
            AppState::loadJSON([&] { ++calls; });

        // Builds the full target for each expected request. They differ only in the user part at
        // the end, so comparing the whole list checks both how many were sent and in which order.
        QStringList expected;
        for (const QString& user : userIds)
            expected.append(catalogue +
                            "gps_lat_a=50&gps_lat_b=&gps_lon_a=15&gps_lon_b=&beginWith=0&showCount=25"
                            "&square=10" +
                            user);
        QCOMPARE(fake->http.targets(), expected);
        // Registered once under the common prefix, this reply serves all requests of the load, of
        // which there are two in two of the rows.
        fake->http.replyTo(catalogue, replyWith({1, 2}), true);
        fake->http.deliverAll();
        // The callback belongs to the reply and not to the load: a load that sent two requests
        // calls it twice, so a caller must be able to run it more than once.
        QCOMPARE(calls, int(userIds.size()));
    }

    void replyIsStoredAndFedBeforeTheCallbackAndWrittenAfter_data()
    {
        QTest::addColumn<bool>("viaLoggedLoad");
        QTest::addColumn<QString>("key");
        QTest::newRow("plain") << false << "kovalith";
        QTest::newRow("logged") << true << "kovalithLogged";
    }
    // The store holds the reply when the callback runs; the device copy is written a moment later, after the
    // list has been drawn, so the write's sync is not on the way to the list.
    void replyIsStoredAndFedBeforeTheCallbackAndWrittenAfter()
    {
        QFETCH(bool, viaLoggedLoad);
        QFETCH(QString, key);
        // Both copies are taken inside the callback, because by the time the test goes on the
        // state may have moved past the moment under test.
        QJsonArray storedAtCallback;
        QJsonObject onDeviceAtCallback;
        const auto callback = [&] {
            storedAtCallback = AppState::store().get(key).toArray();
            onDeviceAtCallback = stored();
        };
        if (viaLoggedLoad)
            AppState::loadJSONlogged(callback);
        else
            AppState::loadJSON(callback);
        // Asked for before the reply arrives, so that the later check for no visible alert also
        // covers one raised while the load was under way.
        AppState::showAlert("", "");
        // Nobody is logged in, so the variant's own request goes last.
        fake->http.respond(fake->http.pendingCount() - 1, replyWith({4, 9}));

        QCOMPARE(idsOf(storedAtCallback), (QList<int>{4, 9}));
        QVERIFY(!onDeviceAtCallback.contains(key));
        // Lets the delayed write run. Until the fake clock moves, the device copy lacks the new
        // list, which the line above has just checked.
        fake->scheduler.advance(1000);
        QCOMPARE(idsOf(stored().value(key).toArray()), (QList<int>{4, 9}));
        QCOMPARE(stored().value("kategorie").toArray().size(), 1);
        // The write must keep the position next to the lists. This test never calls start(), so 50
        // and 15 is the position AppState uses without one.
        QCOMPARE(stored().value("gps_lat").toDouble(), 50.0);
        QCOMPARE(stored().value("gps_lon").toDouble(), 15.0);
        QCOMPARE(idsOf(CompanyDataContainer::defaultInstance().getAll()), (QList<int>{4, 9}));
        QVERIFY(CompanyDataContainer::defaultInstance().fed());
        QVERIFY(fake->alerts.visible().isEmpty());
        QCOMPARE(AppState::getCategoryObjects().at(0).toObject().value("nazev").toString(),
                 QString("Restaurace"));
    }

    void theCatalogueIsOnDiskAsItArrived()
    {
        QTemporaryDir dir;
        JsonFileStoreBackend disk(dir.path());
        Platform platform = fake->platform();
        // Swaps in real files for the store alone. HTTP and the scheduler are still the fakes, so
        // the test keeps control of the reply and of the delayed write.
        platform.store = &disk;
        AppState::install(platform);
        // Written so that any re-serialising would show: an id as text beside a numeric one, one á
        // as a JSON escape and the other as a plain character, spaces, a line break, and keys out
        // of alphabetical order. Qt's JSON writer would sort the keys, lay the text out its own
        // way and write the escape as a character.
        const QByteArray companies =
            "[ {\"id\": \"4\", \"nazev\": \"Kav\\u00e1rna\", \"gps_lat\": 50.08, \"gps_lon\": 14.42},\n"
            "  {\"id\": 9, \"nazev\": \"Pek\u00e1rna\", \"gps_lat\": 50.1, \"gps_lon\": 14.5} ]";
        AppState::loadJSON();
        fake->http.respond(0, QString::fromUtf8("{\"kategorie\": [], \"kovalith\": " + companies + "}"));
        fake->scheduler.advance(1000);
        // Read through a second backend on the same folder, so the answer comes from the file and
        // not from anything the first backend may hold in memory.
        const QJsonObject onDisk = JsonFileStoreBackend(dir.path()).load("kovalith");
        QFile written(disk.pathOf("kovalith"));
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray file = written.readAll();

        // The list as it arrived, not written out again; read back, it is the list the reply held.
        QVERIFY2(file.contains(companies), file.constData());
        // Parsed from the same bytes, so the id "4" must still be text after the round trip and
        // not have become a number.
        const QJsonArray expected = QJsonDocument::fromJson(companies).array();
        QCOMPARE(onDisk.value("kovalith").toArray(), expected);
        QCOMPARE(AppState::getKovalith(), expected);
        QCOMPARE(onDisk.value("gps_lat").toDouble(), 50.0);
    }

    void replyWithoutBodyRepeatsTheLoadWithoutCallback_data()
    {
        QTest::addColumn<bool>("viaLoggedLoad");
        QTest::addColumn<QString>("key");
        QTest::newRow("plain") << false << "kovalith";
        QTest::newRow("logged") << true << "kovalithLogged";
    }
    void replyWithoutBodyRepeatsTheLoadWithoutCallback()
    {
        QFETCH(bool, viaLoggedLoad);
        QFETCH(QString, key);
        logInAsUser5();
        int calls = 0;
        if (viaLoggedLoad)
            AppState::loadJSONlogged([&] { ++calls; });
        else
            AppState::loadJSON([&] { ++calls; });
        // The plain load has two requests pending, the user's at 0 and its own at 1; the logged
        // load has one, at 0. The last one is thus the variant's own in both cases.
        const int last = fake->http.pendingCount() - 1;
        const QString target = fake->http.targets().at(last);
        fake->http.respond(last, "");
        QCOMPARE(fake->http.targets().last(), target);
        // The repeat was appended behind whatever was pending, so it is now the last request. Its
        // list is stored as usual even though no callback goes with it.
        fake->http.respond(fake->http.pendingCount() - 1, replyWith({6}));
        QCOMPARE(idsOf(AppState::store().get(key).toArray()), QList<int>{6});
        if (!viaLoggedLoad) {
            // The logged reply of the same load runs the slot the repeat emptied.
            fake->http.respond(0, replyWith({6}));
        }
        // The repeated request does not carry the caller's callback, so its success stores the
        // list silently.
        QCOMPARE(calls, 0);
    }

    void serviceThatAlwaysAnswersEmptyEndsWithTheServerError()
    {
        AppState::loadJSON();
        // The limit of 10 keeps a loader that repeats without end from hanging the test; the count
        // below then fails instead. A body of two spaces counts as empty.
        for (int i = 0; i < 10 && fake->http.pendingCount() > 0; ++i)
            fake->http.respond(0, "  ");
        // One request and three repeats. After the fourth empty answer the loader gives up and
        // shows a single alert.
        QCOMPARE(fake->http.requests().size(), 4);
        QCOMPARE(fake->http.pendingCount(), 0);
        const auto visible = fake->alerts.visible();
        QCOMPARE(visible.size(), 1);
        QCOMPARE(visible.front().message, L::current().SERVER_ERROR());
        QCOMPARE(visible.front().title, L::current().ERROR());
    }

    void aLoggedLoadThatStaysEmptyTellsItsCallerOnce()
    {
        logInAsUser5();
        int calls = 0;
        int failedCalls = 0;
        AppState::loadJSONlogged([&] { ++calls; }, [&] { ++failedCalls; });
        for (int i = 0; i < 10 && fake->http.pendingCount() > 0; ++i) {
            // Checked before each answer, the fourth included: the failure callback must stay
            // silent while repeats are still to come and run once after the last.
            QCOMPARE(failedCalls, 0);
            fake->http.respond(0, "");
        }
        QCOMPARE(fake->http.requests().size(), 4);
        QCOMPARE(failedCalls, 1);
        QCOMPARE(calls, 0);
        QCOMPARE(fake->alerts.visible().front().message, L::current().SERVER_ERROR());
    }

    // The count asked for is previous plus added, but at least 25: 40 and 25 give 65, 10 and 0
    // give 10 and are raised to 25, as are 0 and 10. The request starts from 0 each time, because
    // the reply replaces the list and is not appended to it.
    void pageAsksForTheWholeListAgain_data()
    {
        QTest::addColumn<int>("previous");
        QTest::addColumn<int>("added");
        QTest::addColumn<int>("total");
        QTest::newRow("load more of 40") << 40 << 25 << 65;
        QTest::newRow("refresh of 10") << 10 << 0 << 25;
        QTest::newRow("first page") << 0 << 10 << 25;
    }
    void pageAsksForTheWholeListAgain()
    {
        QFETCH(int, previous);
        QFETCH(int, added);
        QFETCH(int, total);
        fake->store.stores.insert("kovalith", QJsonObject{{"kovalith", QJsonArray{companyObject(1)}}});
        QList<QJsonArray> pages;
        QList<bool> newLists;
        AppState::loadNextItems(
            {}, previous,
            [&](const QJsonArray& items, bool newList) {
                pages.append(items);
                newLists.append(newList);
            },
            added);
        const QString page = QStringLiteral("gps_lat_a=50&gps_lat_b=&gps_lon_a=15&gps_lon_b=&beginWith=0"
                                            "&showCount=%1&square=100")
                                 .arg(total);
        QCOMPARE(fake->http.targets(), QStringList{catalogue + page});
        // The stored list stays until the new one has arrived, which then replaces it.
        QCOMPARE(idsOf(AppState::getKovalith()), QList<int>{1});
        // The larger count is already in force while the request is on its way, before any reply.
        QCOMPARE(AppState::itemsCount(), total);

        fake->http.respond(0, replyWith({8, 2}));
        QCOMPARE(pages.size(), 1);
        QCOMPARE(idsOf(pages.front()), (QList<int>{8, 2}));
        QCOMPARE(newLists, QList<bool>{true});
        // The clock has not been moved here: a page is in the device copy as soon as its reply has
        // been handled, unlike the plain load, whose write waits.
        QCOMPARE(idsOf(stored().value("kovalith").toArray()), (QList<int>{8, 2}));

        // Later plain loads ask for as many, in the page's area.
        AppState::loadJSON();
        // Both the raised count and the square of 100 outlive the page request, where a plain load
        // would otherwise ask for a square of 10.
        QCOMPARE(fake->http.targets().last(), catalogue + page);
    }

    void aPageAskedForAgainReplacesTheOneOnItsWay_data()
    {
        QTest::addColumn<bool>("olderAnswersFirst");
        // Null and empty are different here: a null string selects a failed request, while an
        // empty one would be an answer with no body.
        QTest::addColumn<QString>("olderReply"); // null: the request fails
        QTest::newRow("an older list first") << true << replyWith({1, 2});
        QTest::newRow("an older list last") << false << replyWith({1, 2});
        QTest::newRow("an older failure first") << true << QString();
    }
    // "Load more" tapped again before the first page came: only the newest page is shown and stored, and
    // an older one's failure says nothing.
    void aPageAskedForAgainReplacesTheOneOnItsWay()
    {
        QFETCH(bool, olderAnswersFirst);
        QFETCH(QString, olderReply);
        QList<QList<int>> shown;
        int failures = 0;
        const auto load = [&](int previous) {
            AppState::loadNextItems(
                {}, previous, [&](const QJsonArray& items, bool) { shown.append(idsOf(items)); }, 25, 100,
                [&] { ++failures; });
        };
        // With 25 added each time, these ask for 50 and then 75 companies, so the second request
        // can be told from the first by its count.
        load(25);
        load(50);
        QCOMPARE(fake->http.pendingCount(), 2);
        QVERIFY(fake->http.pendingTargets()[1].contains("showCount=75"));
        // The older request is at index 0 in either order. Once it has been answered the newer one
        // moves down to 0, which is why the newer is answered at 0 in the first branch and at 1 in
        // the second.
        const auto answerOlder = [&] {
            if (olderReply.isNull())
                fake->http.fail(0);
            else
                fake->http.respond(0, olderReply);
        };
        if (olderAnswersFirst) {
            answerOlder();
            fake->http.respond(0, replyWith({7, 8, 9}));
        } else {
            fake->http.respond(1, replyWith({7, 8, 9}));
            answerOlder();
        }
        // One entry in `shown` proves two things: the older reply did not reach the callback, and
        // it did not overwrite the newer list when it came last.
        QCOMPARE(shown, QList<QList<int>>{(QList<int>{7, 8, 9})});
        QCOMPARE(failures, 0);
        QVERIFY(fake->alerts.visible().isEmpty());
        QCOMPARE(idsOf(stored().value("kovalith").toArray()), (QList<int>{7, 8, 9}));
    }

    // An empty list makes the page load ask again with a square 10 larger: three empty answers
    // take it from 100 through 110 and 120 to 130, where company 5 is found. The caller hears
    // once, with the final list.
    void emptyPagesWidenTheSquare()
    {
        int calls = 0;
        AppState::loadNextItems({}, 0, [&](const QJsonArray& items, bool newList) {
            ++calls;
            QCOMPARE(idsOf(items), QList<int>{5});
            QVERIFY(newList);
        });
        for (int i = 0; i < 3; ++i)
            fake->http.respond(0, emptyReply);
        fake->http.respond(0, replyWith({5}));
        QStringList squares;
        // Takes the text behind "&square=" and cuts it at the next ampersand, so the value is
        // right whether or not other parameters follow.
        for (const QString& target : fake->http.targets())
            squares.append(target.section("&square=", 1).section('&', 0, 0));
        QCOMPARE(squares, (QStringList{"100", "110", "120", "130"}));
        QCOMPARE(calls, 1);
        // The widened square is kept after the page has succeeded and does not fall back to 100.
        QCOMPARE(AppState::square(), 130);
    }

    void pageEmptyUpToTheWidestSquareCallsBackEmpty()
    {
        QList<bool> newLists;
        AppState::loadNextItems({}, 0, [&](const QJsonArray& items, bool newList) {
            QVERIFY(items.isEmpty());
            newLists.append(newList);
        });
        fake->http.replyTo(catalogue, emptyReply, true);
        fake->http.deliverAll();
        // Squares 100, 110, 120, 130, 140 and 150 make six requests. At 150 the widening ends, and
        // the caller gets an empty list with newList false, so it can tell this from a list that
        // replaced the old one.
        QCOMPARE(fake->http.requests().size(), 6);
        QVERIFY(fake->http.targets().last().contains("&square=150"));
        QCOMPARE(newLists, QList<bool>{false});
    }

    void searchTargets_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("category");
        QTest::addColumn<bool>("jobs");
        QTest::addColumn<QString>("target");
        const QString position = QStringLiteral("gps_lat_a=50&gps_lat_b=087&gps_lon_a=14&gps_lon_b=42");
        // The fulltext parameter is sent even when the text is empty. The category comes last and
        // is present for 3; the next row passes -1, which leaves it out.
        QTest::newRow("empty text, jobs only, category 3")
            << "" << 3 << true << "/search.2.0.5.php?fulltext=&" + position + "&square=2000&prace=true&cat=3";
        // The ampersand in the text must be encoded as %26, or it would end the parameter and cut
        // the search short. Letters such as á go as their UTF-8 bytes, %C3%A1.
        QTest::newRow("any category") << "káva & čaj" << -1 << false
                                      << "/search.2.0.5.php?fulltext=k%C3%A1va%20%26%20%C4%8Daj&" + position +
                                             "&square=2000&prace=false";
    }
    void searchTargets()
    {
        QFETCH(QString, text);
        QFETCH(int, category);
        QFETCH(bool, jobs);
        QFETCH(QString, target);
        start(50.087, 14.42);
        AppState::searchItems(
            text, [](const QVariantList&) {}, category, jobs);
        QCOMPARE(fake->http.targets(), QStringList{target});
        QCOMPARE(fake->analytics.names(), QStringList{"Search"});
        // Analytics gets the text as the user typed it, not the encoded form in the target.
        QCOMPARE(fake->analytics.events.front().properties.value("fulltext").toString(), text);
    }

    // With the open-now filter on, every list request asks for the companies open now; off, none does.
    void openNowFilterOnEveryListRequest_data()
    {
        QTest::addColumn<QString>("request");
        QTest::addColumn<bool>("on");
        QTest::addColumn<QString>("ending"); // how the target ends
        const QString position = QStringLiteral("gps_lat_a=50&gps_lat_b=087&gps_lon_a=14&gps_lon_b=42");
        for (const bool on : {true, false}) {
            // The filter's parameter is expected at the very end of each target, after the
            // followed companies or the jobs flag. With the filter off nothing may stand in its
            // place, and comparing the ending catches that as well.
            const QString key = on ? "&otevreno=1" : "";
            QTest::addRow("plain, %s", on ? "on" : "off") << "plain" << on << "&square=10&favs[]=7" + key;
            QTest::addRow("page, %s", on ? "on" : "off") << "page" << on << "&square=100&favs[]=7" + key;
            QTest::addRow("search, %s", on ? "on" : "off")
                << "search" << on << "?fulltext=pekrna&" + position + "&square=2000&prace=false" + key;
            // The place 49.19, 16.6 differs from the device's 50.087, 14.42, so the target shows
            // which of the two was used.
            QTest::addRow("search around, %s", on ? "on" : "off")
                << "around" << on
                << "?fulltext=pekrna&gps_lat_a=49&gps_lat_b=19&gps_lon_a=16&gps_lon_b=6&square=2000"
                   "&prace=true" +
                       key;
        }
    }
    void openNowFilterOnEveryListRequest()
    {
        QFETCH(QString, request);
        QFETCH(bool, on);
        QFETCH(QString, ending);
        start(50.087, 14.42, QJsonArray{7});
        AppState::setOpenNowOnly(on);
        if (request == "plain")
            AppState::loadJSON();
        else if (request == "page")
            AppState::loadNextItems({}, 0, nullptr, 25);
        else if (request == "search")
            AppState::searchItems("pekrna", [](const QVariantList&) {});
        else
            AppState::searchItemsAround(
                49.19, 16.6, "pekrna", [](const QVariantList&) {}, true);
        // The requests are left unanswered: what matters is the target sent, which is also why the
        // page variant can pass no callback.
        QCOMPARE(fake->http.targets().size(), 1);
        const QString target = fake->http.targets().front();
        QVERIFY2(target.endsWith(ending), qPrintable(target));
        // The search around a place leaves the device's position as it was.
        QCOMPARE(AppState::getLocation(), (QList<double>{50.087, 14.42}));
    }

    void suggestionsRequestAndReply()
    {
        start(50.087, 14.42);
        // Starts with a marker entry, so that a callback that never ran cannot be mistaken for one
        // that delivered an empty list.
        QVariantList shown{QStringLiteral("not called")};
        AppState::loadSuggestions(QStringLiteral("pekárna u"), [&](const QVariantList& s) { shown = s; });
        QCOMPARE(
            fake->http.targets(),
            QStringList{"/api/suggestions?fulltext=pek%C3%A1rna%20u&gps_lat_a=50&gps_lat_b=087&gps_lon_a=14"
                        "&gps_lon_b=42&square=2000"});
        fake->http.respond(
            0,
            R"({"suggestions":[{"text":"Pekárna U Zlatého klasu","kind":"company","id":1,)"
            R"("distance":1.1},{"text":"  ","kind":"word"},{"text":"Pekárna","kind":"category","id":3}]})");
        // Three suggestions came and two are shown: the one whose text is blank is dropped, so the
        // category with id 3 moves up to index 1.
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0].toMap().value("text").toString(), QString("Pekárna U Zlatého klasu"));
        QCOMPARE(shown[0].toMap().value("kind").toString(), QString("company"));
        QCOMPARE(shown[1].toMap().value("id").toInt(), 3);
        // Suggestions only help: no alert, whatever the answer.
        QVERIFY(fake->alerts.visible().isEmpty());
    }

    void suggestionFailuresShowNone_data()
    {
        QTest::addColumn<int>("status"); // 0: the connection dropped
        QTest::addColumn<QString>("body");
        // The body is a perfectly good list, so this row passes only if the status alone is enough
        // to reject the answer.
        QTest::newRow("500") << 500 << R"({"suggestions":[{"text":"x"}]})";
        QTest::newRow("404") << 404 << "Not found";
        QTest::newRow("400") << 400 << R"({"error":"square"})";
        QTest::newRow("not JSON") << 200 << "<html>proxy</html>";
        // Valid JSON with the right key but text where the list should be; the type has to be
        // checked, not just the presence of the key.
        QTest::newRow("no list") << 200 << R"({"suggestions":"pekarna"})";
        QTest::newRow("dropped connection") << 0 << "";
    }
    void suggestionFailuresShowNone()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        QVariantList shown{QStringLiteral("not called")};
        AppState::loadSuggestions(QStringLiteral("pek"), [&](const QVariantList& s) { shown = s; });
        if (status == 0)
            fake->http.fail(0, QStringLiteral("Connection closed"));
        else
            fake->http.respond(0, body, status);
        // The marker is gone, so the callback did run, with an empty list. A failure must clear
        // the suggestions and not leave old ones standing.
        QVERIFY(shown.isEmpty());
        QVERIFY(fake->alerts.visible().isEmpty());
    }

    void searchRowsKeepTheReplyOrder()
    {
        QVariantList rows;
        AppState::searchItems("pizza", [&](const QVariantList& r) { rows = r; });
        fake->http.respond(0, replyWith({9, 3, 12}));
        QList<int> ids;
        for (const QVariant& row : rows)
            ids.append(row.toMap().value("id").toInt());
        // Sorting by id or by distance would both give 3, 9, 12, so this order can only be that of
        // the reply.
        QCOMPARE(ids, (QList<int>{9, 3, 12}));
        QCOMPARE(rows.front().toMap().value("event").toString(), QString("detailScreen"));
        // Search results go into the shared container too, so a detail screen can find the company
        // by its id without another request.
        QVERIFY(CompanyDataContainer::defaultInstance().getCompany(12));
    }

    void failures_data()
    {
        QTest::addColumn<QString>("request");
        QTest::addColumn<bool>("ioError"); // otherwise a reply that is not JSON, a failed request as well
        QTest::addColumn<bool>("alerted");
        for (const char* request : {"plain", "logged", "page", "search", "detail"}) {
            // The comparison goes through QByteArray because `request` is a plain C string, and
            // comparing two of those would compare addresses and not text.
            QTest::addRow("%s, I/O error", request) << request << true << (QByteArray(request) != "detail");
            QTest::addRow("%s, not JSON", request) << request << false << (QByteArray(request) != "detail");
        }
    }
    void failures()
    {
        QFETCH(QString, request);
        QFETCH(bool, ioError);
        QFETCH(bool, alerted);
        logInAsUser5();
        // Counted after the login, which may write to the store itself, so the comparison below
        // covers just the failing load.
        const int savesBefore = fake->store.saves.value("kovalith");
        int calls = 0;
        int failedCalls = 0;
        if (request == "plain")
            AppState::loadJSON([&] { ++calls; });
        else if (request == "logged")
            AppState::loadJSONlogged([&] { ++calls; }, [&] { ++failedCalls; });
        else if (request == "page")
            AppState::loadNextItems({}, 0, [&](const QJsonArray&, bool) { ++calls; });
        else if (request == "search")
            AppState::searchItems("x", [&](const QVariantList&) { ++calls; });
        else
            AppState::loadMissingDetail(
                4, [&](const std::shared_ptr<Company>&) { ++calls; }, [&] { ++failedCalls; });
        AppState::showAlert("", "");
        const int sent = int(fake->http.requests().size());
        // Answers from the last index down, since answering a request removes it and moves the
        // later ones forward. Going up would skip some of them.
        for (int i = fake->http.pendingCount() - 1; i >= 0; --i) {
            if (ioError)
                fake->http.fail(i);
            else
                fake->http.respond(i, "<html>502 Bad Gateway</html>");
        }

        QCOMPARE(calls, 0);
        // A detail and a logged load tell their caller of the failure through its own callback.
        QCOMPARE(failedCalls, request == "detail" || request == "logged" ? 1 : 0);
        // A body that is not JSON is not asked for again, unlike an empty one, so no further
        // request may follow.
        QCOMPARE(fake->http.requests().size(), sent);
        QCOMPARE(fake->store.saves.value("kovalith"), savesBefore);
        QVERIFY(CompanyDataContainer::defaultInstance().getAll().isEmpty());
        const auto visible = fake->alerts.visible();
        if (alerted) {
            // A logged-in plain load has two requests failing here, yet the user sees one alert.
            QCOMPARE(visible.size(), 1);
            QCOMPARE(visible.front().message, L::current().SERVER_ERROR());
            QCOMPARE(visible.front().title, L::current().ERROR());
            // The alert stays for 5000 ms: still up after 4999, gone one millisecond later.
            fake->scheduler.advance(4999);
            QCOMPARE(fake->alerts.visible().size(), 1);
            fake->scheduler.advance(1);
            QVERIFY(fake->alerts.visible().isEmpty());
        } else {
            // The alert requested before the replies may still be up, so the check is for the
            // error text and not for an empty screen.
            for (const auto& shown : visible)
                QVERIFY(shown.message != L::current().SERVER_ERROR());
        }
    }

    // Every loader judges the reply in one place: an error status or a reply without the expected list is
    // a failed request. What the user has (the stored lists, the unread news) stays, and the failure shows.
    void badRepliesNeverReplaceWhatIsHeld_data()
    {
        QTest::addColumn<QString>("loader");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        // The bodies name both the company list and the unread news list, so one table fits all
        // loaders. In the 503 row the list is valid but empty: accepted despite its status, it
        // would wipe what the user has.
        const QList<std::tuple<const char*, int, const char*>> replies = {
            {"500", 500, "<html>500 Internal Server Error</html>"},
            {"404", 404, R"({"success":false,"error":"no such endpoint"})"},
            {"400 with a JSON error", 400, R"({"success":false,"error":"too many pairs"})"},
            {"503 with an empty list", 503, R"({"kovalith":[],"id_notifikace":[]})"},
            {"a JSON array", 200, "[]"},
            {"an object without the list", 200, R"({"success":true,"kategorie":[]})"},
            {"the list as an object", 200, R"({"kovalith":{},"id_notifikace":{}})"},
            {"an empty body", 200, ""},
        };
        // Six loaders times eight replies give 48 rows, each named after the pair, so a failure
        // tells at once which loader took which reply.
        for (const char* loader : {"plain", "logged", "page", "search", "detail", "unread news"})
            for (const auto& [name, status, body] : replies)
                QTest::addRow("%s, %s", loader, name) << loader << status << body;
    }
    void badRepliesNeverReplaceWhatIsHeld()
    {
        QFETCH(QString, loader);
        QFETCH(int, status);
        QFETCH(QString, body);
        // The same two companies go into the plain and the logged list, so a loader that
        // overwrites either one is caught whichever it is.
        const QJsonArray held{companyObject(1), companyObject(2)};
        const QJsonArray categories{QJsonObject{{"id", 3}, {"nazev", "Restaurace"}}};
        fake->store.stores.insert("kovalith", {{"gps_lat", 50.0},
                                               {"gps_lon", 15.0},
                                               {"kovalith", held},
                                               {"kovalithLogged", held},
                                               {"kategorie", categories}});
        AppState::loadPosition();
        logInAsUser5();
        UnreadCompanyNewsDataContainer& unread = UnreadCompanyNewsDataContainer::defaultInstance();
        // Fed after the login and before the load, so that one unread item is held when the bad
        // reply arrives.
        unread.feed(QJsonArray{QJsonObject{
            {"id", 8}, {"message", "Nový chléb"}, {"zaznam_id", 1}, {"date", "2026-12-01 08:00:00"}}});
        QCOMPARE(unread.size(), 1);

        int calls = 0;
        int failedCalls = 0;
        if (loader == "plain")
            AppState::loadJSON([&] { ++calls; });
        else if (loader == "logged")
            AppState::loadJSONlogged([&] { ++calls; });
        else if (loader == "page")
            AppState::loadNextItems(
                {}, 0, [&](const QJsonArray&, bool) { ++calls; }, 25, 100, [&] { ++failedCalls; });
        else if (loader == "search")
            AppState::searchItems("x", [&](const QVariantList&) { ++calls; });
        else if (loader == "detail")
            AppState::loadMissingDetail(
                4, [&](const std::shared_ptr<Company>&) { ++calls; }, [&] { ++failedCalls; });
        else
            AppState::loadUnreadNotifications(
                "device-token", [&] { ++calls; }, [&] { ++failedCalls; });
        // Whatever is asked again (an empty body is asked for a few times) gets the same answer.
        for (int round = 0; round < 10 && fake->http.pendingCount() > 0; ++round)
            for (int i = fake->http.pendingCount() - 1; i >= 0; --i)
                fake->http.respond(i, body, status);
        QCOMPARE(fake->http.pendingCount(), 0);

        QCOMPARE(calls, 0);
        // Three loaders are given a failure callback in this test. Each must report once, even
        // when an empty body has been asked for several times.
        QCOMPARE(failedCalls, loader == "detail" || loader == "page" || loader == "unread news" ? 1 : 0);
        QCOMPARE(idsOf(AppState::getKovalith()), (QList<int>{1, 2}));
        QCOMPARE(idsOf(AppState::getKovalithLogged()), (QList<int>{1, 2}));
        QCOMPARE(AppState::getCategoryObjects(), categories);
        QCOMPARE(unread.size(), 1);
        // The lists seeded in the store do not pass through the container, so it stays empty
        // unless a bad reply was fed to it.
        QVERIFY(CompanyDataContainer::defaultInstance().getAll().isEmpty());
        // The loaders whose failure the user sees say so.
        const bool alerted = loader != "detail" && loader != "unread news";
        const auto visible = fake->alerts.visible();
        QCOMPARE(visible.size(), alerted ? 1 : 0);
        if (alerted)
            QCOMPARE(visible.front().message, L::current().SERVER_ERROR());
    }

    void feedSkipsElementsWithoutANumericId()
    {
        CompanyDataContainer& container = CompanyDataContainer::defaultInstance();
        QVERIFY(!container.fed());
        // Feeding an empty list does not count as having been fed, so the container can still tell
        // "nothing loaded yet" from a loaded list.
        container.feed({});
        QVERIFY(!container.fed());
        const QList<Company*> fed = container.feed(
            {companyObject("abc"), companyObject("12"), QJsonObject{{"nazev", "no id"}}, companyObject(4)});
        // Of four elements two survive: "12" is accepted as a number in text form, "abc" and the
        // missing id are skipped. The result keeps the order of the input, 12 before 4, while
        // getAll() gives 4 before 12.
        QCOMPARE(idsOf(fed), (QList<int>{12, 4}));
        QCOMPARE(idsOf(container.getAll()), (QList<int>{4, 12}));
        QVERIFY(container.fed());

        // A company arriving again updates the record every screen holds.
        Company* held = container.getCompany(4);
        QJsonObject renamed = companyObject(4);
        renamed.insert("nazev", "Nový název");
        container.feed({renamed});
        // Compares pointers: the record is updated in place and not replaced, because a screen may
        // go on holding the pointer it was given earlier.
        QCOMPARE(container.getCompany(4), held);
        QCOMPARE(held->name(), QString("Nový název"));
        QVERIFY(fake->http.targets().isEmpty());
    }

    void followedCompaniesHoldAPlaceWhileLoading()
    {
        start(50, 15, {4, 9});
        CompanyDataContainer& container = CompanyDataContainer::defaultInstance();
        container.feed({companyObject(9)});
        // Company 4 is followed but not held, so its place has a null pointer, shown as -1, and 9
        // keeps second position. Asking for the list is also what sends the detail request for 4.
        QCOMPARE(idsOf(container.getFavoritesCompanies()), (QList<int>{-1, 9}));
        QCOMPARE(fake->http.targets(), QStringList{"/json_detail.2.0.1.php?id=4"});
    }

    void detailReply_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<int>("id");
        QTest::addColumn<QList<int>>("held");
        QTest::newRow("one company") << replyWith({4}) << 4 << QList<int>{4};
        // An empty list is an answer and not a failure: the success callback gets a company object
        // with id 0, and the container is not given one. Callers therefore have to look at the id,
        // not just at the pointer.
        QTest::newRow("empty list") << emptyReply << 0 << QList<int>{};
    }
    void detailReply()
    {
        QFETCH(QString, reply);
        QFETCH(int, id);
        QFETCH(QList<int>, held);
        QList<int> calledWith;
        int failedCalls = 0;
        AppState::loadMissingDetail(
            4,
            [&](const std::shared_ptr<Company>& company) {
                QVERIFY(company);
                calledWith.append(company->id());
            },
            [&] { ++failedCalls; });
        QCOMPARE(fake->http.targets(), QStringList{"/json_detail.2.0.1.php?id=4"});
        fake->http.respond(0, reply);
        QCOMPARE(calledWith, QList<int>{id});
        QCOMPARE(failedCalls, 0);
        QCOMPARE(idsOf(CompanyDataContainer::defaultInstance().getAll()), held);
    }

    void selectedObjectComesFromThePlainList()
    {
        fake->store.stores.insert("kovalith",
                                  QJsonObject{{"kovalith", QJsonArray{companyObject("7"), companyObject(8)}},
                                              {"kovalithLogged", QJsonArray{companyObject(9)}}});
        QVERIFY(!AppState::getSelectedDetailObject());
        // The stored id is the text "7" and the selection is the number 7; the lookup has to match
        // them.
        AppState::selectDetail(7);
        QCOMPARE(AppState::getSelectedDetailObject()->value("nazev").toString(), QString("Firma 7"));
        // Company 9 is only in the logged list, so selecting it finds nothing.
        AppState::selectDetail(9);
        QVERIFY(!AppState::getSelectedDetailObject());
    }

    void nextItemsSlice_data()
    {
        QTest::addColumn<int>("previous");
        QTest::addColumn<int>("added");
        QTest::addColumn<QVariantList>("slice");
        // `previous` is the index to start from and `added` the number to take: 1 and 2 give b and
        // c. From 3 only d is left of the ten asked for, and 6 lies behind the four items, which
        // gives an empty list and no out-of-range access.
        QTest::newRow("middle") << 1 << 2 << QVariantList{"b", "c"};
        QTest::newRow("past the end") << 3 << 10 << QVariantList{"d"};
        QTest::newRow("beyond") << 6 << 10 << QVariantList{};
    }
    void nextItemsSlice()
    {
        QFETCH(int, previous);
        QFETCH(int, added);
        QFETCH(QVariantList, slice);
        const QVariantList items{"a", "b", "c", "d"};
        QCOMPARE(AppState::getNextItems(items, previous, added), slice);
        QCOMPARE(AppState::getFirstItems(items, 2), items);
    }

    void favsStringListsFollowedIdsInOrder()
    {
        start(50, 15, {12, 7});
        // 12 stays before 7: the order is the one in which the companies are stored, not sorted by
        // id.
        QCOMPARE(AppState::getFavsString(), QString("&favs[]=12&favs[]=7"));
    }
};

// Runs with a QCoreApplication, so no display is needed. The moc include after it is required
// because the Q_OBJECT class is defined in a .cpp file and not in a header.
QTEST_GUILESS_MAIN(CatalogueTest)
#include "Catalogue_test.moc"
