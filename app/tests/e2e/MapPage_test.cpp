// The app against the real service's map page, drawn by the desktop's web engine: a tap on a pin shows
// that company's card, a tap on the map hides it, a tap on the card opens the company, and the way back
// shows the map again at the view the user left. The page's state is read through its title.

#include "E2eFixture.h"
#include "data/AppState.h"
#include "renderer/MainListItemRenderer.h"
#include "screen/browsing/DetailScreen.h"
#include "screen/browsing/HomeScreen.h"
#include "screen/overlay/SearchOverlay.h"

#include <QtTest>

namespace {

// A company's own pin: cluster badges carry no title.
const QString kPins =
    QStringLiteral("document.querySelectorAll('.leaflet-marker-icon.leaflet-interactive[title]')");
const QString kPin = kPins + QStringLiteral("[0]");
const QString kCard = QStringLiteral("document.getElementById('card')");
const QString kView = QStringLiteral("map.getZoom() + ' ' + map.getCenter().lat.toFixed(4) + ' ' + "
                                     "map.getCenter().lng.toFixed(4)");

} // namespace

class MapPageTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(m_e2e.start(), qPrintable(m_e2e.error())); }

    void cleanupTestCase() { m_e2e.stop(); }

    void aPinsCardOpensItsCompanyAndTheMapComesBackWhereItWas()
    {
        m_app.driver().tap(m_app.find(QStringLiteral("rightHalf")));
        QTRY_VERIFY_WITH_TIMEOUT(m_app.screenAs<HomeScreen>()->mapVisible(), AppUnderTest::kWaitMs);
        QVERIFY(pageReady());

        // The user moves the map, then taps a pin: its card names it.
        run(QStringLiteral("map.setView([%1, %2], 15, {animate: false})")
                .arg(AppUnderTest::kLatitude + 0.004)
                .arg(AppUnderTest::kLongitude - 0.003));
        const QString view = ask(kView);
        QVERIFY(view.startsWith(QStringLiteral("15 ")));
        const QString name = ask(kPin + QStringLiteral(".title"));
        QVERIFY(!name.isEmpty());
        run(kPin + QStringLiteral(".click()"));
        QTRY_COMPARE_WITH_TIMEOUT(ask(kCard + QStringLiteral(".style.display")), QStringLiteral("block"),
                                  AppUnderTest::kWaitMs);
        QCOMPARE(ask(kCard + QStringLiteral(".querySelector('h2').textContent")), name);
        // A tap on the map itself hides the card; the pin shows it again.
        run(QStringLiteral("map.fire('click')"));
        QTRY_COMPARE_WITH_TIMEOUT(ask(kCard + QStringLiteral(".style.display")), QStringLiteral("none"),
                                  AppUnderTest::kWaitMs);
        run(kPin + QStringLiteral(".click()"));
        QTRY_COMPARE_WITH_TIMEOUT(ask(kCard + QStringLiteral(".style.display")), QStringLiteral("block"),
                                  AppUnderTest::kWaitMs);

        // The card opens that company in the app.
        run(kCard + QStringLiteral(".click()"));
        QVERIFY(m_app.waitForScreen(Main::DETAIL_SCREEN));
        auto* detail = m_app.screenAs<DetailScreen>();
        QVERIFY(detail);
        QTRY_COMPARE_WITH_TIMEOUT(detail->status(), DetailScreen::Status::Shown, AppUnderTest::kWaitMs);
        QCOMPARE(detail->name(), name);

        // Back: the map shows again, where the user had moved it, with no card.
        m_app.driver().pressBackKey();
        QVERIFY(m_app.waitForScreen(Main::HOME_SCREEN));
        QTRY_VERIFY_WITH_TIMEOUT(m_app.screenAs<HomeScreen>()->mapVisible(), AppUnderTest::kWaitMs);
        QVERIFY(pageReady());
        QTRY_COMPARE_WITH_TIMEOUT(ask(kView), view, AppUnderTest::kWaitMs);
        QCOMPARE(ask(kCard + QStringLiteral(".style.display")), QString());
    }

    void eachCardSaysTheDistanceTheListSays()
    {
        auto* home = m_app.screenAs<HomeScreen>();
        QVERIFY(home);
        // The list's words for each company's distance, as its rows show them.
        QHash<QString, QString> listed;
        MainListItemRenderer row;
        for (const QVariant& item : home->items()) {
            row.setItem(item.toMap());
            listed.insert(row.name(), row.distanceText());
        }
        QVERIFY(!listed.isEmpty());
        if (!home->mapVisible())
            m_app.driver().tap(m_app.find(QStringLiteral("rightHalf")));
        QTRY_VERIFY_WITH_TIMEOUT(home->mapVisible(), AppUnderTest::kWaitMs);
        QVERIFY(pageReady());
        // Close in, where the pins stand apart.
        run(QStringLiteral("map.setView([%1, %2], 17, {animate: false})")
                .arg(AppUnderTest::kLatitude)
                .arg(AppUnderTest::kLongitude));
        const int pins = ask(kPins + QStringLiteral(".length")).toInt();
        int compared = 0;
        // A few are enough: a card that wrote its own distance would miss the list's in nine of ten.
        for (int i = 0; i < pins && compared < 4; ++i) {
            const QString pin = kPins + QStringLiteral("[%1]").arg(i);
            const QString name = ask(pin + QStringLiteral(".title"));
            if (!listed.contains(name))
                continue;
            run(pin + QStringLiteral(".click()"));
            QTRY_COMPARE_WITH_TIMEOUT(ask(kCard + QStringLiteral(".querySelector('h2').textContent")), name,
                                      AppUnderTest::kWaitMs);
            QCOMPARE(ask(kCard + QStringLiteral(".querySelector('.distance').textContent")),
                     listed.value(name));
            // The tapped pin stands out until the map is tapped.
            QCOMPARE(ask(kPins + QStringLiteral("[%1].querySelector('.pin.chosen') !== null").arg(i)),
                     QStringLiteral("true"));
            run(QStringLiteral("map.fire('click')"));
            QTRY_COMPARE_WITH_TIMEOUT(ask(QStringLiteral("document.querySelectorAll('.pin.chosen').length")),
                                      QStringLiteral("0"), AppUnderTest::kWaitMs);
            ++compared;
        }
        QVERIFY2(compared > 0, "no pin of a listed company in view");
    }

    // A held search: the map shows its results; moved, it offers "search this area", which searches again
    // around the map's centre and shows what it finds at the view the user left.
    void theMapShowsTheSearchAndSearchesThisArea()
    {
        auto* home = m_app.screenAs<HomeScreen>();
        QVERIFY(home);
        if (home->mapVisible())
            m_app.driver().tap(m_app.find(QStringLiteral("leftHalf")));
        QQuickItem* box = m_app.find(QStringLiteral("searchBox"));
        QVERIFY(box);
        m_app.driver().tap(box);
        QQuickItem* input = AppUnderTest::findIn(box, QStringLiteral("input"));
        QTRY_VERIFY_WITH_TIMEOUT(input && input->hasActiveFocus(), AppUnderTest::kWaitMs);
        for (const char c : QByteArray("pekarna"))
            QTest::keyClick(m_app.window(), c);
        QQuickItem* searchButton = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((searchButton = m_app.find(QStringLiteral("searchButton"))) != nullptr,
                                 AppUnderTest::kWaitMs);
        m_app.driver().tap(searchButton);
        QTRY_VERIFY_WITH_TIMEOUT(AppState::searchResults() && !AppState::searchResults()->isEmpty(),
                                 AppUnderTest::kWaitMs);
        const QList<int> found = *AppState::searchResults();

        // The footer's map half: the search steps aside, the map shows its results and no others.
        m_app.driver().tap(m_app.find(QStringLiteral("rightHalf")));
        QTRY_VERIFY_WITH_TIMEOUT(home->mapVisible(), AppUnderTest::kWaitMs);
        QVERIFY(!home->searchResultVisible());
        QVERIFY(pageReady());
        QCOMPARE(pinIds(), sorted(found));
        QVERIFY(!home->searchAreaOffered());

        // The user moves the map (the page hears a finger as a drag start; here the flag stands for it).
        run(QStringLiteral("userMoved = true; map.panBy([-300, -200], {animate: false})"));
        QTRY_VERIFY_WITH_TIMEOUT(home->searchAreaOffered(), AppUnderTest::kWaitMs);
        const QString moved = ask(kView);
        QQuickItem* button = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((button = m_app.find(QStringLiteral("searchThisArea"))) != nullptr,
                                 AppUnderTest::kWaitMs);
        m_app.driver().tap(button);
        QTRY_VERIFY_WITH_TIMEOUT(!home->searchAreaOffered() &&
                                     home->mapUrl().contains(QStringLiteral("#view=")),
                                 AppUnderTest::kWaitMs);
        QVERIFY(pageReady());
        // What the area's search found stands on the map, which opened where the user had left it.
        QVERIFY(AppState::searchResults() && !AppState::searchResults()->isEmpty());
        QCOMPARE(pinIds(), sorted(*AppState::searchResults()));
        // The same zoom and the same centre, to a few pixels (one is 0.0004° across at this zoom).
        const QStringList was = moved.split(' ');
        const QStringList is = ask(kView).split(' ');
        QCOMPARE(is.value(0), was.value(0));
        QVERIFY2(std::abs(is.value(1).toDouble() - was.value(1).toDouble()) < 15e-4,
                 qPrintable(moved + " / " + is.join(" ")));
        QVERIFY2(std::abs(is.value(2).toDouble() - was.value(2).toDouble()) < 15e-4,
                 qPrintable(moved + " / " + is.join(" ")));

        // The list half brings the search back.
        m_app.driver().tap(m_app.find(QStringLiteral("leftHalf")));
        QTRY_VERIFY_WITH_TIMEOUT(home->searchResultVisible(), AppUnderTest::kWaitMs);
    }

