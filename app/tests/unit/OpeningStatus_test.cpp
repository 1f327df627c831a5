/*
 * Checks the text that OpeningStatus::line gives for a week of hours and a moment, in Czech and in
 * English. Each row of line_data holds seven day texts, a date with time and the two expected
 * lines; line() turns the day texts into OpeningHours through week(), sets one language after the
 * other and compares. The chosen language is global state, so init() makes a new platform for each
 * row and cleanup() puts the language back. The moments are fixed dates, so the result does not
 * hang on the day the test runs.
 */
#include "data/languages/L.h"
#include "data/types/OpeningHours.h"
#include "data/types/OpeningStatus.h"
#include "fakes/FakePlatform.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <memory>

// The open-now line under a company's hours, over a table of weeks and moments.
class OpeningStatusTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakePlatform> fake; // the language choice is stored

    // "from-until" per day, Monday first; "-" for a day without texts, "x" for a closed day (from = until).
    static OpeningHours week(const QStringList& days)
    {
        QJsonArray list;
        for (const QString& day : days) {
            // Other texts are cut at the first hyphen: "8:00-19:00" gives from 8:00 and until
            // 19:00, while "dle sezóny-" gives the words as from and an empty until.
            if (day == "-")
                list.append(QJsonObject{{"from", ""}, {"until", ""}});
            else if (day == "x")
                list.append(QJsonObject{{"from", "0:00"}, {"until", "0:00"}});
            else
                list.append(QJsonObject{{"from", day.section('-', 0, 0)}, {"until", day.section('-', 1)}});
        }
        OpeningHours hours;
        // An entry carries no day name: its place in the array alone tells the day, so the order
        // must stay Monday first.
        hours.setAll(list);
        return hours;
    }

    // 2026-12-21 is a Monday.
    static QDateTime on(int dayFromMonday, const QString& time)
    {
        // "H:mm" takes hours without a leading zero, such as "7:59". Day 5 is 26 December, a
        // Saturday.
        return QDateTime(QDate(2026, 12, 21).addDays(dayFromMonday), QTime::fromString(time, "H:mm"));
    }

