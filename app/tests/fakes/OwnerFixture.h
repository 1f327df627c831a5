#pragma once

#include "data/AppState.h"
#include "data/CompanyDataContainer.h"
#include "data/LocalStore.h"
#include "data/languages/L.h"
#include "fakes/FakePlatform.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// A logged-in owner (user 5, login token "owner-token") and the owned company 12 in the store, as the
// company editors' tests start.
namespace OwnerFixture {

inline const QString token = QStringLiteral("owner-token");
constexpr int companyId = 12;

inline QJsonObject company(const QJsonObject& changes = {})
{
    QJsonObject o{{"id", companyId},
                  {"nazev", "Pekárna"},
                  {"ulice", "Husova 5"},
                  {"mesto", "Kouřim"},
                  {"psc", "281 61"},
                  {"ico", "12345678"},
                  {"telefon", "+420 777 123 456"},
                  {"email", "info@pekarna.cz"},
                  {"www", "www.pekarna.cz"},
                  {"info", "Chléb"},
                  {"nabidkaText", "Koláče"},
                  {"gps_lat", 50.0606153},
                  {"gps_lon", 14.4564978},
                  {"facebook", ""},
                  {"insta", ""},
                  {"twitter", ""},
                  {"prace", "1"},
                  {"stav", "visible"}};
    for (auto it = changes.begin(); it != changes.end(); ++it)
        o.insert(it.key(), it.value());
    return o;
}

// Logs user 5 in through the fake service and leaves no request waiting.
inline void logIn(FakePlatform& fake)
{
    const QJsonObject user{{"id", 5}, {"jmeno", "Jana"}, {"prijmeni", "Nováková"},
                           {"email", "majitel@velmora.test"}, {"token", token},
                           {"ids", QJsonArray{companyId}}};
    fake.http.replyTo("/checkUserHash", QString::fromUtf8(QJsonDocument(QJsonObject{
                                                              {"success", true}, {"user", user}})
                                                              .toJson(QJsonDocument::Compact)));
    AppState::logIn("majitel@velmora.test", "heslo");
    fake.http.deliverAll();
    fake.http.clear();
}

inline void storeCompany(const QJsonObject& o = company())
{
    CompanyDataContainer::defaultInstance().feed(QJsonArray{o});
}

// The companies around as the last catalogue left them, for guests and for the logged-in owner.
inline void storeCatalogue(const QJsonArray& companies)
{
    CompanyDataContainer::defaultInstance().feed(companies);
    AppState::store().set("kovalith", companies);
    AppState::store().set("kovalithLogged", companies);
}

// Where an editor's test starts: a phone in English, the owner logged in and editing the stored company.
inline void editStoredCompany(FakePlatform& fake)
{
    fake.useDevice("Android Linux", {480, 800}, 240);
    L::setEnglish();
    logIn(fake);
    storeCompany();
    AppState::setEditedId(companyId);
}

// The detail reply that a reload of the company gets.
inline QString detailReply(const QJsonObject& o = company())
{
    return QString::fromUtf8(QJsonDocument(QJsonObject{{"kovalith", QJsonArray{o}}}).toJson(QJsonDocument::Compact));
}

} // namespace OwnerFixture
