/*
 * Checks how JSON objects from the service turn into Company, CompanyNews, OpeningHours and User
 * values, and how a Company behaves when it is updated later. Most tests come in pairs: a slot
 * ending in _data fills a table, and the slot of the same name runs once for each row and fetches
 * its columns. Small helpers build the JSON, with an undefined value standing for a key that is
 * left out. The records are not handed a platform, yet their requests and their clock show up in
 * the fake one, so the tests read its request log and move its scheduler. That platform and the
 * current language are shared state, renewed before each run.
 */
#include "data/AppState.h"
#include "data/languages/L.h"
#include "data/types/Company.h"
#include "data/types/CompanyNews.h"
#include "data/types/OpeningHours.h"
#include "fakes/FakePlatform.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <memory>

namespace {

// Undefined is kept apart from Null on purpose: a key that is missing and a key holding null give
// different results for some fields, so the tables need a way to name both.
const QJsonValue absent(QJsonValue::Undefined);

// A company object with id 42 and `key` set to `value`, leaving the key out when the value is absent.
QJsonObject companyWith(const QString& key, const QJsonValue& value, QJsonObject o = {{"id", 42}})
{
    // An absent value does not remove a key that `o` already has. The default object holds id 42,
    // so a test about a missing id has to pass its own object without one.
    if (!value.isUndefined())
        o.insert(key, value);
    return o;
}

// A company placed in Prague, so that only the cases about positions send anything.
QJsonObject placed(QJsonObject o)
{
    // Both coordinates have to be set and nonzero. One that is missing, null or 0 makes a Company
    // built from the object send a localize request, which would disturb the tests that expect an
    // empty log.
    o.insert("gps_lat", 50.087);
    o.insert("gps_lon", 14.42);
    return o;
}

// A list row to compare: a missing rating (NaN) equals another missing rating.
QVariantMap comparableRow(QVariantMap row)
{
    // NaN is not equal to itself, so two rows without a rating would never compare equal. Swapping
    // the NaN for a fixed text on both sides lets the whole maps be compared in one step.
    if (std::isnan(row.value("hodnoceni").toDouble()))
        row.insert("hodnoceni", "no rating");
    return row;
}

// Writes a date in the text form the records parse. Milliseconds are dropped, so the date read
// back can be up to a second earlier than the one given.
QString mysql(const QDateTime& date)
{
    return date.toString("yyyy-MM-dd HH:mm:ss");
}

// A week of [from, until] pairs, Monday first; an absent value leaves its key out.
QJsonArray week(const QList<QPair<QJsonValue, QJsonValue>>& days)
{
    // The list may be shorter or longer than seven days. A pair of two absent values still appends
    // an empty object, so the days after it keep their position.
    QJsonArray list;
    for (const auto& [from, until] : days) {
        QJsonObject day;
        if (!from.isUndefined())
            day.insert("from", from);
        if (!until.isUndefined())
            day.insert("until", until);
        list.append(day);
    }
    return list;
}

} // namespace

// Company, CompanyNews, OpeningHours and the user as built from the service's JSON.
class RecordsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakePlatform> fake;

