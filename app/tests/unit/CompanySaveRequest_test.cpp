/*
 * Compares, as finished text, the query string that a company save produces from a fixture
 * company. In the variant test each data row names a variant and an edit: the request takes its
 * inputs from the record, the edit overwrites some of them, and build() turns the result into the
 * target to compare. The login done before each test supplies the token that ends the expected
 * targets. The picture test goes one step further and posts the request, then reads what the fake
 * HTTP layer recorded.
 */
#include "data/service/CompanySaveRequest.h"
#include "data/service/ServiceClient.h"
#include "data/types/Company.h"
#include "fakes/OwnerFixture.h"

#include <QTest>
#include <functional>
#include <memory>

// Data columns carry their values in a QVariant, which needs a custom type declared as a metatype.
// The macro specialises a Qt template, so it has to stay outside the unnamed namespace.
Q_DECLARE_METATYPE(CompanySaveRequest::Variant)
using Edit = std::function<void(CompanySaveRequest&)>;
Q_DECLARE_METATYPE(Edit)

namespace {

// The record's sixteen values as the service receives them, up to `instagram`.
const QString keysOfTheRecord = QStringLiteral(
    "itemId=12&nazev=Pek%C3%A1rna&ulice=Husova%205&mesto=Kou%C5%99im&psc=281%2061&ico=12345678"
    "&telefon=%5B%21PLUS%21%5D420%20777%20123%20456&email=info%40pekarna.cz&www=www.pekarna.cz"
    "&popis=Chl%C3%A9b&nabidka-text=Kol%C3%A1%C4%8De&gps_lat=50.0606153&gps_lon=14.4564978"
    "&facebook=&instagram=");

} // namespace

// The company save: the whole record in the protocol's key order, the editor's inputs in place of the
// record's values, each variant's own keys, the owner's token last.
class CompanySaveRequestTest : public QObject {
    Q_OBJECT
    std::unique_ptr<FakePlatform> fake;

private slots:
    void init()
    {
        // The platform has to exist before the login, which works on it.
        fake = std::make_unique<FakePlatform>();
        OwnerFixture::logIn(*fake);
    }
    void cleanup() { fake.reset(); }

    void sendsTheWholeRecordInOrder_data()
    {
        QTest::addColumn<CompanySaveRequest::Variant>("variant");
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<QString>("target");
        using V = CompanySaveRequest::Variant;
        // QTest checks that a streamed value has exactly the column's type. A bare lambda has a
        // type of its own, hence the Edit here and the Edit(...) around the lambdas below.
        const Edit none = [](CompanySaveRequest&) {};
        QTest::newRow("plain, untouched")
            << V::Plain << none
            << "/mobileEdit2.0.4.php?" + keysOfTheRecord + "&twitter=&token=owner-token";
        // Here "prace" falls between "instagram" and "twitter", so the shared text has to stop
        // before "twitter" and each row adds its own ending.
        QTest::newRow("visibility: prace before twitter, state last")
            << V::WithVisibility << Edit([](CompanySaveRequest& r) { r.state = "invisible"; })
            << "/mobileEdit2.0.5.php?" + keysOfTheRecord + "&prace=1&twitter=&state=invisible&token=owner-token";
        QTest::newRow("profile picture") << V::ProfilePicture << none
                                         << "/mobileEdit2.0.4.php?" + keysOfTheRecord +
                                                "&twitter=&first=1&token=owner-token";
        QTest::newRow("offer") << V::Offer << none
                               << "/mobileEdit2.0.7.php?" + keysOfTheRecord +
                                      "&twitter=&second=1&date=1&token=owner-token";
        // Unencoded, the "&" would start a new key. The first keys are written out and mid() takes
        // the shared text from "&mesto=" on, so the name is the one value that differs.
        QTest::newRow("a name with & and = stays one value")
            << V::Plain << Edit([](CompanySaveRequest& r) { r.nazev = "Chleba & rohlíky = snídaně"; })
            << "/mobileEdit2.0.4.php?itemId=12&nazev=Chleba%20%26%20rohl%C3%ADky%20%3D%20sn%C3%ADdan%C4%9B"
               "&ulice=Husova%205" +
                   keysOfTheRecord.mid(keysOfTheRecord.indexOf("&mesto=")) + "&twitter=&token=owner-token";
        // The inputs are not parsed as numbers: the leading space becomes %20, the comma %2C, and
        // "abc" passes unchanged. replace() works in place, so it runs on a copy of the constant.
        QTest::newRow("typed coordinates go as typed")
            << V::Plain << Edit([](CompanySaveRequest& r) {
                   r.gpsLat = " 50,5";
                   r.gpsLon = "abc";
               })
            << "/mobileEdit2.0.4.php?" +
                   QString(keysOfTheRecord).replace("gps_lat=50.0606153&gps_lon=14.4564978",
                                                    "gps_lat=%2050%2C5&gps_lon=abc") +
                   "&twitter=&token=owner-token";
        // The encoded [!PLUS!] text has to go together with the number, while the key itself
        // stays.
        QTest::newRow("an empty phone is empty")
            << V::Plain << Edit([](CompanySaveRequest& r) { r.telefon.clear(); })
            << "/mobileEdit2.0.4.php?" +
                   QString(keysOfTheRecord).replace("telefon=%5B%21PLUS%21%5D420%20777%20123%20456", "telefon=") +
                   "&twitter=&token=owner-token";
    }
    void sendsTheWholeRecordInOrder()
    {
        QFETCH(CompanySaveRequest::Variant, variant);
        QFETCH(Edit, edit);
        QFETCH(QString, target);
        const Company record(OwnerFixture::company());
        CompanySaveRequest request(record);
        edit(request);
        QCOMPARE(request.build(variant).target(), target);
    }

