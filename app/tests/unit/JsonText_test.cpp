/*
 * Checks the two directions of JsonText: cutting a top-level member's raw text out of an object,
 * and writing values and objects as text. Each cut is compared with expected bytes and, in
 * memberOf(), also with the value QJsonDocument reads, so the scanner and the parser have to
 * agree. The scanner gives nothing when a key is missing, written twice or written with an escape.
 * The writing tests compare exact bytes, as blanks, escapes and member order all matter.
 */
#include "data/JsonText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

// JSON text taken from a reply as it arrived, and put together from the texts of a store's values. (Plain
// string literals: moc misreads raw ones with a backslash before a quote.)
class JsonTextTest : public QObject {
    Q_OBJECT

private slots:
    // Every row asks for the member "kovalith". The objects have to be valid JSON, because the
    // test parses them before it looks for the member.
    void memberOf_data()
    {
        QTest::addColumn<QByteArray>("object");
        QTest::addColumn<QByteArray>("member"); // empty: none to take

        QTest::newRow("a list among others")
            << QByteArray("{\"a\":1,\"kovalith\":[1,2],\"z\":{}}") << QByteArray("[1,2]");
        // The text starts at its opening bracket and ends at its closing one. The newline before
        // and the tab after are left out, the blanks inside remain.
        QTest::newRow("blanks inside kept, around dropped")
            << QByteArray("{ \"kovalith\" :\n [ 1 , {\"x\": \"]\"} ]\t, \"b\":2}")
            << QByteArray("[ 1 , {\"x\": \"]\"} ]");
        // A quote after one backslash belongs to the string, a quote after two ends it, since the
        // two are one escaped backslash. Reading them wrongly would make the brackets inside these
        // strings count as structure.
        QTest::newRow("brackets, quotes and backslashes in strings")
            << QByteArray(
                   "{\"s\":\"}{\",\"kovalith\":[\"a\\\"]\",\"b\\\\\",{\"}\":\"\\\\\\\"{\"}],\"t\":\"\\\\\"}")
            << QByteArray("[\"a\\\"]\",\"b\\\\\",{\"}\":\"\\\\\\\"{\"}]");
        QTest::newRow("escapes in values kept as written")
            << QByteArray("{\"kovalith\":[{\"nazev\":\"Kav\\u00e1rna\\n\"}]}")
            << QByteArray("[{\"nazev\":\"Kav\\u00e1rna\\n\"}]");
        // Only keys at the top level count, so the lists under "a" and "b" have to be passed over
        // as a whole.
        QTest::newRow("the same key deeper down is not the member")
            << QByteArray("{\"a\":{\"kovalith\":[0]},\"kovalith\":[2],\"b\":[{\"kovalith\":3}]}")
            << QByteArray("[2]");
        // A number has no closing sign of its own; here the object's brace ends it. It is also not
        // rewritten, so it stays -1.5e3 and does not become -1500.
        QTest::newRow("a number") << QByteArray("{\"kovalith\":-1.5e3}") << QByteArray("-1.5e3");
        QTest::newRow("null, last") << QByteArray("{\"a\":\"x\",\"kovalith\":null}") << QByteArray("null");
        QTest::newRow("a text") << QByteArray("{\"kovalith\":\"a,b}\"}") << QByteArray("\"a,b}\"");
        // Finding the member does not end the scan, since a later key can still be a repetition or
        // contain an escape. Every kind of value after it must therefore be passed over correctly.
        QTest::newRow("followed by every kind of value")
            << QByteArray(
                   "{\"kovalith\":[1],\"b\":[{\"x\":\"]}\\\"[\"},[], \"\\\\\"],\"c\":-2.5e-3,\"d\":true ,\n"
                   "\"e\":null,\"f\":\"\",\"g\":{}}")
            << QByteArray("[1]");
        QTest::newRow("the member in the middle")
            << QByteArray("{\"a\":[\"[\"],\"kovalith\":{\"x\":[1,\"}\"]},\"z\":0}")
            << QByteArray("{\"x\":[1,\"}\"]}");
        QTest::newRow("missing") << QByteArray("{\"kategorie\":[],\"a\":{\"kovalith\":1}}") << QByteArray();
        QTest::newRow("empty object") << QByteArray("{}") << QByteArray();
        // Which of the two the parser keeps is its own business.
        QTest::newRow("twice") << QByteArray("{\"kovalith\":[1],\"kovalith\":[2]}") << QByteArray();
        // The parser reads this key as "kovalith", but its bytes differ. The result is nothing,
        // not a search that misses it without notice.
        QTest::newRow("the key written with an escape")
            << QByteArray("{\"kovalit\\u0068\":[1]}") << QByteArray();
        // One escaped key at the top is enough to give nothing, even if it is another member's and
        // the wanted one is written plainly.
        QTest::newRow("another key written with an escape")
            << QByteArray("{\"kovalith\":[1],\"a\\\"b\":2}") << QByteArray();
    }

    void memberOf()
    {
        QFETCH(QByteArray, object);
        QFETCH(QByteArray, member);
        QJsonParseError error{};
        const QJsonObject parsed = QJsonDocument::fromJson(object, &error).object();
        // Confirms that the row itself is valid, so that a mistake in the test data is not taken
        // for one in memberOf().
        QCOMPARE(error.error, QJsonParseError::NoError);

        const std::optional<JsonText::Piece> piece = JsonText::memberOf(object, "kovalith");
        QCOMPARE(piece.has_value(), !member.isEmpty());
        if (!piece)
            return;
        const QByteArray text = piece->view().toByteArray();
        QCOMPARE(text, member);
        // A piece of the object's own bytes, not a copy.
        QCOMPARE(piece->whole.constData(), object.constData());
        // The text reads as the value the parser gave the member.
        QCOMPARE(QJsonDocument::fromJson("[" + text + "]").array().at(0), parsed.value("kovalith"));
    }

