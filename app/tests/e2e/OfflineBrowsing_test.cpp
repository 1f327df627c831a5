// The app while its service cannot be reached, started from the list an earlier run stored: the map says
// so in the interface language and comes by itself once the service is back; a company opened from the
// list shows its stored record with the way back and a retry that shows the whole detail once the
// service answers again.

#include "E2eFixture.h"
#include "data/AppState.h"
#include "data/LocalStore.h"
#include "data/languages/ILanguage.h"
#include "data/languages/L.h"
#include "screen/browsing/DetailScreen.h"
#include "screen/browsing/HomeScreen.h"

#include <QtTest>

class OfflineBrowsingTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(m_e2e.start(), qPrintable(m_e2e.error()));
        QVERIFY(!AppState::getKovalith().isEmpty());
        // Written now rather than a second after the list, as the app does by itself.
        AppState::store().flush();
        m_app.stop();
        m_service.stop();
        QVERIFY2(m_e2e.startApp(), qPrintable(m_e2e.error()));
        QVERIFY(AppState::offline());
    }

    void cleanupTestCase() { m_e2e.stop(); }

    void theMapSaysItIsMissingAndComesWithTheService()
    {
        auto* home = m_app.screenAs<HomeScreen>();
        QVERIFY(home);
        m_app.tapOnScreen(QStringLiteral("rightHalf"));
        QTRY_VERIFY_WITH_TIMEOUT(home->mapOffline(), AppUnderTest::kWaitMs);
        QVERIFY(home->mapVisible());
        // Ours, in the interface language, and not the engine's page.
        QQuickItem* text = m_app.find(QStringLiteral("mapOfflineText"));
        QVERIFY(text);
        QCOMPARE(text->property("text").toString(), L::current().MAP_OFFLINE());
        QVERIFY(m_app.find(QStringLiteral("mapRetry")));
        QVERIFY(AppState::mapView());
        QVERIFY(!AppState::mapView()->property("visible").toBool());

        // Nobody taps: the page comes once the service is back.
        QVERIFY2(m_service.serveAgain(), qPrintable(m_service.error()));
        QTRY_VERIFY_WITH_TIMEOUT(!home->mapOffline(), AppUnderTest::kWaitMs);
        QVERIFY(AppState::mapView()->property("visible").toBool());
        QVERIFY(!m_app.find(QStringLiteral("mapOffline")));
        QCOMPARE(AppState::mapView()->property("url").toUrl().path(), ScreenBase::MAP_PAGE_PATH);

        m_app.tapOnScreen(QStringLiteral("leftHalf"));
        QVERIFY(!home->mapVisible());
        m_service.stop();
    }

    void aCompanyShowsItsStoredRecordAndTheRetryBringsTheRest()
    {
        QQuickItem* list = m_app.find(QStringLiteral("companyList"));
        QVERIFY(list);
        QTRY_VERIFY_WITH_TIMEOUT(!AppUnderTest::visibleOf<MainListItemRenderer>(list).isEmpty(),
                                 AppUnderTest::kWaitMs);
        MainListItemRenderer* row = AppUnderTest::visibleOf<MainListItemRenderer>(list).first();
        const QString name = row->name();
        m_app.driver().tap(row);
        QVERIFY(m_app.waitForScreen(Main::DETAIL_SCREEN));
        auto* detail = m_app.screenAs<DetailScreen>();
        QVERIFY(detail);
        QTRY_COMPARE_WITH_TIMEOUT(detail->status(), DetailScreen::Status::Stored, AppUnderTest::kWaitMs);
        // Nothing covers it: the header names the company, the note says what is missing.
        QVERIFY(!AppState::alertPresent());
        QCOMPARE(m_app.find(QStringLiteral("title"))->property("text").toString(), name);
        QCOMPARE(m_app.find(QStringLiteral("offlineText"))->property("text").toString(),
                 L::current().OFFLINE_STORED_RECORD());
        QVERIFY(m_app.find(QStringLiteral("detailColumn")));

        // The way back works offline, with a tap: a phone without a back key has only the arrow.
        m_app.tapOnScreen(QStringLiteral("backArrow"));
        QVERIFY(m_app.waitForScreen(Main::HOME_SCREEN));

        m_app.driver().tap(
            AppUnderTest::visibleOf<MainListItemRenderer>(m_app.find(QStringLiteral("companyList"))).first());
        QVERIFY(m_app.waitForScreen(Main::DETAIL_SCREEN));
        detail = m_app.screenAs<DetailScreen>();
        QTRY_COMPARE_WITH_TIMEOUT(detail->status(), DetailScreen::Status::Stored, AppUnderTest::kWaitMs);

        // The service is back: the retry shows the whole detail, the note goes.
        QVERIFY2(m_service.serveAgain(), qPrintable(m_service.error()));
        m_app.tapOnScreen(QStringLiteral("offlineRetry"));
        QTRY_COMPARE_WITH_TIMEOUT(detail->status(), DetailScreen::Status::Shown, AppUnderTest::kWaitMs);
        QVERIFY(!m_app.find(QStringLiteral("offlineNote")));
        QCOMPARE(detail->name(), name);
    }

private:
    E2eFixture m_e2e;
    ServiceProcess& m_service = m_e2e.service;
    AppUnderTest& m_app = m_e2e.app;
};

VELMORA_E2E_MAIN(OfflineBrowsingTest)

#include "OfflineBrowsing_test.moc"