private slots:
    void init() { fake = std::make_unique<FakePlatform>(); }
    void cleanup()
    {
        // The language goes back while the fake still exists; the other order would leave L
        // without its platform during the reset.
        L::reset();
        fake.reset();
    }

    void line_data()
    {
        QTest::addColumn<QStringList>("days");
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QString>("czech");
        QTest::addColumn<QString>("english");

        const QStringList office{"8:00-19:00", "8:00-19:00", "8:00-19:00", "8:00-19:00", "8:00-19:00", "x", "x"};
        QTest::newRow("open, closes today") << office << on(0, "10:15") << "Otevřeno · zavírá v 19:00"
                                            << "Open · closes at 19:00";
        QTest::newRow("before opening") << office << on(2, "7:59") << "Zavřeno · otevře v 8:00"
                                        << "Closed · opens at 8:00";
        // The closing minute already counts as closed, and the opening minute in the next row as
        // open: the span is 8:00 up to, but not including, 19:00.
        QTest::newRow("at the closing minute") << office << on(2, "19:00") << "Zavřeno · otevře zítra v 8:00"
                                               << "Closed · opens tomorrow at 8:00";
        QTest::newRow("at the opening minute") << office << on(2, "8:00") << "Otevřeno · zavírá v 19:00"
                                               << "Open · closes at 19:00";
        // Saturday to Monday is two days, so the weekday is named; "tomorrow" is for the very next
        // day.
        QTest::newRow("weekend, opens Monday") << office << on(5, "12:00") << "Zavřeno · otevře v pondělí v 8:00"
                                               << "Closed · opens Monday at 8:00";
        QTest::newRow("Friday night, opens Monday")
            << office << on(4, "20:00") << "Zavřeno · otevře v pondělí v 8:00" << "Closed · opens Monday at 8:00";

        // An until earlier than from means the following day: Tuesday's 18:00-2:00 ends on
        // Wednesday at 2:00.
        const QStringList bar{"x", "18:00-2:00", "18:00-2:00", "18:00-2:00", "18:00-4:00", "18:00-4:00", "x"};
        QTest::newRow("across midnight, before it") << bar << on(1, "23:30") << "Otevřeno · zavírá v 2:00"
                                                    << "Open · closes at 2:00";
        QTest::newRow("across midnight, after it") << bar << on(2, "1:30") << "Otevřeno · zavírá v 2:00"
                                                   << "Open · closes at 2:00";
        // Sunday itself is closed; the answer comes from Saturday's 18:00-4:00, so the day before
        // has to be looked at too.
        QTest::newRow("Saturday night into Sunday") << bar << on(6, "3:00") << "Otevřeno · zavírá v 4:00"
                                                    << "Open · closes at 4:00";
        QTest::newRow("Sunday, opens Tuesday") << bar << on(6, "12:00") << "Zavřeno · otevře v úterý v 18:00"
                                               << "Closed · opens Tuesday at 18:00";

        // Monday's predecessor is the last entry: at 0:30 Sunday's 20:00-1:00 still runs, though
        // Monday opens only at 9:00.
        const QStringList lateSunday{"9:00-17:00", "-", "-", "-", "-", "-", "20:00-1:00"};
        QTest::newRow("Sunday night runs into Monday") << lateSunday << on(0, "0:30") << "Otevřeno · zavírá v 1:00"
                                                       << "Open · closes at 1:00";

        const QStringList roundTheClock{"0:00-24:00", "0:00-24:00", "0:00-24:00", "0:00-24:00",
                                        "0:00-24:00", "0:00-24:00", "0:00-24:00"};
        // Each day's 24:00 meets the next day's 0:00, so there is no closing time to name.
        QTest::newRow("non-stop") << roundTheClock << on(3, "3:00") << "Otevřeno" << "Open";
        const QStringList untilMidnight{"10:00-24:00", "10:00-24:00", "-", "-", "-", "-", "-"};
        QTest::newRow("closes at midnight") << untilMidnight << on(0, "23:00") << "Otevřeno · zavírá v 24:00"
                                            << "Open · closes at 24:00";
        // A dot may part hours and minutes, and a bare hour means the full hour: "12" is shown as
        // 12:00.
        QTest::newRow("other spellings") << QStringList{"8.30-12", "-", "-", "-", "-", "-", "-"} << on(0, "9:00")
                                         << "Otevřeno · zavírá v 12:00" << "Open · closes at 12:00";

        // Hours that do not tell give no line rather than a wrong one.
        QTest::newRow("free text") << QStringList{"po domluvě-", "-", "-", "-", "-", "-", "-"} << on(0, "9:00")
                                   << "" << "";
        // Monday's own hours are readable here, yet one unreadable day withholds the line for the
        // whole week.
        QTest::newRow("free text on another day")
            << QStringList{"8:00-16:00", "dle sezóny-", "-", "-", "-", "-", "-"} << on(0, "9:00") << "" << "";
        QTest::newRow("no hours at all") << QStringList{"-", "-", "-", "-", "-", "-", "-"} << on(0, "9:00") << ""
                                         << "";
        QTest::newRow("a minute past the hour's end") << QStringList{"8:00-24:30", "-", "-", "-", "-", "-", "-"}
                                                      << on(0, "9:00") << "" << "";
        // Closed days are known hours, unlike the empty ones above, so the state is told, without
        // an opening since none follows.
        QTest::newRow("closed every day") << QStringList{"x", "x", "x", "x", "x", "x", "x"} << on(0, "9:00")
                                          << "Zavřeno" << "Closed";
    }
    void line()
    {
        QFETCH(QStringList, days);
        QFETCH(QDateTime, when);
        QFETCH(QString, czech);
        QFETCH(QString, english);
        const OpeningHours hours = week(days);
        L::setCzech();
        QCOMPARE(OpeningStatus::line(hours, when), czech);
        // The same hours object serves both languages, so the text must be made at the call and
        // not when the hours are set.
        L::setEnglish();
        QCOMPARE(OpeningStatus::line(hours, when), english);
    }
};

QTEST_GUILESS_MAIN(OpeningStatusTest)
#include "OpeningStatus_test.moc"