    void recordCoordinatesAreTheShortestText_data()
    {
        QTest::addColumn<double>("latitude");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 50.0 << "50";
        // Nine significant digits must survive; QString::number() with its default precision of
        // six would give 50.0606.
        QTest::newRow("seven places") << 50.0606153 << "50.0606153";
        QTest::newRow("negative") << -33.8688 << "-33.8688";
        // Zero is a value and gives "0", unlike a record that has no coordinate, which gives an
        // empty text.
        QTest::newRow("none") << 0.0 << "0";
    }
    void recordCoordinatesAreTheShortestText()
    {
        QFETCH(double, latitude);
        QFETCH(QString, text);
        const Company record(OwnerFixture::company({{"gps_lat", latitude}}));
        QCOMPARE(CompanySaveRequest(record).gpsLat, text);
    }

    void aPictureSaveIsAPostThatKeepsItsQuery()
    {
        const Company record(OwnerFixture::company());
        const ServiceRequest save = CompanySaveRequest(record).build(CompanySaveRequest::Variant::ProfilePicture);
        ServiceClient::post(save, ServiceRequest::query({}).add("img", "/9j/4AAQ+x=="), [](const HttpResult&) {});
        const auto& sent = fake->http.requests();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().method, QString("POST"));
        QCOMPARE(sent.first().target, save.target());
        // In a form body a bare "+" is read as a space, which would damage Base64 text, so it has
        // to arrive as %2B.
        QCOMPARE(sent.first().body, QByteArray("img=%2F9j%2F4AAQ%2Bx%3D%3D"));
    }

    void aRecordWithoutValuesSendsEveryKeyEmpty()
    {
        const Company record(QJsonObject{{"id", 3}});
        QCOMPARE(CompanySaveRequest(record).build(CompanySaveRequest::Variant::Plain).target(),
                 QString("/mobileEdit2.0.4.php?itemId=3&nazev=&ulice=&mesto=&psc=&ico=&telefon=&email=&www=&popis="
                         "&nabidka-text=&gps_lat=&gps_lon=&facebook=&instagram=&twitter=&token=owner-token"));
    }
};

QTEST_GUILESS_MAIN(CompanySaveRequestTest)
#include "CompanySaveRequest_test.moc"
