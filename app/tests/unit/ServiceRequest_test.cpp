/*
 * Pins the exact texts that the request builder, the host parser and the reply readers must give,
 * with no network and no GUI. Where a slot has a partner ending in _data, QtTest first lets the
 * partner fill a table and then runs the slot once per row, which fetches its columns by name. The
 * expected texts are written out by hand instead of being computed, so a change in the encoding
 * shows up as a failure. The tests share no state and can run in any order.
 */
#include "data/service/ReplyReader.h"
#include "data/service/ServiceHosts.h"
#include "data/service/ServiceRequest.h"

#include <QTest>

// The exact bytes of request targets, the host forms and the two reply readers.
class ServiceRequestTest : public QObject {
    Q_OBJECT

private slots:
    // Letters outside ASCII are escaped byte by byte from UTF-8, so ř becomes the two escapes
    // %C5%99. A space becomes %20 and not a plus sign. A percent sign is escaped as well, so a
    // value that is already encoded would be encoded twice.
    void encodesValuesAsOneUtf8Value_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("encoded");
        QTest::newRow("reserved") << "a&b=c+d#e" << "a%26b%3Dc%2Bd%23e";
        QTest::newRow("spaces") << "Na Příkopě 12" << "Na%20P%C5%99%C3%ADkop%C4%9B%2012";
        QTest::newRow("unreserved kept") << "A-z_0.9~" << "A-z_0.9~";
        QTest::newRow("slash and question") << "a/b?c" << "a%2Fb%3Fc";
        QTest::newRow("percent") << "100%" << "100%25";
        QTest::newRow("empty") << "" << "";
    }
    void encodesValuesAsOneUtf8Value()
    {
        QFETCH(QString, value);
        QFETCH(QString, encoded);
        // With the empty value the target ends in "fulltext=": the key and its equals sign stay.
        QCOMPARE(ServiceRequest::query("/search.2.0.5.php").add("fulltext", value).target(),
                 "/search.2.0.5.php?fulltext=" + encoded);
    }

    // Pairs keep the order of the add() calls, and a repeated key adds a pair instead of replacing
    // the first. The brackets in a key stay bare, and PHP reads the two favs[] pairs as one list
    // of 12 and 7.
    void keepsKeyOrderAndPhpArrayKeys()
    {
        const QString target = ServiceRequest::query("/json.2.0.5.php")
                                   .add("lat", 50.0)
                                   .add("lon", 14.4213)
                                   .add("favs[]", 12)
                                   .add("favs[]", 7)
                                   .add("square", 10)
                                   .target();
        QCOMPARE(target, QString("/json.2.0.5.php?lat=50&lon=14.4213&favs[]=12&favs[]=7&square=10"));
    }

    // The pairs follow the path directly, so the path has to bring its own closing slash. Values
    // are escaped as in a query: the colon in 08:00 becomes %3A.
    void pathFormHasNoQuestionMark()
    {
        const QString target = ServiceRequest::pathForm("/api/set/opening-hours/")
                                   .add("token", "t o+k")
                                   .add("zaznam", 42)
                                   .add("data[0][from]", "08:00")
                                   .target();
        QCOMPARE(target, QString("/api/set/opening-hours/token=t%20o%2Bk&zaznam=42&data[0][from]=08%3A00"));
    }

    // The question mark comes with the first pair, so a target without pairs must not end in one.
    void withoutKeysIsThePathAlone()
    {
        QCOMPARE(ServiceRequest::query("/push_unread.php").target(), QString("/push_unread.php"));
    }

    // The body has neither path nor question mark. A plus sign in a value must go out as %2B,
    // because form decoding turns a bare one into a space.
    void formBodyIsThePairs()
    {
        QCOMPARE(ServiceRequest::query("/mobileEdit2.0.5.php").add("id", 3).add("img", "a+b").formBody(),
                 QByteArray("id=3&img=a%2Bb"));
    }

    // The text has to read back as the same double: 0.1 + 0.2 is not 0.3 in binary and needs 17
    // digits. Whole numbers such as 420000000 must not slip into exponent form, which a plain
    // shortest format would choose.
    void numbersInShortestForm_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 50.0 << "50";
        QTest::newRow("fraction") << 14.4213 << "14.4213";
        QTest::newRow("negative") << -0.5 << "-0.5";
        QTest::newRow("binary fraction") << 0.1 + 0.2 << "0.30000000000000004";
        QTest::newRow("large whole keeps its digits") << 420000000.0 << "420000000";
        QTest::newRow("million") << 1e6 << "1000000";
        QTest::newRow("very small takes an exponent") << 1e-7 << "1e-07";
    }
    void numbersInShortestForm()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(ServiceRequest::numberText(value), text);
    }

    // An empty origin marks a refused host. A scheme written in the host is kept, even http for a
    // remote one or https for loopback. A bare IPv6 address gets its brackets added, while the one
    // with a port brings them along, which keeps the port apart from the address.
    void hostForms_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("origin");
        QTest::newRow("loopback ip plain http") << "127.0.0.1:8080" << "http://127.0.0.1:8080";
        QTest::newRow("localhost plain http") << "localhost" << "http://localhost";
        QTest::newRow("ipv6 loopback") << "::1" << "http://[::1]";
        QTest::newRow("remote gets https") << "api.velmora.app" << "https://api.velmora.app";
        QTest::newRow("remote with port") << "api.velmora.app:8443" << "https://api.velmora.app:8443";
        QTest::newRow("explicit http kept") << "http://api.velmora.app" << "http://api.velmora.app";
        QTest::newRow("explicit https loopback") << "https://127.0.0.1:9" << "https://127.0.0.1:9";
        QTest::newRow("trailing slash") << "http://h.cz/" << "http://h.cz";
        QTest::newRow("path refused") << "h.cz/x" << "";
        QTest::newRow("other scheme refused") << "ftp://h.cz" << "";
        QTest::newRow("garbage refused") << "a b" << "";
        QTest::newRow("empty refused") << "" << "";
        QTest::newRow("bracketed ipv6 with port") << "[fe80::1]:8080" << "https://[fe80::1]:8080";
        QTest::newRow("trailing dot refused") << "h.cz." << "";
        QTest::newRow("label ending in a hyphen refused") << "h-.cz" << "";
        QTest::newRow("hyphen inside a label") << "my-host.cz" << "https://my-host.cz";
        QTest::newRow("six-digit port refused") << "h.cz:123456" << "";
        QTest::newRow("empty port refused") << "h.cz:" << "";
        QTest::newRow("scheme is lower case") << "HTTP://h.cz" << "";
    }
    void hostForms()
    {
        QFETCH(QString, host);
        QFETCH(QString, origin);
        // The same "https" is passed for every row, yet loopback hosts without a scheme must come
        // out with http.
        QCOMPARE(ServiceHosts::originOf(host, "https"), origin);
        // The two functions have to agree: a host is valid exactly when it has an origin.
        QCOMPARE(ServiceHosts::isValidHost(host), !origin.isEmpty());
    }

    // The array is well-formed JSON and is refused all the same, since callers look up keys in the
    // result.
    void readsJsonObjectsOnly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isObject");
        QTest::newRow("object") << R"({"kovalith":[]})" << true;
        QTest::newRow("object with whitespace") << "\n {\"a\":1} \n" << true;
        QTest::newRow("array") << "[1,2]" << false;
        QTest::newRow("html error page") << "<html>500</html>" << false;
        QTest::newRow("truncated") << R"({"kovalith":[)" << false;
        QTest::newRow("empty") << "" << false;
    }
    void readsJsonObjectsOnly()
    {
        QFETCH(QString, text);
        QFETCH(bool, isObject);
        QCOMPARE(ReplyReader::jsonObject(text.toUtf8()).has_value(), isObject);
    }

    // A plus sign reads as a space and %2B as a plus. A key without an equals sign is still
    // present, and the line end after the last pair does not become part of its name.
    void readsUrlVariables()
    {
        const auto vars = ReplyReader::urlVariables("changed=1&hash=a%2Bb&msg=Dobr%C3%BD+den&flag\n");
        QCOMPARE(vars.value("changed"), QString("1"));
        QCOMPARE(vars.value("hash"), QString("a+b"));
        QCOMPARE(vars.value("msg"), QString("Dobrý den"));
        QVERIFY(vars.contains("flag"));
        QVERIFY(ReplyReader::urlVariables("").isEmpty());
        // Text that holds no pairs is not refused but becomes a key as a whole, so a caller has to
        // check for the keys it expects.
        QVERIFY(ReplyReader::urlVariables("<html>").contains("<html>"));
    }
};

// The guiless main runs on QCoreApplication and needs no display. The moc include has to follow
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(ServiceRequestTest)
#include "ServiceRequest_test.moc"
