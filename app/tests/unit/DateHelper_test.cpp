/*
 * Checks how date texts are read into a QDateTime in the device's time zone and how dates are
 * written out in Czech. A test with a "_data" method of the same name runs once for each row that
 * method adds. Each test starts with a new FakePlatform, whose virtual clock supplies "now". The
 * time zone is state of the whole process: DateHelper keeps the zone it has read until
 * refreshTimeZone or AppState::activated makes it read TZ again, so cleanup puts the variable back
 * and refreshes.
 */
#include "data/AppState.h"
#include "data/types/DateHelper.h"
#include "fakes/FakePlatform.h"

#include <QTest>
#include <QTimeZone>
#include <memory>

// The service's date texts read by position, and the Czech date texts, on the virtual clock.
class DateHelperTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakePlatform> fake;

    // Taken when the test object is constructed, before a test can change TZ. It is empty when the
    // variable was not set.
    const QByteArray m_zoneBefore = qgetenv("TZ");

    // The device's time zone, as the system reports it to every program.
    static void setDeviceZone(const QByteArray& zone)
    {
        // An empty zone removes the variable instead of setting it to an empty text, so a machine
        // that started without TZ ends without it.
        if (zone.isEmpty())
            qunsetenv("TZ");
        else
            qputenv("TZ", zone);
    }

