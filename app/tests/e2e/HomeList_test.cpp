// The app against the real service: from the start to the home list of the demo companies.

#include "E2eFixture.h"
#include "data/AppState.h"
#include "screen/browsing/HomeScreen.h"

#include <QJsonArray>
#include <QtTest>

namespace {

struct Listed {
    QString name;
    double distance;
};

// "id name" lines by id: the same companies, whatever order equally distant ones took.
QStringList byId(const QMap<int, Listed>& companies)
{
    QStringList lines;
    for (auto it = companies.begin(); it != companies.end(); ++it)
        lines.append(QString::number(it.key()) + QLatin1Char(' ') + it->name);
    return lines;
}

} // namespace

class HomeListTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The first test waits for the home list itself.
        QVERIFY2(m_e2e.start({.app = E2eFixture::AppStart::Started}), qPrintable(m_e2e.error()));
    }

    void cleanupTestCase() { m_e2e.stop(); }

    void homeListsTheDemoCompaniesNearestFirst()
    {
        QVERIFY(m_app.waitForScreen(Main::HOME_SCREEN));
        auto* home = m_app.screenAs<HomeScreen>();
        QVERIFY(home);

        // The service's own answer for the app's position and area: the page the home list starts with.
        const std::optional<QJsonObject> reply =
            m_service.getJson(AppUnderTest::catalogueTarget(HomeScreen::PAGE_COUNT, AppState::square()));
        QVERIFY(reply);
        QMap<int, Listed> page;
        for (const QJsonValue& company : reply->value(QLatin1String("kovalith")).toArray())
            page.insert(
                company[QLatin1String("id")].toInt(),
                {company[QLatin1String("nazev")].toString(), company[QLatin1String("distance")].toDouble()});
        QCOMPARE(page.size(), HomeScreen::PAGE_COUNT);

        // The rows in list order; distances as the rows carry them (km, cut to two decimals).
        QList<std::pair<int, Listed>> rows;
        const auto readRows = [&] {
            rows.clear();
            for (const QVariant& item : home->items()) {
                const QVariantMap row = item.toMap();
                rows.append({row.value(QStringLiteral("id")).toInt(),
                             {row.value(QStringLiteral("text")).toString(),
                              row.value(QStringLiteral("distance")).toDouble()}});
            }
        };
        // Settled: the app holds the service's answer for its position, and no load is on screen.
        const auto settled = [&] {
            QSet<int> stored;
            for (const QJsonValue& company : AppState::getKovalith())
                stored.insert(company[QLatin1String("id")].toInt());
            readRows();
            return !rows.isEmpty() && !AppState::alertPresent() &&
                   std::all_of(page.keyBegin(), page.keyEnd(), [&](int id) { return stored.contains(id); });
        };
        QTRY_VERIFY_WITH_TIMEOUT(settled(), AppUnderTest::kWaitMs);

        // Nearest first, as the list shows them.
        for (qsizetype i = 1; i < rows.size(); ++i)
            QVERIFY2(rows[i - 1].second.distance <= rows[i].second.distance,
                     qPrintable(QStringLiteral("row %1 (%2 km) before row %3 (%4 km)")
                                    .arg(i - 1)
                                    .arg(rows[i - 1].second.distance)
                                    .arg(i)
                                    .arg(rows[i].second.distance)));

        // And drawn: the rows on screen, top to bottom, are the list's first ones.
        QQuickItem* list = m_app.find(QStringLiteral("companyList"));
        QVERIFY(list);
        QTRY_VERIFY_WITH_TIMEOUT(AppUnderTest::visibleOf<MainListItemRenderer>(list).size() >= 3,
                                 AppUnderTest::kWaitMs);
        const QList<MainListItemRenderer*> drawn = AppUnderTest::visibleOf<MainListItemRenderer>(list);
        for (qsizetype i = 0; i < 3; ++i) {
            QCOMPARE(drawn[i]->name(), rows[i].second.name);
            QVERIFY(!drawn[i]->distanceText().isEmpty());
        }

        // Exactly the service's page for where the user is, each company as far as the service says.
        QMap<int, Listed> shown;
        for (const auto& [id, company] : rows)
            shown.insert(id, company);
        QCOMPARE(byId(shown), byId(page));
        for (const auto& [id, company] : rows)
            QVERIFY2(std::abs(company.distance - page[id].distance) < 0.01,
                     qPrintable(QStringLiteral("%1: %2 km shown, %3 km from the service")
                                    .arg(company.name)
                                    .arg(company.distance)
                                    .arg(page[id].distance)));
    }

    // A screen asked for while the slide to another still runs (a push notification's company, a second
    // tap) is shown and settles.
    void aScreenAskedForDuringASlideSettles()
    {
        QVERIFY(m_app.waitForScreen(Main::HOME_SCREEN));
        AppState::showScreen(Main::LOGIN_SCREEN);
        QCOMPARE(m_app.main()->currentScreen(), Main::LOGIN_SCREEN);
        QVERIFY(m_app.window()->findChild<QQuickItem*>(QStringLiteral("navigator"))->property("busy").toBool());
        AppState::showScreen(Main::HOME_SCREEN);
        QVERIFY(m_app.waitForScreen(Main::HOME_SCREEN));
        QVERIFY(m_app.find(QStringLiteral("companyList")));
    }

private:
    E2eFixture m_e2e;
    ServiceProcess& m_service = m_e2e.service;
    AppUnderTest& m_app = m_e2e.app;
};

VELMORA_E2E_MAIN(HomeListTest)

#include "HomeList_test.moc"