    // An escaped quote or backslash at every place of texts before, in and after the member.
    void memberOfPastTextsOfEveryLength_data()
    {
        QTest::addColumn<QByteArray>("text");
        for (int length = 0; length <= 20; ++length) {
            for (int at = 0; at <= length; ++at) {
                for (const QByteArray escape :
                     {QByteArray("\\\""), QByteArray("\\\\"), QByteArray("\\u0022")}) {
                    QByteArray text(length, 'a');
                    text.insert(at, escape);
                    QTest::addRow("%d+%d %s", length, at, escape.constData()) << text;
                }
            }
        }
    }

    void memberOfPastTextsOfEveryLength()
    {
        QFETCH(QByteArray, text);
        // The text stands before the member, twice inside it and four times after it. One of those
        // is a key inside "v": an escape in a nested key does no harm, unlike one in a key at the
        // top.
        const QByteArray object = "{\"s\":\"" + text + "\",\"kovalith\":[\"" + text + "\",{\"t\":\"" + text +
                                  "]\"}],\"u\":\"" + text + "\",\"v\":[\"" + text + "\",{\"" + text +
                                  "\":\"" + text + "\"}]}";
        QVERIFY(QJsonDocument::fromJson(object).isObject());
        const std::optional<JsonText::Piece> piece = JsonText::memberOf(object, "kovalith");
        QVERIFY(piece);
        QCOMPARE(piece->view().toByteArray(), "[\"" + text + "\",{\"t\":\"" + text + "]\"}]");
    }

    // Several members in one pass: each as memberOf gives it alone, whatever the others are.
    void membersInOnePass()
    {
        // The value of "a" is the text "kovalith", which must not be taken for the key of that
        // name.
        const QByteArray object = "{\"kategorie\":[{\"id\":1}],\"a\":\"kovalith\",\"kovalith\":[2],"
                                  "\"x\":1,\"x\":2}";
        // The results follow the order of the names asked for, not their order in the object. A
        // missing or repeated name leaves an empty place, so the indexes still match.
        const QList<std::optional<JsonText::Piece>> pieces =
            JsonText::membersOf(object, {"kovalith", "missing", "kategorie", "x"});
        QCOMPARE(pieces.size(), 4);
        QCOMPARE(pieces[0]->view(), "[2]");
        QVERIFY(!pieces[1]);
        QCOMPARE(pieces[2]->view(), "[{\"id\":1}]");
        QVERIFY(!pieces[3]); // written twice
        QCOMPARE(pieces[0]->whole.constData(), object.constData());

        // A key written with an escape anywhere at the top gives nothing for any member.
        const QList<std::optional<JsonText::Piece>> escaped = JsonText::membersOf(
            "{\"kovalith\":[1],\"a\\\"b\":2,\"kategorie\":[]}", {"kovalith", "kategorie"});
        QVERIFY(!escaped[0] && !escaped[1]);
    }

    void of_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QByteArray>("text");
        // A whole number is written without a decimal point.
        QTest::newRow("whole number") << QJsonValue(50) << QByteArray("50");
        QTest::newRow("real") << QJsonValue(14.4213) << QByteArray("14.4213");
        QTest::newRow("text to escape") << QJsonValue("a\"b\\c\n") << QByteArray("\"a\\\"b\\\\c\\n\"");
        QTest::newRow("non-ASCII text") << QJsonValue("Kavárna") << QByteArray("\"Kav\xc3\xa1rna\"");
        QTest::newRow("true") << QJsonValue(true) << QByteArray("true");
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << QByteArray("null");
        // Lists and objects are written compactly, without blanks.
        QTest::newRow("list") << QJsonValue(QJsonArray{7, 12}) << QByteArray("[7,12]");
        QTest::newRow("object") << QJsonValue(QJsonObject{{"views", QJsonObject{{"tutorial", true}}}})
                                << QByteArray("{\"views\":{\"tutorial\":true}}");
    }

    void of()
    {
        QFETCH(QJsonValue, value);
        QFETCH(QByteArray, text);
        QCOMPARE(JsonText::of(value), text);
    }

    void objectOfMembers()
    {
        // Values are put in as the text they are, so the blank in "[7, 12]" survives, while keys
        // are escaped: na"me becomes na\"me. The members keep the order given here, whereas a
        // QJsonObject would sort them by key.
        const QByteArray text = JsonText::object({{"favorites", "[7, 12]"},
                                                  {"na\"me", JsonText::of("Kavárna")},
                                                  {"gps_lat", JsonText::of(50.087)}});
        QCOMPARE(text,
                 QByteArray("{\"favorites\":[7, 12],\"na\\\"me\":\"Kav\xc3\xa1rna\",\"gps_lat\":50.087}"));
        // Reading the text back shows that it is valid JSON with the same values.
        QCOMPARE(QJsonDocument::fromJson(text).object(),
                 (QJsonObject{{"favorites", QJsonArray{7, 12}}, {"na\"me", "Kavárna"}, {"gps_lat", 50.087}}));
        QCOMPARE(JsonText::object({}), QByteArray("{}"));
    }
};

// No window is needed. The moc file follows because the test class is defined in this source file.
QTEST_GUILESS_MAIN(JsonTextTest)
#include "JsonText_test.moc"