private slots:
    // Qt Test calls this before each test function and again before each data row, so no request,
    // clock position or language carries over from one row to the next. A _data slot runs ahead of
    // the init calls for its rows, so it must not rely on `fake` or on the language set here.
    void init()
    {
        fake = std::make_unique<FakePlatform>();
        // The language is static state that outlives a test, and some tests switch to Czech.
        // Without the reset, the later ones that expect "Closed" or "Mo: " would depend on the
        // order of running.
        L::reset();
        L::setEnglish();
    }

    // --- conversions --------------------------------------------------------------------------------------

    void fieldFromJson_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("field");
        // The type held in `expected` also steers the check: a NaN double is tested with isnan,
        // and a QString is compared for being null as well as for its text.
        QTest::addColumn<QVariant>("expected");

        // A valid QVariant around a null QString. It differs from an invalid QVariant, which is
        // what property() returns for a name that does not exist.
        const QVariant nullText = QVariant(QString());
        const QVariant nan = QVariant(qQNaN());

        QTest::newRow("id as text") << "id" << QJsonValue("42") << "id" << QVariant(42);
        QTest::newRow("id as number") << "id" << QJsonValue(42) << "id" << QVariant(42);
        QTest::newRow("text as text")
            << "nazev" << QJsonValue("Pekárna U Mlýna") << "name" << QVariant(QString("Pekárna U Mlýna"));
        QTest::newRow("empty text stays empty")
            << "nazev" << QJsonValue("") << "name" << QVariant(QString(""));
        // A missing key and a null both give a null string, while the row above keeps "" as an
        // empty string that is not null.
        QTest::newRow("text absent") << "nazev" << absent << "name" << nullText;
        QTest::newRow("text null") << "info" << QJsonValue(QJsonValue::Null) << "info" << nullText;
        QTest::newRow("number as text")
            << "ico" << QJsonValue(12345678) << "ico" << QVariant(QString("12345678"));
        // A round number is where an exponent form would be tempting: 420000000 could come out as
        // 4.2e+08. The field must hold the plain digits.
        QTest::newRow("round number keeps its digits")
            << "telefon" << QJsonValue(420000000) << "phone" << QVariant(QString("420000000"));
        QTest::newRow("fraction as text") << "psc" << QJsonValue(1.5) << "psc" << QVariant(QString("1.5"));
        QTest::newRow("email") << "email" << QJsonValue("info@pekarna.cz") << "email"
                               << QVariant(QString("info@pekarna.cz"));
        // The property often has another name than the JSON key, here "url" for "www". The text is
        // taken over as it is: no scheme is put before "pekarna.cz", and further down the @ of
        // "@pekarna" stays.
        QTest::newRow("www") << "www" << QJsonValue("pekarna.cz") << "url" << QVariant(QString("pekarna.cz"));
        QTest::newRow("nabidkaText") << "nabidkaText" << QJsonValue("Sleva") << "offerText"
                                     << QVariant(QString("Sleva"));
        QTest::newRow("nabidkaUrl") << "nabidkaUrl" << QJsonValue("http://x/o.jpg") << "offerUrl"
                                    << QVariant(QString("http://x/o.jpg"));
        QTest::newRow("url_img") << "url_img" << QJsonValue("http://x/l.jpg") << "logoUrl"
                                 << QVariant(QString("http://x/l.jpg"));
        QTest::newRow("ulice") << "ulice" << QJsonValue("Hlavní 1") << "street"
                               << QVariant(QString("Hlavní 1"));
        QTest::newRow("mesto") << "mesto" << QJsonValue("Brno") << "city" << QVariant(QString("Brno"));
        QTest::newRow("twitter") << "twitter" << QJsonValue("@pekarna") << "twitter"
                                 << QVariant(QString("@pekarna"));
        QTest::newRow("facebook") << "facebook" << QJsonValue("fb.com/p") << "facebook"
                                  << QVariant(QString("fb.com/p"));
        QTest::newRow("insta") << "insta" << QJsonValue("pekarna") << "instagram"
                               << QVariant(QString("pekarna"));

        QTest::newRow("real as number") << "distance" << QJsonValue(1.25) << "distance" << QVariant(1.25);
        QTest::newRow("real as text") << "hodnoceni" << QJsonValue("3.5") << "score" << QVariant(3.5);
        QTest::newRow("real absent") << "distance" << absent << "distance" << nan;
        // For a real number, null is not the same as unknown: it gives 0.0, whereas the missing
        // key above and the unreadable text below give NaN.
        QTest::newRow("real null") << "hodnoceni" << QJsonValue(QJsonValue::Null) << "score" << QVariant(0.0);
        QTest::newRow("real not a number") << "hodnoceni" << QJsonValue("abc") << "score" << nan;
        // Numeric texts in every form the service has been seen to send, and a few it might.
        QTest::newRow("negative real as text")
            << "distance" << QJsonValue("-3.7") << "distance" << QVariant(-3.7);
        QTest::newRow("leading zeros") << "distance" << QJsonValue("0.013") << "distance" << QVariant(0.013);
        QTest::newRow("whole number as text")
            << "distance" << QJsonValue("007") << "distance" << QVariant(7.0);
        QTest::newRow("blanks around") << "distance" << QJsonValue(" 2.5 ") << "distance" << QVariant(2.5);
        // These 23 digits do not fit a 64-bit integer, so the text has to be read as a double,
        // which keeps about 17 significant digits.
        QTest::newRow("many digits") << "distance" << QJsonValue("12345678901234567890123") << "distance"
                                     << QVariant(1.2345678901234568e+22);
        QTest::newRow("plus sign") << "distance" << QJsonValue("+1.5") << "distance" << QVariant(1.5);
        QTest::newRow("exponent") << "distance" << QJsonValue("1e3") << "distance" << QVariant(1000.0);
        QTest::newRow("point last") << "distance" << QJsonValue("1.") << "distance" << QVariant(1.0);
        QTest::newRow("point first") << "distance" << QJsonValue(".5") << "distance" << QVariant(0.5);
        // The whole text must be a number. A parser that stops at the first odd character would
        // read 1 from "1,5" here, but the expected result is NaN.
        QTest::newRow("decimal comma") << "distance" << QJsonValue("1,5") << "distance" << nan;
        QTest::newRow("two minus signs") << "distance" << QJsonValue("--1") << "distance" << nan;
        // C's strtod would read this as 16, so the conversion has to accept decimal notation only.
        QTest::newRow("hexadecimal") << "distance" << QJsonValue("0x10") << "distance" << nan;

        QTest::newRow("stav visible") << "stav" << QJsonValue("visible") << "show" << QVariant(true);
        QTest::newRow("stav hidden") << "stav" << QJsonValue("hidden") << "show" << QVariant(false);
        // Only "visible" is expected to show a company; with the key missing it stays hidden.
        QTest::newRow("stav absent") << "stav" << absent << "show" << QVariant(false);
        // The flag arrives as a number or as a text, and 1 has to mean true in both forms, just as
        // 0 means false.
        QTest::newRow("prace number 1") << "prace" << QJsonValue(1) << "jobs" << QVariant(true);
        QTest::newRow("prace text 1") << "prace" << QJsonValue("1") << "jobs" << QVariant(true);
        QTest::newRow("prace text 0") << "prace" << QJsonValue("0") << "jobs" << QVariant(false);
        QTest::newRow("prace number 0") << "prace" << QJsonValue(0) << "jobs" << QVariant(false);
        QTest::newRow("prace absent") << "prace" << absent << "jobs" << QVariant(false);
    }

    // Reads each field by its property name, so one function covers them all. A new field needs
    // only a row in the table, with the JSON key, the value, the property name and the expected
    // value.
    void fieldFromJson()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QFETCH(QString, field);
        QFETCH(QVariant, expected);

        const Company company(placed(companyWith(key, value)));
        const QVariant actual = company.property(field.toLatin1());
        // A misspelt property name gives an invalid QVariant, which would convert to 0 or to a
        // null string and could pass for an expected value further down. Stopping here prevents
        // that.
        QVERIFY2(actual.isValid(), "no such property");
        // QVERIFY with isnan replaces the comparison, since a QVariant holding NaN does not equal
        // another one. The early return skips the QCOMPARE that would fail.
        if (expected.typeId() == QMetaType::Double && std::isnan(expected.toDouble())) {
            QVERIFY(std::isnan(actual.toDouble()));
            return;
        }
        QCOMPARE(actual, expected);
        // QString treats a null and an empty string as equal, so the comparison above cannot tell
        // them apart. This one does.
        if (expected.typeId() == QMetaType::QString)
            QCOMPARE(actual.toString().isNull(), expected.toString().isNull());
    }

    void categoryAndPositionFromTheirKeys()
    {
        // The category is put together from two keys and the position from two more. The latitude
        // comes as text and the longitude as a number to show that each is converted on its own.
        const Company company(QJsonObject{{"id", 1},
                                          {"kategorie", "Pekařství"},
                                          {"id_kategorie", "7"},
                                          {"gps_lat", "49.19"},
                                          {"gps_lon", 16.61}});
        QCOMPARE(company.category().name(), QString("Pekařství"));
        QCOMPARE(company.category().id(), 7);
        // Latitude is x and longitude is y.
        QCOMPARE(company.gps(), QPointF(49.19, 16.61));
    }

    void dateFieldsFromJson_data()
    {
        QTest::addColumn<QJsonValue>("second");
        QTest::addColumn<QDateTime>("expected");

        const QDateTime first(QDate(2030, 1, 2), QTime(3, 4, 5));
        // Dates differ from texts here: when the key is missing or null in the new object, the
        // earlier date survives, whereas a text field goes back to null.
        QTest::newRow("absent keeps the date") << absent << first;
        QTest::newRow("null keeps the date") << QJsonValue(QJsonValue::Null) << first;
        QTest::newRow("a new date replaces it")
            << QJsonValue("2031-05-06") << QDateTime(QDate(2031, 5, 6), QTime(0, 0));
        // The zero date has month 0 and day 0, so it is no real date. It counts as a value that
        // was sent, and therefore clears the old date, unlike a missing key.
        QTest::newRow("a zero date clears it") << QJsonValue("0000-00-00 00:00:00") << QDateTime();
    }

    void dateFieldsFromJson()
    {
        QFETCH(QJsonValue, second);
        QFETCH(QDateTime, expected);

        // Both dates start from the same text, so one `expected` value serves for both after the
        // second object is applied.
        Company company(placed(QJsonObject{
            {"id", 42}, {"premiumEndDate", "2030-01-02 03:04:05"}, {"offerDate", "2030-01-02 03:04:05"}}));
        QCOMPARE(company.premiumEndDate(), QDateTime(QDate(2030, 1, 2), QTime(3, 4, 5)));

        // The second object starts with only the id and the position. For an absent value
        // companyWith adds nothing, so the date keys are really missing from it.
        QJsonObject again = placed({{"id", 42}});
        again = companyWith("premiumEndDate", second, again);
        again = companyWith("offerDate", second, again);
        company.setDetail(again);
        QCOMPARE(company.premiumEndDate(), expected);
        QCOMPARE(company.offerDate(), expected);
        // An invalid date that is not null could compare equal to a null one, so being null is
        // checked separately.
        QCOMPARE(company.premiumEndDate().isNull(), expected.isNull());
    }

    // The signal count is followed through four calls: the same premium date leaves it at 0, a new
    // one makes it 1, a null offer date leaves it at 1, and a real offer date makes it 2.
    void settingADateTellsOnlyOfAChange()
    {
        Company company(placed({{"id", 42}, {"premiumEndDate", "2030-01-02 03:04:05"}}));
        QSignalSpy changed(&company, &Company::changed);
        // The date the text stands for.
        company.setPremiumEndDate(QDateTime(QDate(2030, 1, 2), QTime(3, 4, 5)));
        QCOMPARE(changed.size(), 0);
        company.setPremiumEndDate(QDateTime(QDate(2031, 1, 1), QTime(0, 0)));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(company.premiumEndDate(), QDateTime(QDate(2031, 1, 1), QTime(0, 0)));
        // The object had no "offerDate" key, so the field is already null and setting a null date
        // changes nothing.
        company.setOfferDate(QDateTime());
        QCOMPARE(changed.size(), 1);
        company.setOfferDate(QDateTime(QDate(2030, 5, 1), QTime(8, 0)));
        QCOMPARE(changed.size(), 2);
        QCOMPARE(company.offerDate(), QDateTime(QDate(2030, 5, 1), QTime(8, 0)));
    }

    // A record made without an object sends no request, although it has no position either. The
    // position check belongs to taking over JSON, not to constructing a record.
    void newRecordHasNoValues()
    {
        const Company company;
        QCOMPARE(company.id(), 0);
        QVERIFY(company.name().isNull());
        QVERIFY(company.premiumEndDate().isNull());
        QVERIFY(std::isnan(company.distance()));
        QVERIFY(fake->http.requests().isEmpty());
    }

    // --- setDetail and update -----------------------------------------------------------------------------

    void setDetailWithoutIdDoesNothing_data()
    {
        QTest::addColumn<QJsonValue>("id");
        QTest::newRow("absent") << absent;
        QTest::newRow("null") << QJsonValue(QJsonValue::Null);
    }

    void setDetailWithoutIdDoesNothing()
    {
        QFETCH(QJsonValue, id);
        Company company(placed({{"id", 7}, {"nazev", "Stará"}}));
        QSignalSpy changed(&company, &Company::changed);

        // Latitude 0 would send a localize request if the object were accepted. The empty log
        // below therefore shows that the id is checked before the position is looked at, not only
        // before the fields are written.
        company.setDetail(companyWith("id", id, {{"nazev", "Nová"}, {"gps_lat", 0}}));
        QCOMPARE(company.id(), 7);
        QCOMPARE(company.name(), QString("Stará"));
        QCOMPARE(changed.count(), 0);
        QVERIFY(fake->http.requests().isEmpty());
    }

    void updateAppliesOnlyToTheSameId_data()
    {
        QTest::addColumn<QJsonValue>("id");
        QTest::addColumn<bool>("applies");
        QTest::newRow("same number") << QJsonValue(42) << true;
        QTest::newRow("same id as text") << QJsonValue("42") << true;
        QTest::newRow("other id") << QJsonValue(43) << false;
        QTest::newRow("other id as text") << QJsonValue("43") << false;
        QTest::newRow("no id") << absent << false;
        // Text that is not a number cannot match the record's id, so the update is dropped just as
        // it is for another id.
        QTest::newRow("id not a number") << QJsonValue("abc") << false;
    }

    void updateAppliesOnlyToTheSameId()
    {
        QFETCH(QJsonValue, id);
        QFETCH(bool, applies);

        // The id is given as text and held as the number 42, so the comparison in update has to be
        // made on converted values. Otherwise "42" and 42 would count as different companies.
        Company company(placed({{"id", "42"}, {"nazev", "Stará"}}));
        QCOMPARE(company.id(), 42);
        QSignalSpy changed(&company, &Company::changed);

        company.update(placed(companyWith("id", id, {{"nazev", "Nová"}})));
        QCOMPARE(company.name(), applies ? QString("Nová") : QString("Stará"));
        // An update that applies signals once, and one that is refused does not signal at all.
        // Listeners can take the signal as a sign that the record has changed.
        QCOMPARE(changed.count(), applies ? 1 : 0);
    }

    // A record updated in place holds what the new object says, whether a text stays the same, changes,
    // empties or goes: the empty text and the absent one stay apart.
    void updateHoldsTheNewTexts_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("before");
        QTest::addColumn<QJsonValue>("after");
        QTest::addColumn<QString>("field");

        QTest::newRow("same text") << "nazev" << QJsonValue("Pekárna") << QJsonValue("Pekárna") << "name";
        QTest::newRow("other text") << "ulice" << QJsonValue("Hlavní 1") << QJsonValue("Hlavní 2")
                                    << "street";
        QTest::newRow("emptied") << "info" << QJsonValue("Čerstvý chléb") << QJsonValue("") << "info";
        QTest::newRow("gone") << "email" << QJsonValue("a@b.cz") << absent << "email";
        // This row and the next change only whether the text is null. An update that skipped a
        // field because old == new would miss both, since QString calls the two equal.
        QTest::newRow("empty to absent") << "www" << QJsonValue("") << absent << "url";
        QTest::newRow("absent to empty") << "twitter" << absent << QJsonValue("") << "twitter";
        QTest::newRow("null to text")
            << "insta" << QJsonValue(QJsonValue::Null) << QJsonValue("p") << "instagram";
        // The number 12345678 and the text "12345678" end up as the same string, so the form in
        // which the service sends it makes no difference.
        QTest::newRow("same number as text")
            << "ico" << QJsonValue(12345678) << QJsonValue("12345678") << "ico";
    }

    void updateHoldsTheNewTexts()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, before);
        QFETCH(QJsonValue, after);
        QFETCH(QString, field);

        Company company(placed(companyWith(key, before)));
        company.update(placed(companyWith(key, after)));
        // The expected value comes from a record built afresh from the same object. The rule
        // tested is that updating leaves the text in the same state as building anew.
        const Company expected(placed(companyWith(key, after)));
        const QString held = company.property(field.toLatin1()).toString();
        QCOMPARE(held, expected.property(field.toLatin1()).toString());
        QCOMPARE(held.isNull(), expected.property(field.toLatin1()).toString().isNull());
    }

    void updateHoldsTheNewCategory_data()
    {
        QTest::addColumn<QJsonValue>("name");
        QTest::addColumn<QJsonValue>("id");
        QTest::newRow("same") << QJsonValue("Pekařství") << QJsonValue("7");
        QTest::newRow("other name") << QJsonValue("Kavárny") << QJsonValue("7");
        QTest::newRow("other id") << QJsonValue("Pekařství") << QJsonValue(8);
        QTest::newRow("name gone") << absent << QJsonValue("7");
    }

    void updateHoldsTheNewCategory()
    {
        QFETCH(QJsonValue, name);
        QFETCH(QJsonValue, id);

        Company company(placed(QJsonObject{{"id", 1}, {"kategorie", "Pekařství"}, {"id_kategorie", "7"}}));
        // The inner call sets the name and the outer one the id of the category. The base object
        // has to carry id 1, the same as the company, or update would ignore it.
        const QJsonObject next =
            placed(companyWith("id_kategorie", id, companyWith("kategorie", name, {{"id", 1}})));
        company.update(next);
        QCOMPARE(company.category(), Company(next).category());
        // The category name is null exactly when its key was left out. This is checked apart
        // because == on the names would let an empty one pass for a null one.
        QCOMPARE(company.category().name().isNull(), name.isUndefined());
    }

    // --- position check -----------------------------------------------------------------------------------

    void positionCheck_data()
    {
        QTest::addColumn<QJsonValue>("lat");
        QTest::addColumn<QJsonValue>("lon");
        QTest::addColumn<bool>("asks");

        QTest::newRow("a real position") << QJsonValue(50.087) << QJsonValue(14.42) << false;
        QTest::newRow("a real position as text") << QJsonValue("50.087") << QJsonValue("14.42") << false;
        // A zero in either coordinate counts as no position, even when the other one is real. A
        // null, the text "0" and a missing key are treated the same way.
        QTest::newRow("latitude 0") << QJsonValue(0) << QJsonValue(14.42) << true;
        QTest::newRow("longitude 0") << QJsonValue(50.087) << QJsonValue(0) << true;
        QTest::newRow("latitude null") << QJsonValue(QJsonValue::Null) << QJsonValue(14.42) << true;
        QTest::newRow("latitude text 0") << QJsonValue("0") << QJsonValue(14.42) << true;
        QTest::newRow("longitude absent") << QJsonValue(50.087) << absent << true;
        QTest::newRow("both absent") << absent << absent << true;
    }

    void positionCheck()
    {
        QFETCH(QJsonValue, lat);
        QFETCH(QJsonValue, lon);
        QFETCH(bool, asks);

        const QJsonObject o = companyWith("gps_lon", lon, companyWith("gps_lat", lat));
        Company company(o);
        // One request is expected, carrying the company's id. The rows with a real position expect
        // an empty list.
        const QStringList once = asks ? QStringList{"/mobileLocalize.php?id=42"} : QStringList{};
        QCOMPARE(fake->http.targets(), once);
        // The record keeps the position it was given.
        if (lat.isDouble())
            QCOMPARE(company.gps().x(), lat.toDouble());

        // Every update from an object without a position asks again.
        company.update(o);
        // The second object equals the first, so no field changes, yet the request goes out again.
        // For the rows that ask, the log holds the same target twice; for the others it stays
        // empty.
        QCOMPARE(fake->http.targets(), once + once);
    }

    // --- premium ------------------------------------------------------------------------------------------

    void premiumActive_data()
    {
        QTest::addColumn<QJsonValue>("end");
        QTest::addColumn<bool>("active");
        QTest::newRow("ends in 2099") << QJsonValue("2099-01-01 00:00:00") << true;
        QTest::newRow("ended in 2000") << QJsonValue("2000-01-01 00:00:00") << false;
        // Without a usable end date premium is off: a missing key, a null and a zero date all
        // count as no premium rather than as premium without end.
        QTest::newRow("no end date") << absent << false;
        QTest::newRow("null end date") << QJsonValue(QJsonValue::Null) << false;
        QTest::newRow("zero end date") << QJsonValue("0000-00-00 00:00:00") << false;
    }

    void premiumActive()
    {
        QFETCH(QJsonValue, end);
        QFETCH(bool, active);
        const Company company(placed(companyWith("premiumEndDate", end)));
        QCOMPARE(company.premiumActive(), active);
    }

    void premiumEndsOnTheVirtualClock()
    {
        // The end is counted from the fake clock, not the real one, so the test can cross it
        // without waiting. Writing it as text drops the milliseconds, which moves the end back by
        // less than a second; one second before the end premium is therefore still active.
        const QDateTime end = fake->scheduler.now().addSecs(3600);
        const Company company(placed({{"id", 42}, {"premiumEndDate", mysql(end)}}));
        QVERIFY(company.premiumActive());
        // advance takes milliseconds: 3600 * 1000 - 1000 goes to one second before the hour is
        // over, and the next call covers that last second.
        fake->scheduler.advance(3600 * 1000 - 1000);
        QVERIFY(company.premiumActive());
        // At the end itself premium is over.
        fake->scheduler.advance(1000);
        QVERIFY(!company.premiumActive());
    }

    // --- list row -----------------------------------------------------------------------------------------

    void listObjectOfACompany()
    {
        const Company company(placed({{"id", "42"},
                                      {"nazev", "Pekárna"},
                                      {"hodnoceni", "3.5"},
                                      {"url_img", "http://x/l.jpg"},
                                      {"kategorie", "Pekařství"},
                                      {"distance", 1.239},
                                      {"stav", "visible"},
                                      {"nabidkaText", "Rohlíky za korunu"}}));
        const QVariantMap row = company.listObject();
        // QMap returns its keys sorted, so this list has to be in alphabetical order. It also
        // fixes the exact set: a key added to the row or dropped from it fails here.
        QCOMPARE(row.keys(), (QStringList{"category", "distance", "empty", "event", "hodnoceni", "id",
                                          "imgUrl", "nabidka", "stav", "text"}));
        QCOMPARE(row["text"], QVariant("Pekárna"));
        QCOMPARE(row["hodnoceni"].toDouble(), 3.5);
        QCOMPARE(row["imgUrl"], QVariant("http://x/l.jpg"));
        QCOMPARE(row["category"], QVariant("Pekařství"));
        // The distance is cut after two decimals, not rounded: 1.239 gives "1.23" and not "1.24".
        QCOMPARE(row["distance"], QVariant("1.23"));
        QCOMPARE(row["id"].toInt(), 42);
        // The row carries the flag as the text "true" or "false", not as a bool, and the distance
        // is a text too. The rating stays a number.
        QCOMPARE(row["stav"], QVariant("true"));
        QCOMPARE(row["nabidka"], QVariant("Rohlíky za korunu"));
        QCOMPARE(row["event"], QVariant("detailScreen"));
        QCOMPARE(row["empty"], QVariant(""));
    }

    // None of these objects has a rating, so the rows hold NaN there and have to go through
    // comparableRow before they can be compared.
    void listObjectOfAnObjectIsTheRecordsRow_data()
    {
        QTest::addColumn<QJsonObject>("object");
        QTest::newRow("placed") << placed({{"id", "42"}, {"nazev", "Pekárna"}, {"distance", 1.239}});
        QTest::newRow("without a position")
            << QJsonObject{{"id", 7}, {"nazev", "Nová firma"}, {"ulice", "Hlavní 1"}, {"mesto", "Brno"}};
        QTest::newRow("without an id") << QJsonObject{{"nazev", "Kdo ví"}};
    }

    void listObjectOfAnObjectIsTheRecordsRow()
    {
        QFETCH(QJsonObject, object);
        const QVariantMap row = Company::listObjectOf(object);
        // No record is kept, so nothing asks the service to place the company.
        QVERIFY(fake->http.targets().isEmpty());
        QCOMPARE(comparableRow(row), comparableRow(Company(object).listObject()));
    }

    // The record holds null strings for missing texts, but its row must offer empty strings that
    // are not null. Being a string, not null and empty are therefore checked one by one.
    void listObjectOfAnEmptyCompanyHasEmptyTexts()
    {
        const QVariantMap row = Company(placed({{"id", 5}})).listObject();
        for (const char* key : {"text", "imgUrl", "category"}) {
            QCOMPARE(row[key].typeId(), QMetaType::QString);
            QVERIFY2(!row[key].toString().isNull() && row[key].toString().isEmpty(), key);
        }
        QCOMPARE(row["stav"], QVariant("false"));
        QCOMPARE(row["distance"], QVariant("0"));
        // With no offer and no description the address takes their place, as street, comma, space
        // and city. With both of these missing too, only the separator is left.
        QCOMPARE(row["nabidka"], QVariant(", "));
    }

    void listObjectNabidka_data()
    {
        QTest::addColumn<QJsonValue>("offer");
        QTest::addColumn<QJsonValue>("info");
        QTest::addColumn<QString>("expected");
        // The first text that is not empty wins, in the order offer, description, address. Empty,
        // missing and null texts are all passed over.
        QTest::newRow("the offer first") << QJsonValue("Sleva") << QJsonValue("Popis") << "Sleva";
        QTest::newRow("empty offer: the description") << QJsonValue("") << QJsonValue("Popis") << "Popis";
        QTest::newRow("no offer: the description") << absent << QJsonValue("Popis") << "Popis";
        QTest::newRow("neither: the address") << QJsonValue("") << QJsonValue("") << "Hlavní 1, Brno";
        QTest::newRow("neither, absent: the address")
            << absent << QJsonValue(QJsonValue::Null) << "Hlavní 1, Brno";
    }

    void listObjectNabidka()
    {
        QFETCH(QJsonValue, offer);
        QFETCH(QJsonValue, info);
        QFETCH(QString, expected);
        QJsonObject o = placed({{"id", 1}, {"ulice", "Hlavní 1"}, {"mesto", "Brno"}});
        o = companyWith("info", info, companyWith("nabidkaText", offer, o));
        QCOMPARE(Company(o).listObject()["nabidka"].toString(), expected);
    }

    // Distances are cut to two decimals and written without trailing zeros. Multiplying by 100 and
    // cutting is not enough: 1.15 would become 114 and show as "1.14", so the cut has to allow for
    // the binary error without rounding 0.999 up to 1.
    void listObjectDistance_data()
    {
        QTest::addColumn<QJsonValue>("distance");
        QTest::addColumn<QString>("expected");
        QTest::newRow("0.999") << QJsonValue(0.999) << "0.99";
        QTest::newRow("1.239") << QJsonValue(1.239) << "1.23";
        QTest::newRow("2.0") << QJsonValue(2.0) << "2";
        QTest::newRow("1.5") << QJsonValue(1.5) << "1.5";
        // Binary values just below the decimal ones: 1.15 * 100 is 114.99999999999999.
        QTest::newRow("1.15") << QJsonValue(1.15) << "1.15";
        QTest::newRow("2.34") << QJsonValue(2.34) << "2.34";
        QTest::newRow("4.35") << QJsonValue(4.35) << "4.35";
        QTest::newRow("1.15 as text") << QJsonValue("1.15") << "1.15";
        // Cutting 10.101 gives 10.10, and the last zero is then dropped.
        QTest::newRow("trailing zero dropped") << QJsonValue(10.101) << "10.1";
        QTest::newRow("below a hundredth") << QJsonValue(0.004) << "0";
        // A tiny value must not come out in exponent form such as 1e-07; it is cut to "0" like any
        // other below a hundredth.
        QTest::newRow("tiny") << QJsonValue(1e-7) << "0";
        QTest::newRow("zero") << QJsonValue(0) << "0";
        QTest::newRow("large") << QJsonValue(1234.5678) << "1234.56";
        // An unknown distance is NaN in the record but "0" in the row, so the row alone cannot
        // tell unknown from zero.
        QTest::newRow("unknown") << absent << "0";
        QTest::newRow("not a number") << QJsonValue("far") << "0";
    }

    void listObjectDistance()
    {
        QFETCH(QJsonValue, distance);
        QFETCH(QString, expected);
        QCOMPARE(Company(placed(companyWith("distance", distance))).listObject()["distance"].toString(),
                 expected);
    }

    // --- news ---------------------------------------------------------------------------------------------

    void companyNewsFromJson()
    {
        const CompanyNews news(QJsonObject{
            {"id", "17"}, {"message", "Nová akce"}, {"zaznam_id", "42"}, {"date", "2015-03-05 09:05:07"}});
        // The id of a news item is a double, unlike the int ids of companies. The next test keeps
        // a fraction, 1.5, to show that it is not cut.
        QCOMPARE(news.id(), 17.0);
        QCOMPARE(news.text(), QString("Nová akce"));
        QCOMPARE(news.companyID(), 42);
        QCOMPARE(news.date(), QDateTime(QDate(2015, 3, 5), QTime(9, 5, 7)));
    }

    void companyNewsWithoutDateIsDatedNow()
    {
        // The clock is moved on by 90 seconds first, so that a date remembered from the start of
        // the platform would differ from the expected one.
        fake->scheduler.advance(90 * 1000);
        const CompanyNews news(QJsonObject{{"id", 1.5}, {"message", 12}});
        QCOMPARE(news.id(), 1.5);
        QCOMPARE(news.text(), QString("12"));
        QCOMPARE(news.companyID(), 0);
        QCOMPARE(news.date(), fake->scheduler.now());
    }

    // --- opening hours ------------------------------------------------------------------------------------

    void openingHoursStartEmpty()
    {
        const OpeningHours hours;
        for (int day = 0; day < 7; ++day) {
            const QStringList pair = hours.getDay(day);
            QCOMPARE(pair.size(), 2);
            QVERIFY(!pair[0].isNull() && pair[0].isEmpty());
            QVERIFY(!pair[1].isNull() && pair[1].isEmpty());
        }
        // An unset week gives an empty text, not seven lines of "Closed", because a Monday with
        // two empty texts blanks the whole result.
        QCOMPARE(hours.toString(), QString(""));
    }

    void setAllIgnoresDaysBeyondSunday()
    {
        // Nine days, two more than a week has. Day i runs from "i:00" to "i:30", so each value
        // tells which element it came from. Were the extra ones to wrap round, Monday would show
        // 7:00 instead of 0:00.
        QList<QPair<QJsonValue, QJsonValue>> days;
        for (int i = 0; i < 9; ++i)
            days.append({QJsonValue(QString("%1:00").arg(i)), QJsonValue(QString("%1:30").arg(i))});
        OpeningHours hours;
        hours.setAll(week(days));
        QCOMPARE(hours.getDay(0), (QStringList{"0:00", "0:30"}));
        QCOMPARE(hours.sundayFrom(), QString("6:00"));
        QCOMPARE(hours.sundayUntil(), QString("6:30"));
        QVERIFY(hours.getDay(7).isEmpty());
    }

    void setAllKeepsDaysWithoutElement()
    {
        OpeningHours hours;
        hours.setFridayFrom("10:00");
        hours.setFridayUntil("12:00");
        // Two elements only: Monday is complete and Tuesday has no "until". The other days have no
        // element at all.
        hours.setAll(week({{QJsonValue("08:00"), QJsonValue("16:00")}, {QJsonValue("09:00"), absent}}));
        QCOMPARE(hours.getDay(0), (QStringList{"08:00", "16:00"}));
        QCOMPARE(hours.tuesdayFrom(), QString("09:00"));
        // An element without the key sets the text to null, whereas a day without an element keeps
        // what it had: Friday its hours, and Wednesday its initial empty text, which is not null.
        QVERIFY(hours.tuesdayUntil().isNull());
        QCOMPARE(hours.getDay(4), (QStringList{"10:00", "12:00"}));
        QVERIFY(!hours.wednesdayFrom().isNull());
    }

    void getDayOutOfRange_data()
    {
        QTest::addColumn<int>("index");
        QTest::newRow("-1") << -1;
        QTest::newRow("7") << 7;
        QTest::newRow("large") << 1000;
    }

    // An index outside 0 to 6 is answered with an empty list or an empty name, so a caller can
    // tell a bad index from a day without hours, which gives two empty texts.
    void getDayOutOfRange()
    {
        QFETCH(int, index);
        QVERIFY(OpeningHours().getDay(index).isEmpty());
        QCOMPARE(OpeningHours::getDayName(index), QString(""));
    }

    void getDayName_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("expected");
        // Index 0 is Monday and 6 is Sunday. The name already ends with the colon and space that
        // separate it from the hours.
        QTest::newRow("English Monday") << L::ENGLISH << 0 << "Mo: ";
        QTest::newRow("English Wednesday") << L::ENGLISH << 2 << "We: ";
        QTest::newRow("English Sunday") << L::ENGLISH << 6 << "Su: ";
        QTest::newRow("Czech Monday") << L::CZECH << 0 << "Po: ";
        QTest::newRow("Czech Sunday") << L::CZECH << 6 << "Ne: ";
    }

    void getDayName()
    {
        QFETCH(QString, language);
        QFETCH(int, index);
        QFETCH(QString, expected);
        // getDayName is static and takes no language, so it reads the current one. init puts
        // English back before the next row.
        L::setCurrentLanguage(language);
        QCOMPARE(OpeningHours::getDayName(index), expected);
    }

    void toStringOfAWeek_data()
    {
        QTest::addColumn<QJsonArray>("days");
        QTest::addColumn<QString>("expected");

        const QJsonValue nul(QJsonValue::Null);
        // Equal texts for opening and closing mean a closed day, whatever they say: "08:00" twice
        // is as closed as "" twice.
        const auto same = [](const char* text) { return QPair<QJsonValue, QJsonValue>{text, text}; };
        const auto times = [](const char* from, const char* until) {
            return QPair<QJsonValue, QJsonValue>{from, until};
        };

        // Two empty texts on Monday stand for a week nobody filled in. The result is empty even
        // though Tuesday and Wednesday have hours.
        QTest::newRow("empty Monday blanks the week")
            << week({same(""), times("08:00", "16:00"), times("08:00", "16:00")}) << "";
        // Monday is closed here but not empty, so the week is shown. The five days without an
        // element keep their initial empty texts and come out as "Closed".
        QTest::newRow("closed Monday") << week({same("08:00"), times("08:00", "16:00")})
                                       << "Closed\n08:00 - 16:00\nClosed\nClosed\nClosed\nClosed\nClosed";
        // The hours are not parsed: "9.00" and "noon" are joined as they stand.
        QTest::newRow("a whole week")
            << week({times("08:00", "16:00"), times("08:00", "16:00"), times("08:00", "16:00"),
                     times("08:00", "16:00"), times("08:00", "14:00"), times("9.00", "noon"), same("")})
            << "08:00 - 16:00\n08:00 - 16:00\n08:00 - 16:00\n08:00 - 16:00\n08:00 - 14:00\n9.00 - "
               "noon\nClosed";
        // A null "from" drops the day together with its line break, so the result has six lines
        // and the lines no longer match the day numbers.
        QTest::newRow("a day without from is left out with its line")
            << week({times("08:00", "16:00"),
                     {absent, QJsonValue("16:00")},
                     times("09:00", "17:00"),
                     same(""),
                     same(""),
                     same(""),
                     same("")})
            << "08:00 - 16:00\n09:00 - 17:00\nClosed\nClosed\nClosed\nClosed";
        QTest::newRow("a day without until shows from alone")
            << week({{QJsonValue("08:00"), nul}, same(""), same(""), same(""), same(""), same(""), same("")})
            << "08:00\nClosed\nClosed\nClosed\nClosed\nClosed\nClosed";
        // Here "from" is empty and "until" is null. QString's == would call them equal and the day
        // closed, so null has to be ruled out first. What is left is the opening text alone, an
        // empty line.
        QTest::newRow("an empty from without until is not closed")
            << week({times("08:00", "16:00"), {QJsonValue(""), nul}})
            << "08:00 - 16:00\n\nClosed\nClosed\nClosed\nClosed\nClosed";
        // Null texts on Monday are not the same as empty ones, so the week is shown without that
        // day. Sunday is left out as well, and the break written after Saturday stays at the end
        // of the result.
        QTest::newRow("a Monday without texts does not blank the week")
            << week({{nul, nul},
                     times("09:00", "17:00"),
                     same(""),
                     same(""),
                     same(""),
                     same(""),
                     {absent, absent}})
            << "09:00 - 17:00\nClosed\nClosed\nClosed\nClosed\n";
    }

    void toStringOfAWeek()
    {
        QFETCH(QJsonArray, days);
        QFETCH(QString, expected);
        OpeningHours hours;
        hours.setAll(days);
        QCOMPARE(hours.toString(), expected);
    }

    void toStringInTheCurrentLanguage()
    {
        L::setCzech();
        OpeningHours hours;
        // Equal hours that are not empty make Monday closed and put the word for it on the first
        // line. Empty ones would have blanked the whole text.
        hours.setMondayFrom("08:00");
        hours.setMondayUntil("08:00");
        QVERIFY(hours.toString().startsWith("Zavřeno\n"));
    }

    // --- user ---------------------------------------------------------------------------------------------

    void jsonToUserNeedsEmailIdAndToken_data()
    {
        QTest::addColumn<QString>("key");
        for (const char* key : {"email", "id", "token"})
            QTest::addRow("%s absent", key) << QString(key);
    }

    void jsonToUserNeedsEmailIdAndToken()
    {
        QFETCH(QString, key);
        // There is no surname and no list of ids here, and the object is still accepted, so those
        // two are optional.
        QJsonObject usr{{"id", 5}, {"jmeno", "Jana"}, {"email", "jana@example.cz"}, {"token", "t0k3n"}};
        // The complete object has to be accepted first; otherwise the refusal below could have
        // another cause than the removed key.
        QVERIFY(AppState::jsonToUser(usr).has_value());
        usr.remove(key);
        QVERIFY(!AppState::jsonToUser(usr).has_value());
    }

    void jsonToUserOfNoObject()
    {
        QVERIFY(!AppState::jsonToUser(QJsonValue(QJsonValue::Null)).has_value());
        QVERIFY(!AppState::jsonToUser(QJsonValue("user")).has_value());
    }

    void jsonToUserCopiesTheFields_data()
    {
        QTest::addColumn<QJsonValue>("ids");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("numbers") << QJsonValue(QJsonArray{3, 9}) << QList<int>{3, 9};
        // The ids may come as texts, and each one is converted to an int. An empty list and a
        // missing key both give an empty list.
        QTest::newRow("texts") << QJsonValue(QJsonArray{"3", "12"}) << QList<int>{3, 12};
        QTest::newRow("none") << QJsonValue(QJsonArray{}) << QList<int>{};
        QTest::newRow("absent") << absent << QList<int>{};
    }

    void jsonToUserCopiesTheFields()
    {
        QFETCH(QJsonValue, ids);
        QFETCH(QList<int>, expected);
        const QJsonObject usr{{"id", "5"},
                              {"jmeno", "Jana"},
                              {"prijmeni", "Nováková"},
                              {"email", "jana@example.cz"},
                              {"token", "t0k3n"}};
        const std::optional<User> user = AppState::jsonToUser(companyWith("ids", ids, usr));
        // QVERIFY leaves the function when it fails, so the optional is not dereferenced below
        // when there is no user.
        QVERIFY(user.has_value());
        QCOMPARE(user->id(), 5);
        QCOMPARE(user->name(), QString("Jana"));
        QCOMPARE(user->surname(), QString("Nováková"));
        QCOMPARE(user->email(), QString("jana@example.cz"));
        QCOMPARE(user->loginToken(), QString("t0k3n"));
        QCOMPARE(user->ids(), expected);
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The .moc include that follows
// is required because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(RecordsTest)
#include "Records_test.moc"
