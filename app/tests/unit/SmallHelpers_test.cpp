/*
 * Checks small conversions, mostly through tables of input and expected output. The screen tests
 * write a density, size or manufacturer into the fake device and read the result through AppState
 * or Capabilities; the text and list tests call static helpers that need no device. AppState keeps
 * the scale after its first reading, so each row needs a fresh FakePlatform with the device set
 * before anything is read. The stage size lives in Capabilities, outside the platform, and is put
 * back after each row.
 */
#include "data/AppState.h"
#include "data/Capabilities.h"
#include "data/Utils.h"
#include "fakes/FakePlatform.h"
#include "utils/Utils.h"
#include "utils/string/TextHelper.h"

#include <QJsonObject>
#include <QTest>
#include <memory>

// Screen metrics, the platform test and the text and list helpers every screen uses.
class SmallHelpersTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakePlatform> fake;

private slots:
    // A new platform for each row also discards the scale kept by the previous one; otherwise the
    // second density in a table would still give the first row's result.
    void init() { fake = std::make_unique<FakePlatform>(); }
    // The stage size is static and outlives the platform. If it stayed set,
    // capabilitiesReportTheStageAndTheDevice() would not find the zeros it starts with.
    void cleanup()
    {
        fake.reset();
        Capabilities::setStageSize({});
    }

    // --- screen metrics -----------------------------------------------------------------------------------

    void scaleIsTheDensityOverTheReferenceDensity_data()
    {
        // The reference density is 196, so 490 gives 490 / 196 = 2.5. The result isn't held at 1
        // from below: 147 gives 0.75.
        QTest::addColumn<double>("dpi");
        QTest::addColumn<double>("scale");
        QTest::newRow("twice the reference") << 392.0 << 2.0;
        QTest::newRow("the reference") << 196.0 << 1.0;
        QTest::newRow("between") << 490.0 << 2.5;
        QTest::newRow("below") << 147.0 << 0.75;
    }
    void scaleIsTheDensityOverTheReferenceDensity()
    {
        QFETCH(double, dpi);
        QFETCH(double, scale);
        fake->device.m_dpi = dpi;
        QCOMPARE(AppState::getScale(), scale);
    }

    // On an iPad s follows its points (two pixels each), so texts and controls are never smaller in points
    // than on a phone; phones and Android tablets keep the density rule.
    void tabletsNeverGetSmallerUnitsThanPhones_data()
    {
        QTest::addColumn<QString>("manufacturer");
        QTest::addColumn<QSize>("resolution");
        QTest::addColumn<double>("dpi");
        QTest::addColumn<double>("scale");
        // The density rule alone would give 264 / 196, about 1.35; counting 160 points per inch at
        // two pixels each gives 320 / 196, about 1.63. The landscape row has the same density with
        // the sides swapped and must give the same scale.
        QTest::newRow("iPad") << "iOS Apple" << QSize(1536, 2048) << 264.0 << 2 * 160 / 196.0;
        QTest::newRow("iPad, landscape") << "iOS Apple" << QSize(2048, 1536) << 264.0 << 2 * 160 / 196.0;
        QTest::newRow("iPhone") << "iOS Apple" << QSize(1170, 2532) << 460.0 << 460 / 196.0;
        QTest::newRow("iPhone SE") << "iOS Apple" << QSize(640, 1136) << 326.0 << 326 / 196.0;
        // The expected number equals that of the iPad rows, but here it comes straight from the
        // density of 320.
        QTest::newRow("Android tablet") << "Android Linux" << QSize(1600, 2560) << 320.0 << 320 / 196.0;
    }
    void tabletsNeverGetSmallerUnitsThanPhones()
    {
        QFETCH(QString, manufacturer);
        QFETCH(QSize, resolution);
        QFETCH(double, dpi);
        QFETCH(double, scale);
        // Has to come before getScale(), which keeps the first value it computes.
        fake->useDevice(manufacturer, resolution, dpi);
        QCOMPARE(AppState::getScale(), scale);
    }

    void scaleIsComputedOnceAndKept()
    {
        fake->device.m_dpi = 392;
        QCOMPARE(AppState::getScale(), 2.0);
        // The changed density is ignored from here on, because the scale was already read at 392.
        fake->device.m_dpi = 196;
        QCOMPARE(AppState::getScale(), 2.0);
        // A reset state computes it afresh.
        AppState::reset();
        // After the reset the platform has to be installed again before the scale can be read. It
        // is the same fake, now at 196, so the result is 1.
        AppState::install(fake->platform());
        QCOMPARE(AppState::getScale(), 1.0);
    }

    // The bar taken off is 25 * dpi / 160 pixels, rounded to a whole number: at 480 dpi it is 75,
    // so 1920 becomes 1845. Manufacturers other than Android keep the full height.
    void stageHeightLeavesOutTheAndroidStatusBar_data()
    {
        QTest::addColumn<QString>("manufacturer");
        QTest::addColumn<int>("height");
        QTest::addColumn<double>("dpi");
        QTest::addColumn<int>("stageHeight");
        QTest::newRow("Android 480 dpi") << "Android Linux" << 1920 << 480.0 << 1845;
        QTest::newRow("Android 160 dpi") << "Android Linux" << 800 << 160.0 << 775;
        QTest::newRow("Android, half rounds up") << "Android Linux" << 800 << 240.0 << 762; // 37.5 -> 38
        QTest::newRow("Android, rounds up") << "Android Linux" << 2400 << 420.0 << 2334;    // 65.625 -> 66
        QTest::newRow("Android, rounds down") << "Android Linux" << 2048 << 264.0 << 2007;  // 41.25 -> 41
        QTest::newRow("iOS unchanged") << "iOS Apple" << 2532 << 460.0 << 2532;
        QTest::newRow("other unchanged") << "Linux" << 1920 << 480.0 << 1920;
        // The match is case-sensitive, so this device keeps its full height like any other
        // platform.
        QTest::newRow("lower-case android is not Android") << "android" << 1920 << 480.0 << 1920;
    }
    void stageHeightLeavesOutTheAndroidStatusBar()
    {
        QFETCH(QString, manufacturer);
        QFETCH(int, height);
        QFETCH(double, dpi);
        QFETCH(int, stageHeight);
        fake->device.m_manufacturer = manufacturer;
        fake->device.m_resolution = QSize(1080, height);
        fake->device.m_dpi = dpi;
        QCOMPARE(AppState::getStageHeight(), stageHeight);
    }

    void isIOSReadsTheManufacturer_data()
    {
        QTest::addColumn<QString>("manufacturer");
        QTest::addColumn<bool>("iOS");
        QTest::newRow("iPhone") << "iOS Apple" << true;
        QTest::newRow("Android") << "Android Linux" << false;
        QTest::newRow("desktop") << "Linux" << false;
        // Only the exact spelling iOS counts, just as with Android in the stage height.
        QTest::newRow("case matters") << "ios" << false;
    }
    void isIOSReadsTheManufacturer()
    {
        QFETCH(QString, manufacturer);
        QFETCH(bool, iOS);
        fake->device.m_manufacturer = manufacturer;
        QCOMPARE(AppState::isIOS(), iOS);
    }

    void capabilitiesReportTheStageAndTheDevice()
    {
        // Before a stage size is set both sides read 0, which callers may meet early in a run.
        QCOMPARE(Capabilities::screenResolutionX(), 0);
        QCOMPARE(Capabilities::screenResolutionY(), 0);

        Capabilities::setStageSize(QSize(1080, 1845));
        QCOMPARE(Capabilities::screenResolutionX(), 1080);
        QCOMPARE(Capabilities::screenResolutionY(), 1845);
        // A default QSize holds -1 by -1, yet the getters must report 0 and not the negative
        // sides.
        Capabilities::setStageSize({});
        QCOMPARE(Capabilities::screenResolutionX(), 0);
        QCOMPARE(Capabilities::screenResolutionY(), 0);

        // Manufacturer and density come from the installed device and don't depend on the stage
        // size, which is unset at this point.
        fake->device.m_manufacturer = QStringLiteral("iOS Apple");
        fake->device.m_dpi = 326;
        QCOMPARE(Capabilities::manufacturer(), QStringLiteral("iOS Apple"));
        QCOMPARE(Capabilities::screenDPI(), 326.0);
    }

    // --- text helpers -------------------------------------------------------------------------------------

    void addHttpToLink_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("result");
        QTest::newRow("no scheme") << "abc"
                                   << "http://abc";
        QTest::newRow("www") << "www.pekarna.cz/menu"
                             << "http://www.pekarna.cz/menu";
        QTest::newRow("http kept") << "http://abc"
                                   << "http://abc";
        QTest::newRow("https kept") << "https://abc"
                                    << "https://abc";
        QTest::newRow("upper-case scheme is no scheme") << "HTTP://abc"
                                                        << "http://HTTP://abc";
        QTest::newRow("scheme only inside") << "facebook.com/http://x"
                                            << "http://facebook.com/http://x";
        QTest::newRow("other scheme") << "ftp://abc"
                                      << "http://ftp://abc";
        // An empty link still gets the prefix, so a caller that wants no link at all has to test
        // for emptiness first.
        QTest::newRow("empty") << ""
                               << "http://";
    }
    void addHttpToLink()
    {
        QFETCH(QString, link);
        QFETCH(QString, result);
        QCOMPARE(TextHelper::addHttpToLink(link), result);
    }

    // Three ranges apply: whole metres below 1 km, two decimals from 1 km up to 10 km, and whole
    // kilometres from 10 km. Digits are cut and not rounded, so a distance never reads as longer
    // than it is.
    void getNiceDistance_data()
    {
        QTest::addColumn<double>("km");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << "0 m";
        QTest::newRow("metres") << 0.345 << "345 m";
        QTest::newRow("metres, two digits") << 0.05 << "50 m";
        QTest::newRow("metres, one digit") << 0.007 << "7 m";
        // Rounding 999.6 would give 1000 m, a text that belongs to the next range; cutting keeps
        // it at 999 m.
        QTest::newRow("metres cut, not rounded") << 0.9996 << "999 m";
        QTest::newRow("just below 1 km") << 0.999 << "999 m";
        QTest::newRow("below a metre") << 0.0000001 << "0 m";
        QTest::newRow("1 km") << 1.0 << "1.00 km";
        QTest::newRow("leading zero kept") << 1.05 << "1.05 km";
        QTest::newRow("cut, not rounded") << 2.345 << "2.34 km";
        QTest::newRow("whole") << 3.0 << "3.00 km";
        QTest::newRow("just below 10 km") << 9.999 << "9.99 km";
        QTest::newRow("10 km") << 10.0 << "10 km";
        QTest::newRow("above 10 km") << 12.7 << "12 km";
        QTest::newRow("far") << 1234.99 << "1234 km";
        // Decimal values whose binary form lies just below them: (d - k) * 1000 truncates one metre short.
        QTest::newRow("2.34") << 2.34 << "2.34 km";
        QTest::newRow("1.15") << 1.15 << "1.15 km";
        QTest::newRow("4.35") << 4.35 << "4.35 km";
        QTest::newRow("8.03") << 8.03 << "8.03 km";
        QTest::newRow("1.9") << 1.9 << "1.90 km";
        // Metres read the same digits.
        QTest::newRow("0.29") << 0.29 << "290 m";
        QTest::newRow("0.57") << 0.57 << "570 m";
        // Yet a value just below a step stays below it.
        QTest::newRow("1.9999999") << 1.9999999 << "1.99 km";
        // Also guards the change of format, since lifting this value would show it as 10 km
        // without decimals.
        QTest::newRow("9.9999999") << 9.9999999 << "9.99 km";
    }
    void getNiceDistance()
    {
        QFETCH(double, km);
        QFETCH(QString, text);
        QCOMPARE(TextHelper::getNiceDistance(km), text);
    }

    // Not-a-number needs a test of its own, as each ordered comparison with it is false and a
    // check for less than zero lets it through. Infinity passes that check too and has no digits
    // to print.
    void getNiceDistanceOfNoDistanceIsZero_data()
    {
        QTest::addColumn<double>("km");
        QTest::newRow("negative") << -2.5;
        QTest::newRow("not a number") << qQNaN();
        QTest::newRow("infinite") << qInf();
    }
    void getNiceDistanceOfNoDistanceIsZero()
    {
        QFETCH(double, km);
        QCOMPARE(TextHelper::getNiceDistance(km), QStringLiteral("0 m"));
    }

    void truncateDecimals_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        // Each of these lies just below its decimal value in binary: value * 100 truncates one short.
        QTest::newRow("0.29") << 0.29 << 2 << "0.29";
        QTest::newRow("1.15") << 1.15 << 2 << "1.15";
        QTest::newRow("4.35") << 4.35 << 2 << "4.35";
        // Rounding would give 2.68; the cut keeps 2.67, so the correction for values such as 0.29
        // must not turn into rounding.
        QTest::newRow("cut, not rounded") << 2.675 << 2 << "2.67";
        QTest::newRow("9.99") << 9.99 << 2 << "9.99";
        QTest::newRow("padded") << 0.5 << 2 << "0.50";
        QTest::newRow("whole, padded") << 3.0 << 2 << "3.00";
        QTest::newRow("just below a step") << 1.9999999 << 2 << "1.99";
        QTest::newRow("three places") << 0.9996 << 3 << "0.999";
        // With no decimals asked for, the decimal point is left out as well.
        QTest::newRow("none") << 12.7 << 0 << "12";
        // The cut goes towards zero: -0.257 becomes -0.25, where rounding down would give -0.26.
        QTest::newRow("negative") << -0.257 << 2 << "-0.25";
    }
    void truncateDecimals()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, text);
        QCOMPARE(TextHelper::truncateDecimals(value, decimals), text);
    }

    // Every hundredth up to 10 km reads back as the digits it was sent with.
    void truncateDecimalsKeepsEveryHundredth()
    {
        for (int i = 0; i < 1000; ++i) {
            // The hundredths are padded to two digits, so 205 gives 2.05 and not 2.5. The loop
            // runs from 0.00 to 9.99.
            const QString sent = QStringLiteral("%1.%2").arg(i / 100).arg(i % 100, 2, 10, QLatin1Char('0'));
            QCOMPARE(TextHelper::truncateDecimals(sent.toDouble(), 2), sent);
        }
    }

    // Each plus sign is replaced, adjacent ones too, and the rest of the text stays as it is. The
    // marker contains no plus itself, so converting a text twice changes nothing more.
    void unicodePlus_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result");
        QTest::newRow("phone") << "+420 123"
                               << "[!PLUS!]420 123";
        QTest::newRow("several") << "+1+2 ++"
                                 << "[!PLUS!]1[!PLUS!]2 [!PLUS!][!PLUS!]";
        QTest::newRow("none") << "603 123 456"
                              << "603 123 456";
        QTest::newRow("empty") << ""
                               << "";
        // A null QString compares equal to an empty one, so the comparison with the result column
        // can't tell them apart; the separate isNull() check is what this row is for.
        QTest::newRow("null") << QString() << "";
    }
    void unicodePlus()
    {
        QFETCH(QString, text);
        QFETCH(QString, result);
        const QString plus = data::Utils::unicodePlus(text);
        QCOMPARE(plus, result);
        // A text, never a null string, so it can always be sent as a value.
        QVERIFY(!plus.isNull());
    }

    // --- list copy ----------------------------------------------------------------------------------------

    void vectorToArrayKeepsElementsInOrder()
    {
        // The numbers are deliberately out of order, so a copy that sorted them would be noticed.
        const QVariantList numbers = utils::Utils::vectorToArray(QList<int>{3, 1, 2});
        QCOMPARE(numbers, QVariantList({3, 1, 2}));

        // Objects have to survive being wrapped in a QVariant, so each one is taken out again as a
        // QJsonObject and compared with its source.
        const QList<QJsonObject> records{{{"id", 7}}, {{"id", 4}}};
        const QVariantList rows = utils::Utils::vectorToArray(records);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].value<QJsonObject>(), records[0]);
        QCOMPARE(rows[1].value<QJsonObject>(), records[1]);

        // An empty list gives an empty result, so callers can pass it without checking first.
        QVERIFY(utils::Utils::vectorToArray(QStringList()).isEmpty());
    }
};

// No GUI application is created, which is enough here because the screen values come from the fake
// device and not from a real screen.
QTEST_GUILESS_MAIN(SmallHelpersTest)
#include "SmallHelpers_test.moc"