private slots:
    void init() { fake = std::make_unique<FakePlatform>(); }
    void cleanup()
    {
        // TZ has to be restored before the refresh, because the refresh is what reads it. In the
        // other order DateHelper would carry this test's zone into the next one.
        setDeviceZone(m_zoneBefore);
        DateHelper::refreshTimeZone();
    }

    void datesAreReadInTheDeviceTimeZone_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("utc");

        // Prague is one hour ahead of UTC in winter, so 09:05:07 there is 08:05:07 UTC. The summer
        // row is two hours ahead and gives 07:05:07.
        QTest::newRow("Prague, winter") << QByteArray("Europe/Prague") << "2015-03-05 09:05:07"
                                        << QDateTime(QDate(2015, 3, 5), QTime(8, 5, 7), Qt::UTC);
        QTest::newRow("Prague, summer") << QByteArray("Europe/Prague") << "2015-07-05 09:05:07"
                                        << QDateTime(QDate(2015, 7, 5), QTime(7, 5, 7), Qt::UTC);
        // New York is five hours behind UTC on this date, so 21:30 on the 5th is 02:30 UTC on the
        // 6th. The date has to move along with the hour.
        QTest::newRow("New York, the day before in UTC")
            << QByteArray("America/New_York") << "2015-03-05 21:30:00"
            << QDateTime(QDate(2015, 3, 6), QTime(2, 30), Qt::UTC);
    }

    void datesAreReadInTheDeviceTimeZone()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, text);
        QFETCH(QDateTime, utc);
        setDeviceZone(zone);
        DateHelper::refreshTimeZone();
        QCOMPARE(DateHelper::dateFromMySQL(text).toUTC(), utc);
    }

    void theZoneIsReadAgainWhenTheAppComesBack()
    {
        setDeviceZone("Europe/Prague");
        DateHelper::refreshTimeZone();
        // The user travels while the app is in the background.
        setDeviceZone("America/New_York");
        // TZ already names New York, but nothing has refreshed the zone, so the text is still read
        // as Prague time: 09:05:07 less one hour.
        QCOMPARE(DateHelper::dateFromMySQL("2015-03-05 09:05:07").toUTC(),
                 QDateTime(QDate(2015, 3, 5), QTime(8, 5, 7), Qt::UTC));
        // Coming to the foreground reads the zone again. The same text now means New York time,
        // 09:05:07 plus five hours, which is 14:05:07 UTC.
        AppState::activated();
        QCOMPARE(DateHelper::dateFromMySQL("2015-03-05 09:05:07").toUTC(),
                 QDateTime(QDate(2015, 3, 5), QTime(14, 5, 7), Qt::UTC));
    }

    void dateFromMySQL_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected");

        QTest::newRow("date and time")
            << "2015-03-05 09:05:07" << QDateTime(QDate(2015, 3, 5), QTime(9, 5, 7));
        QTest::newRow("last second of a year")
            << "2015-12-31 23:59:59" << QDateTime(QDate(2015, 12, 31), QTime(23, 59, 59));
        QTest::newRow("date only is midnight") << "2015-03-05" << QDateTime(QDate(2015, 3, 5), QTime(0, 0));
        QTest::newRow("missing seconds count as 0")
            << "2015-03-05 09:05" << QDateTime(QDate(2015, 3, 5), QTime(9, 5));
        // The digits stand at the same offsets as in the usual form, with the year at 0, the month
        // at 5, the day at 8 and the hour at 11, so other separators change nothing.
        QTest::newRow("read by position, not by separator")
            << "2015/03/05T09.05.07" << QDateTime(QDate(2015, 3, 5), QTime(9, 5, 7));
        QTest::newRow("characters after the seconds are ignored")
            << "2015-03-05 09:05:07.123456" << QDateTime(QDate(2015, 3, 5), QTime(9, 5, 7));
        QTest::newRow("zero date is no date") << "0000-00-00 00:00:00" << QDateTime();
        // February 2015 has 28 days. A day or hour out of range gives an invalid date and does not
        // roll over into the next month or day.
        QTest::newRow("no such day") << "2015-02-30 10:00:00" << QDateTime();
        QTest::newRow("no such hour") << "2015-03-05 25:00:00" << QDateTime();
        QTest::newRow("empty text") << "" << QDateTime();
        QTest::newRow("not a date") << "tomorrow" << QDateTime();
    }

    void dateFromMySQL()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        // The flag matters only for a null text, so these rows must give the same result with both
        // values.
        for (bool canReturnNull : {false, true}) {
            const QDateTime date = DateHelper::dateFromMySQL(text, canReturnNull);
            QCOMPARE(date, expected);
            QCOMPARE(date.isValid(), expected.isValid());
            // An invalid date has no meaningful zone, so the zone is compared only for rows that
            // expect a date.
            if (expected.isValid())
                QCOMPARE(date.timeZone(), QTimeZone::systemTimeZone());
        }
    }

    void nullTextIsNowUnlessNullIsAllowed()
    {
        // The virtual clock starts at 12:00:00 on 15 June 2026. Moving it by 61 000 ms, one minute
        // and one second, gives 12:01:01.
        fake->scheduler.advance(61 * 1000);
        QCOMPARE(DateHelper::dateFromMySQL(QString()), QDateTime(QDate(2026, 6, 15), QTime(12, 1, 1)));
        QVERIFY(DateHelper::dateFromMySQL(QString(), true).isNull());
    }

    void czechDateFromDate_data()
    {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<bool>("time");
        QTest::addColumn<bool>("seconds");
        QTest::addColumn<QString>("expected");

        const QDateTime morning(QDate(2015, 3, 5), QTime(9, 5, 7));
        // Numbers are written without leading zeros, in the time as well: 09:05 becomes "9:5".
        QTest::newRow("with time") << morning << true << false << "5. 3. 2015 - 9:5";
        QTest::newRow("with seconds") << morning << true << true << "5. 3. 2015 - 9:5:7";
        QTest::newRow("date only") << morning << false << false << "5. 3. 2015";
        // Asking for seconds without the time adds nothing, since seconds are written only behind
        // hours and minutes.
        QTest::newRow("seconds need the time") << morning << false << true << "5. 3. 2015";
        QTest::newRow("two-digit numbers")
            << QDateTime(QDate(2015, 12, 31), QTime(23, 59, 58)) << true << true << "31. 12. 2015 - 23:59:58";
        QTest::newRow("midnight") << QDateTime(QDate(2020, 1, 1), QTime(0, 0)) << true << true
                                  << "1. 1. 2020 - 0:0:0";
        QTest::newRow("no date") << QDateTime() << true << true << "";
    }

    void czechDateFromDate()
    {
        QFETCH(QDateTime, date);
        QFETCH(bool, time);
        QFETCH(bool, seconds);
        QFETCH(QString, expected);
        QCOMPARE(DateHelper::czechDateFromDate(date, time, seconds), expected);
    }

    void czechDateFromMySQL_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("time");
        QTest::addColumn<QString>("expected");
        QTest::newRow("with time") << "2015-03-05 09:05:07" << true << "5. 3. 2015 - 9:5";
        QTest::newRow("date only") << "2015-03-05 09:05:07" << false << "5. 3. 2015";
        // The clock is not moved in this test, so "now" is the start of the virtual clock, 12:00,
        // written as "12:0".
        QTest::newRow("null text is now") << QString() << true << "15. 6. 2026 - 12:0";
        QTest::newRow("not a date") << "0000-00-00 00:00:00" << true << "";
    }

    void czechDateFromMySQL()
    {
        QFETCH(QString, text);
        QFETCH(bool, time);
        QFETCH(QString, expected);
        QCOMPARE(DateHelper::czechDateFromMySQL(text, time), expected);
    }
};

// Runs the tests on a QCoreApplication, without a GUI. The moc output is included below because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(DateHelperTest)
#include "DateHelper_test.moc"
