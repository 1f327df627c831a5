/*
 * Drives the recent-search list against a fake platform whose stores and clock the tests control.
 * The list is reached through static calls, so what carries over between calls is the
 * application's local store; init() rebuilds it over a fresh platform before each test function
 * and each data row. Additions wait for the fake scheduler, while clearing shows on the device at
 * once.
 */
#include "data/AppState.h"
#include "data/LocalStore.h"
#include "data/search/RecentSearches.h"
#include "fakes/FakePlatform.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <memory>

// The recent searches: newest first, each search once however it was spelt, at most ten, on the device.
class RecentSearchesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakePlatform> fake;

    // A new run of the app over what the previous run left on the device.
    void restart()
    {
        // The saved stores must be copied before the assignment below destroys the old platform.
        auto next = std::make_unique<FakePlatform>();
        next->store.stores = fake->store.stores;
        next->geolocation.supported = false;
        fake = std::move(next);
        AppState::initializeLocalStore();
    }

    // Reads the fake's saved data, not the live list. A missing key and an empty array look the
    // same here.
    QJsonArray storedOnDevice() const
    {
        return fake->store.stores.value("kovalith").value(RecentSearches::STORE_KEY).toArray();
    }

private slots:
    void init()
    {
        fake = std::make_unique<FakePlatform>();
        fake->geolocation.supported = false;
        AppState::initializeLocalStore();
    }

    void newestFirstAndBounded()
    {
        // Twelve additions against a limit of ten push out 1 and 2, so the oldest left is 3.
        for (int i = 1; i <= 12; ++i)
            RecentSearches::add(QStringLiteral("hledání %1").arg(i));
        const QStringList recent = RecentSearches::list();
        QCOMPARE(recent.size(), RecentSearches::kLimit);
        QCOMPARE(recent.first(), QString("hledání 12"));
        QCOMPARE(recent.last(), QString("hledání 3"));
    }

    void sameSearchStandsOnce_data()
    {
        QTest::addColumn<QStringList>("searched");
        QTest::addColumn<QStringList>("recent");
        QTest::newRow("again, moves to the front")
            << QStringList{"pizza", "kavárna", "pizza"} << QStringList{"pizza", "kavárna"};
        // The third search matches the first despite case and accents, so it takes the front with
        // its own spelling.
        QTest::newRow("without diacritics and case, newest spelling")
            << QStringList{"Kavárna", "pekárna", "KAVARNA"} << QStringList{"KAVARNA", "pekárna"};
        QTest::newRow("spaces around and between")
            << QStringList{"  řeznictví   novák ", "Řeznictví Novák"} << QStringList{"Řeznictví Novák"};
        QTest::newRow("empty and blank texts are no searches")
            << QStringList{"", "   ", "čistírna"} << QStringList{"čistírna"};
    }
    void sameSearchStandsOnce()
    {
        QFETCH(QStringList, searched);
        QFETCH(QStringList, recent);
        for (const QString& text : searched)
            RecentSearches::add(text);
        QCOMPARE(RecentSearches::list(), recent);
    }

    void removedOneByOne()
    {
        for (const char* text : {"pizza", "kavárna", "pekárna"})
            RecentSearches::add(text);
        // Removal matches as loosely as adding does: the unaccented capitals take out "kavárna".
        RecentSearches::remove("KAVARNA");
        QCOMPARE(RecentSearches::list(), (QStringList{"pekárna", "pizza"}));
        // Something not held changes nothing.
        RecentSearches::remove("sushi");
        QCOMPARE(RecentSearches::list(), (QStringList{"pekárna", "pizza"}));
    }

    void keptAcrossARestart()
    {
        RecentSearches::add("pizza");
        RecentSearches::add("pekárna");
        // Written a moment later, not at once.
        QVERIFY(storedOnDevice().isEmpty());
        // Moving the fake clock runs the delayed write; without it a restart would find nothing.
        fake->scheduler.advance(5000);
        QCOMPARE(storedOnDevice(), (QJsonArray{"pekárna", "pizza"}));
        restart();
        QCOMPARE(RecentSearches::list(), (QStringList{"pekárna", "pizza"}));
    }

    void clearedAtOnceFromTheDevice()
    {
        RecentSearches::add("pizza");
        fake->scheduler.advance(5000);
        QVERIFY(!storedOnDevice().isEmpty());
        RecentSearches::clear();
        // No waiting: the file no longer holds them.
        QVERIFY(!fake->store.stores.value("kovalith").contains(RecentSearches::STORE_KEY));
        QVERIFY(RecentSearches::list().isEmpty());
        restart();
        QVERIFY(RecentSearches::list().isEmpty());
    }

    void aDamagedListGivesWhatIsReadable()
    {
        // Set directly, bypassing add(), so reading has to filter: the number, the object, the
        // empty text and the repeated "PIZZA" drop out, leaving two of six.
        AppState::store().set(RecentSearches::STORE_KEY,
                              QJsonArray{"pizza", 42, "", "PIZZA", QJsonObject{}, "kavárna"});
        QCOMPARE(RecentSearches::list(), (QStringList{"pizza", "kavárna"}));
    }
};

QTEST_GUILESS_MAIN(RecentSearchesTest)
#include "RecentSearches_test.moc"
