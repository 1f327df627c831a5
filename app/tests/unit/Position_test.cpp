/*
 * Checks how AppState chooses, stores and reports the device's position, and how it orders rows by
 * distance. A test first sets up the fake store or geolocation, then calls
 * AppState::initializeLocalStore(), which reads the stored position, loads the catalogue and
 * starts the updates; later settings would miss that start. Fixes are then played through the fake
 * geolocation, and the results are read from AppState, from the stored values and save counts, and
 * from the recorded requests. The distance tests need none of this and only compare the order of
 * ids.
 */
#include "data/AppState.h"
#include "fakes/FakePlatform.h"

#include <QJsonObject>
#include <QTest>
#include <QVariantMap>
#include <memory>

namespace {

const QString plainStore = QStringLiteral("kovalith");

// Only targets of the catalogue script count, so other requests sent at start-up do not disturb
// the numbers.
int catalogueRequests(const RecordingHttpClient& http)
{
    int count = 0;
    for (const QString& target : http.targets())
        count += target.startsWith("/json.2.0.5.php?") ? 1 : 0;
    return count;
}

QVariantMap row(int id, const QVariant& distance)
{
    QVariantMap map{{"id", id}};
    // An invalid QVariant leaves the key out altogether, which lets a case tell a missing distance
    // from an unreadable one.
    if (distance.isValid())
        map.insert("distance", distance);
    return map;
}

QList<int> idsOf(const QVariantList& rows)
{
    QList<int> ids;
    for (const QVariant& r : rows)
        ids.append(r.toMap().value("id").toInt());
    return ids;
}

} // namespace

// The current position, the markers of getLocation, geolocation updates and the distance order.
class PositionTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakePlatform> fake;

