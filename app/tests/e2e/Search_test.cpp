// The app against the real service: a company found through the header's search, typed without its
// diacritics, and opened from the results; bakeries found for a mistyped word through a suggestion.

#include "E2eFixture.h"
#include "data/AppState.h"
#include "screen/browsing/DetailScreen.h"
#include "screen/overlay/SearchOverlay.h"

#include <QJsonArray>
#include <QtTest>

namespace {

// Lower case, accents dropped: "Pekárna Šťastný" gives "pekarna stastny", as a phone keyboard without
// Czech letters types it.
QString folded(const QString& text)
{
    QString plain;
    for (const QChar c : text.normalized(QString::NormalizationForm_D)) {
        if (c.category() != QChar::Mark_NonSpacing)
            plain.append(c);
    }
    return plain.toLower();
}

QList<int> idsOf(const QVariantList& rows)
{
    QList<int> ids;
    for (const QVariant& row : rows)
        ids.append(row.toMap().value(QStringLiteral("id")).toInt());
    return ids;
}

} // namespace

class SearchTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(m_e2e.start(), qPrintable(m_e2e.error())); }

    void cleanupTestCase() { m_e2e.stop(); }

    void findsACompanyTypedWithoutDiacritics()
    {
        // The nearest company whose name has letters with diacritics.
        QQuickItem* list = m_app.find(QStringLiteral("companyList"));
        QVERIFY(list);
        QTRY_VERIFY_WITH_TIMEOUT(!AppUnderTest::visibleOf<MainListItemRenderer>(list).isEmpty(),
                                 AppUnderTest::kWaitMs);
        int id = 0;
        QString name;
        for (const MainListItemRenderer* row : AppUnderTest::visibleOf<MainListItemRenderer>(list)) {
            if (folded(row->name()) != row->name().toLower()) {
                id = row->item().value(QStringLiteral("id")).toInt();
                name = row->name();
                break;
            }
        }
        QVERIFY2(id > 0, "no company with diacritics in its name on the home list");
        const QString typed = folded(name);

        // Typed into the header's search box, then the overlay's search button.
        QQuickItem* box = m_app.find(QStringLiteral("searchBox"));
        QVERIFY(box);
        m_app.driver().tap(box);
        QQuickItem* input = AppUnderTest::findIn(box, QStringLiteral("input"));
        QVERIFY(input);
        QTRY_VERIFY_WITH_TIMEOUT(input->hasActiveFocus(), AppUnderTest::kWaitMs);
        for (const QChar c : typed)
            QTest::keyClick(m_app.window(), c.toLatin1());
        QTRY_COMPARE_WITH_TIMEOUT(box->property("searchString").toString(), typed, AppUnderTest::kWaitMs);
        QQuickItem* searchButton = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((searchButton = m_app.find(QStringLiteral("searchButton"))) != nullptr,
                                 AppUnderTest::kWaitMs);
        m_app.driver().tap(searchButton);

        // The results are the service's own for that text, with the company among them.
        auto* overlay = qobject_cast<SearchOverlay*>(m_app.find(QStringLiteral("searchOverlay")));
        QVERIFY(overlay);
        QTRY_VERIFY_WITH_TIMEOUT(idsOf(overlay->dataProvider()).contains(id), AppUnderTest::kWaitMs);
        const std::optional<QJsonObject> reply = m_service.getJson(
            QStringLiteral("/search.2.0.5.php?fulltext=%1&gps_lat_a=50&gps_lat_b=0755&gps_lon_a=14"
                           "&gps_lon_b=4378&square=2000&prace=false")
                .arg(QString::fromLatin1(QUrl::toPercentEncoding(typed))));
        QVERIFY(reply);
        QList<int> found;
        for (const QJsonValue& company : reply->value(QLatin1String("kovalith")).toArray())
            found.append(company[QLatin1String("id")].toInt());
        QCOMPARE(idsOf(overlay->dataProvider()), found);

        // Its row, drawn in the results, opens it.
        QQuickItem* results = m_app.find(QStringLiteral("searchResults"));
        QVERIFY(results);
        MainListItemRenderer* row = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((row = AppUnderTest::rowOf(results, id)) != nullptr, AppUnderTest::kWaitMs);
        QCOMPARE(row->name(), name);
        m_app.driver().tap(row);
        QVERIFY(m_app.waitForScreen(Main::DETAIL_SCREEN));
        auto* detail = m_app.screenAs<DetailScreen>();
        QVERIFY(detail);
        QTRY_COMPARE_WITH_TIMEOUT(detail->status(), DetailScreen::Status::Shown, AppUnderTest::kWaitMs);
        QCOMPARE(detail->name(), name);
        QCOMPARE(m_app.find(QStringLiteral("title"))->property("text").toString(), name);
    }

    // One letter missing, typed near Prague: a suggestion offers what was meant, and choosing it finds the
    // bakeries, as the corrected search of the typed word itself does.
    void findsBakeriesForAMistypedWord()
    {
        // Back from the detail the search is open again; its cross closes it and empties the box.
        m_app.tapOnScreen(QStringLiteral("backArrow"));
        QVERIFY(m_app.waitForScreen(Main::HOME_SCREEN));
        QQuickItem* close = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((close = m_app.find(QStringLiteral("searchClose"))) != nullptr,
                                 AppUnderTest::kWaitMs);
        m_app.driver().tap(close);
        QQuickItem* box = m_app.find(QStringLiteral("searchBox"));
        QVERIFY(box);
        QTRY_COMPARE_WITH_TIMEOUT(box->property("searchString").toString(), QString(), AppUnderTest::kWaitMs);

        m_app.driver().tap(box);
        QQuickItem* input = AppUnderTest::findIn(box, QStringLiteral("input"));
        QVERIFY(input);
        QTRY_VERIFY_WITH_TIMEOUT(input->hasActiveFocus(), AppUnderTest::kWaitMs);
        for (const char c : QByteArray("pekrna"))
            QTest::keyClick(m_app.window(), c);
        QTRY_COMPARE_WITH_TIMEOUT(box->property("searchString").toString(), QStringLiteral("pekrna"),
                                  AppUnderTest::kWaitMs);

        // The service's suggestions for the typed text, shown under the box.
        SearchOverlay* overlay = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            (overlay = qobject_cast<SearchOverlay*>(m_app.find(QStringLiteral("searchOverlay")))) != nullptr,
            AppUnderTest::kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(overlay->suggestionsVisible(), AppUnderTest::kWaitMs);
        const std::optional<QJsonObject> suggested = m_service.getJson(
            QStringLiteral("/api/suggestions?fulltext=pekrna&gps_lat_a=50&gps_lat_b=0755&gps_lon_a=14"
                           "&gps_lon_b=4378&square=2000"));
        QVERIFY(suggested);
        QStringList expected;
        for (const QJsonValue& suggestion : suggested->value(QLatin1String("suggestions")).toArray())
            expected.append(suggestion[QLatin1String("text")].toString());
        QStringList shown;
        for (const QVariant& suggestion : overlay->suggestions())
            shown.append(suggestion.toMap().value(QStringLiteral("text")).toString());
        QCOMPARE(shown, expected.mid(0, 8));
        const auto bakery = std::find_if(shown.begin(), shown.end(),
                                         [](const QString& text) { return folded(text).contains("pekarn"); });
        QVERIFY2(bakery != shown.end(), qPrintable(shown.join(", ")));

        // Chosen, it is searched for as typed into the box.
        QQuickItem* row = nullptr;
        const QString rowName = QStringLiteral("suggestion%1").arg(bakery - shown.begin());
        QTRY_VERIFY_WITH_TIMEOUT((row = m_app.find(rowName)) != nullptr && row->height() > 0,
                                 AppUnderTest::kWaitMs);
        m_app.driver().tap(row);
        QTRY_COMPARE_WITH_TIMEOUT(box->property("searchString").toString(), *bakery, AppUnderTest::kWaitMs);
        // The rows are the service's own for that text (the earlier search's go).
        const std::optional<QJsonObject> chosen = m_service.getJson(
            QStringLiteral("/search.2.0.5.php?fulltext=%1&gps_lat_a=50&gps_lat_b=0755&gps_lon_a=14"
                           "&gps_lon_b=4378&square=2000&prace=false")
                .arg(QString::fromLatin1(QUrl::toPercentEncoding(*bakery))));
        QVERIFY(chosen);
        QList<int> found;
        for (const QJsonValue& company : chosen->value(QLatin1String("kovalith")).toArray())
            found.append(company[QLatin1String("id")].toInt());
        QVERIFY(!found.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(idsOf(overlay->dataProvider()), found, AppUnderTest::kWaitMs);
        const QVariantMap first = overlay->dataProvider().first().toMap();
        QVERIFY2(folded(first.value(QStringLiteral("text")).toString() + " " +
                        first.value(QStringLiteral("category")).toString())
                     .contains("pekar"),
                 qPrintable(first.value(QStringLiteral("text")).toString()));

        // The typed word itself, searched as it stands, finds bakeries too.
        const std::optional<QJsonObject> corrected = m_service.getJson(
            QStringLiteral("/search.2.0.5.php?fulltext=pekrna&gps_lat_a=50&gps_lat_b=0755&gps_lon_a=14"
                           "&gps_lon_b=4378&square=2000&prace=false"));
        QVERIFY(corrected);
        const QJsonArray companies = corrected->value(QLatin1String("kovalith")).toArray();
        QVERIFY(!companies.isEmpty());
        QVERIFY(folded(companies.first()[QLatin1String("kategorie")].toString() + " " +
                       companies.first()[QLatin1String("nazev")].toString())
                    .contains("pekar"));
    }

private:
    E2eFixture m_e2e;
    ServiceProcess& m_service = m_e2e.service;
    AppUnderTest& m_app = m_e2e.app;
};

VELMORA_E2E_MAIN(SearchTest)

#include "Search_test.moc"