private:
    QObject* page() const { return AppState::mapView(); }

    // The companies the page has pins for, by id (the page orders them from the device's position).
    QList<int> pinIds()
    {
        QList<int> ids;
        for (const QString& id : ask(QStringLiteral("setup.pins.map((p) => p.id).join(',')")).split(','))
            ids.append(id.toInt());
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    static QList<int> sorted(QList<int> ids)
    {
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    void run(const QString& script)
    {
        QVERIFY(page());
        QVERIFY(QMetaObject::invokeMethod(page(), "runJavaScript", Q_ARG(QString, script)));
    }

    // The value of a page expression, as text: the page puts it into its title, which the view reports.
    QString ask(const QString& expression)
    {
        const QString marker = QStringLiteral("=%1=").arg(++m_asked);
        run(QStringLiteral("document.title = '%1' + String(%2)").arg(marker, expression));
        if (!QTest::qWaitFor(
                [&] { return page() && page()->property("title").toString().startsWith(marker); },
                AppUnderTest::kWaitMs))
            return QStringLiteral("(no answer)");
        return page()->property("title").toString().mid(marker.size());
    }

    // The map page of the service has drawn its map and pins.
    bool pageReady()
    {
        return QTest::qWaitFor(
            [&] {
                QObject* view = page();
                // Its script has run (the pins' pictures may still be arriving).
                return view && view->property("url").toUrl().path() == ScreenBase::MAP_PAGE_PATH &&
                       ask(QStringLiteral("typeof map === 'object' && !!") + kPin) == QStringLiteral("true");
            },
            AppUnderTest::kWaitMs);
    }

    E2eFixture m_e2e;
    AppUnderTest& m_app = m_e2e.app;
    int m_asked = 0;
};

VELMORA_E2E_MAIN(MapPageTest)

#include "MapPage_test.moc"