private slots:
    void init() { fake = std::make_unique<FakePlatform>(); }

    void locationMarkers_data()
    {
        QTest::addColumn<bool>("supported");
        QTest::addColumn<bool>("muted");
        QTest::addColumn<QList<double>>("location");
        QTest::addColumn<bool>("updatesRunning");

        // getLocation() also reports availability: {1, 1} means there is no geolocation and {0, 0}
        // that it was refused. Only the last row returns a real position, the default one.
        QTest::newRow("no geolocation") << false << false << QList<double>{1, 1} << false;
        QTest::newRow("refused") << true << true << QList<double>{0, 0} << false;
        QTest::newRow("allowed") << true << false << QList<double>{50, 15} << true;
    }

    void locationMarkers()
    {
        QFETCH(bool, supported);
        QFETCH(bool, muted);
        QFETCH(QList<double>, location);
        QFETCH(bool, updatesRunning);

        fake->geolocation.supported = supported;
        fake->geolocation.muted = muted;
        AppState::initializeLocalStore();

        QCOMPARE(AppState::getLocation(), location);
        // Whatever the markers say, the start-up catalogue was asked for the default position.
        QVERIFY(catalogueRequests(fake->http) > 0);
        // getLastLocation() never carries the markers here; it stays at the default even where
        // getLocation() gives {1, 1} or {0, 0}.
        QCOMPARE(AppState::getLastLocation(), (QList<double>{50, 15}));
        QCOMPARE(fake->geolocation.running, updatesRunning);
        QCOMPARE(fake->geolocation.intervalMs, updatesRunning ? 500 : 0);
        // A refused source is still listened to; a missing one is not touched.
        QCOMPARE(bool(fake->geolocation.handler), supported);
    }

    void startPosition_data()
    {
        QTest::addColumn<QJsonObject>("stored");
        QTest::addColumn<QList<double>>("position");

        QTest::newRow("nothing stored") << QJsonObject{} << QList<double>{50, 15};
        QTest::newRow("last load only")
            << QJsonObject{{"gps_lat", 50.1}, {"gps_lon", 14.4}} << QList<double>{50.1, 14.4};
        QTest::newRow("last fix wins")
            << QJsonObject{{"gps_lat", 50.1}, {"gps_lon", 14.4}, {"myLat", 49.2}, {"myLon", 16.6}}
            << QList<double>{49.2, 16.6};
        // Each coordinate falls back on its own: the stored latitude 48.9 is kept and the missing
        // longitude becomes the default 15.
        QTest::newRow("latitude of a load alone")
            << QJsonObject{{"gps_lat", 48.9}} << QList<double>{48.9, 15};
        // 1e308 is out of range and "14.4" is text, not a number, so both coordinates take their
        // defaults.
        QTest::newRow("values that cannot be a position are dropped")
            << QJsonObject{{"gps_lat", 1e308}, {"gps_lon", "14.4"}} << QList<double>{50, 15};
        // Latitude -91 is below -90, so 50.1 from the load replaces it, while the valid longitude
        // 16.6 of the fix still wins over 14.4.
        QTest::newRow("a broken fix leaves the load's position")
            << QJsonObject{{"gps_lat", 50.1}, {"gps_lon", 14.4}, {"myLat", -91}, {"myLon", 16.6}}
            << QList<double>{50.1, 16.6};
    }

    void startPosition()
    {
        QFETCH(QJsonObject, stored);
        QFETCH(QList<double>, position);

        // The store has to be filled before the start, which reads it.
        fake->store.stores[plainStore] = stored;
        AppState::initializeLocalStore();
        QCOMPARE(AppState::getLocation(), position);
        QCOMPARE(AppState::getLastLocation(), position);
    }

    void updatesAreStoredAndFlushed()
    {
        AppState::initializeLocalStore();
        // The count is taken after the start, so saves made by the start itself are left out.
        const int saves = fake->store.saves.value(plainStore);
        fake->geolocation.report(49.19, 16.61);

        QCOMPARE(AppState::getLocation(), (QList<double>{49.19, 16.61}));
        // One fix makes one save, although it changes two values.
        QCOMPARE(fake->store.saves.value(plainStore), saves + 1);
        const QJsonObject onDevice = fake->store.stores.value(plainStore);
        QCOMPARE(onDevice.value("myLat").toDouble(), 49.19);
        QCOMPARE(onDevice.value("myLon").toDouble(), 16.61);
        // The last catalogue load's position is not the fix.
        QVERIFY(!onDevice.contains("gps_lat"));
    }

    void savePositionStoresTheCurrentPosition()
    {
        // Only the fix is stored beforehand, so the gps_ values checked below cannot come from
        // this setup.
        fake->store.stores[plainStore] = {{"myLat", 49.2}, {"myLon", 16.6}};
        AppState::initializeLocalStore();
        const int saves = fake->store.saves.value(plainStore);
        AppState::savePosition();
        QCOMPARE(fake->store.saves.value(plainStore), saves + 1);
        QCOMPARE(fake->store.stores.value(plainStore).value("gps_lat").toDouble(), 49.2);
        QCOMPARE(fake->store.stores.value(plainStore).value("gps_lon").toDouble(), 16.6);
    }

    void fixesThatReloadTheCatalogue_data()
    {
        QTest::addColumn<QJsonObject>("stored");
        QTest::addColumn<QList<double>>("fixes"); // latitude, longitude pairs
        QTest::addColumn<int>("reloads");

        const QJsonObject prague{{"myLat", 50.087}, {"myLon", 14.42}};
        // A fix 0.0005 degrees away in both directions still counts as the place the list was
        // loaded for; in the next row 0.0015 degrees of longitude alone is enough to reload.
        QTest::newRow("first fix where the list was loaded")
            << prague << QList<double>{50.0875, 14.4205} << 0;
        QTest::newRow("first fix elsewhere") << prague << QList<double>{50.087, 14.4215} << 1;
        // The second fix is just as far from the loaded place, but only the first is compared with
        // it.
        QTest::newRow("only the first fix") << prague << QList<double>{49.2, 16.6, 48.1, 17.1} << 1;
        // The first fix matches the stored position and reloads nothing; the second does, although
        // it is not the first, because it lies exactly on the default position.
        QTest::newRow("a fix on the default position") << prague << QList<double>{50.087, 14.42, 50, 15} << 1;
        // The list was already loaded for 50, 15, yet a fix exactly there reloads it.
        QTest::newRow("first fix on the default position") << QJsonObject{} << QList<double>{50, 15} << 1;
        // The first fix reloads as one from elsewhere, and both later ones because they equal the
        // default: three in all.
        QTest::newRow("default position again later")
            << QJsonObject{} << QList<double>{49.2, 16.6, 50, 15, 50, 15} << 3;
    }

    void fixesThatReloadTheCatalogue()
    {
        QFETCH(QJsonObject, stored);
        QFETCH(QList<double>, fixes);
        QFETCH(int, reloads);

        fake->store.stores[plainStore] = stored;
        AppState::initializeLocalStore();
        // The start loads the catalogue itself, so only requests beyond this count are reloads.
        const int atStart = catalogueRequests(fake->http);
        // Steps over latitude and longitude pairs; the bound would leave out an odd last value.
        for (qsizetype i = 0; i + 1 < fixes.size(); i += 2)
            fake->geolocation.report(fixes[i], fixes[i + 1]);
        QCOMPARE(catalogueRequests(fake->http) - atStart, reloads);
        // Whatever was reloaded, the last fix is where the next request goes.
        QCOMPARE(AppState::getLocation(), (QList<double>{fixes[fixes.size() - 2], fixes.back()}));
    }

    void sortByDistance_data()
    {
        QTest::addColumn<QVariantList>("distances");
        QTest::addColumn<QList<int>>("order"); // ids, numbered from 1 in input order

        // Numeric text sorts by its value: 0.2, 1.5, 3, and then "n/a", which has no number.
        QTest::newRow("numbers, numeric text and not a number")
            << QVariantList{3, "1.5", "n/a", 0.2} << QList<int>{4, 2, 1, 3};
        QTest::newRow("equal distances keep their order")
            << QVariantList{2, 1, "2", 1.0, 2.0} << QList<int>{2, 4, 1, 3, 5};
        // Empty and blank text count as 0, level with the real 0, so ids 2, 3 and 4 keep their
        // order ahead of 0.5.
        QTest::newRow("empty text is zero") << QVariantList{0.5, "", 0, "  "} << QList<int>{2, 3, 4, 1};
        // Unreadable and missing distances form one group at the end, in input order: 1, 2, 4.
        QTest::newRow("rows without a number keep their order behind")
            << QVariantList{"x", QVariant(), 7, "y", 0.1} << QList<int>{5, 3, 1, 2, 4};
        // Long enough that an unstable sort would show it.
        QVariantList many;
        // The groups are in expected output order: distance 0, distance 1, no number.
        QList<int> byGroup[3];
        for (int i = 0; i < 60; ++i) {
            // The distances repeat as 1, 0, "n/a". So id 1 goes to the middle group, id 2 to the
            // first and id 3 to the last, with twenty ids in each.
            many.append(i % 3 == 2 ? QVariant("n/a") : QVariant(double(1 - i % 3)));
            byGroup[i % 3 == 1 ? 0 : i % 3 == 0 ? 1 : 2].append(i + 1);
        }
        QTest::newRow("many equal distances") << many << byGroup[0] + byGroup[1] + byGroup[2];
        QTest::newRow("already sorted") << QVariantList{0.1, 0.2, 0.3} << QList<int>{1, 2, 3};
        QTest::newRow("empty list") << QVariantList{} << QList<int>{};
    }

    void sortByDistance()
    {
        QFETCH(QVariantList, distances);
        QFETCH(QList<int>, order);

        QVariantList rows;
        for (int i = 0; i < distances.size(); ++i)
            rows.append(row(i + 1, distances[i]));
        QCOMPARE(idsOf(AppState::sortByDistance(rows, true, false)), order);
    }
};

QTEST_GUILESS_MAIN(PositionTest)
#include "Position_test.moc"
