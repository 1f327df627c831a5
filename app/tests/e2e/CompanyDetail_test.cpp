// The app against the real service: a company opened from the home list, followed, and rated by a demo
// owner. Each step is checked on the service's side, not in the app's own state.

#include "E2eFixture.h"
#include "ServiceDatabase.h"
#include "data/AppState.h"
#include "data/languages/ILanguage.h"
#include "data/languages/L.h"
#include "data/push/PushNotificationHelper.h"
#include "screen/browsing/DetailScreen.h"
#include "screen/browsing/HomeScreen.h"
#include "visuals/RatingStar.h"

#include <QJsonArray>
#include <QtTest>

namespace {

// Scrolls the flickable so that `item`, inside it, lies wholly in its view.
void bringIntoView(QQuickItem* flickable, QQuickItem* item)
{
    auto* content = flickable->property("contentItem").value<QQuickItem*>();
    const double top = item->mapToItem(content, QPointF()).y();
    const double y = flickable->property("contentY").toDouble();
    if (top < y || top + item->height() > y + flickable->height())
        flickable->setProperty("contentY", std::max(0.0, top - flickable->height() / 2));
}

} // namespace

class CompanyDetailTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(m_e2e.start(), qPrintable(m_e2e.error()));
        // The token the app's push registration made for this device.
        QTRY_VERIFY(!PushNotificationHelper::getToken().isEmpty());
        m_device = PushNotificationHelper::getToken();
    }

    void cleanupTestCase() { m_e2e.stop(); }

    void opensACompanyFromTheList()
    {
        QQuickItem* list = m_app.find(QStringLiteral("companyList"));
        QVERIFY(list);
        QTRY_VERIFY_WITH_TIMEOUT(!AppUnderTest::visibleOf<MainListItemRenderer>(list).isEmpty(),
                                 AppUnderTest::kWaitMs);
        MainListItemRenderer* row = AppUnderTest::visibleOf<MainListItemRenderer>(list).first();
        m_companyId = row->item().value(QStringLiteral("id")).toInt();
        m_companyName = row->name();
        QVERIFY(m_companyId > 0);

        m_app.driver().tap(row);
        QVERIFY(m_app.waitForScreen(Main::DETAIL_SCREEN));
        auto* detail = m_app.screenAs<DetailScreen>();
        QVERIFY(detail);
        QTRY_COMPARE_WITH_TIMEOUT(detail->status(), DetailScreen::Status::Shown, AppUnderTest::kWaitMs);
        QCOMPARE(AppState::getSelectedDetail(), m_companyId);
        // The header names it, and so does the service's own record of that company.
        QQuickItem* title = m_app.find(QStringLiteral("title"));
        QVERIFY(title);
        QCOMPARE(title->property("text").toString(), m_companyName);
        const std::optional<QJsonObject> company = serviceDetail();
        QVERIFY(company);
        QCOMPARE(company->value(QLatin1String("nazev")).toString(), m_companyName);
    }

    void followingReachesTheService()
    {
        QVERIFY(m_companyId > 0);
        QCOMPARE(followsOnTheService(), 0);
        QQuickItem* heart = m_app.find(QStringLiteral("followHeart"));
        QVERIFY(heart);
        m_app.driver().tap(heart);
        QTRY_COMPARE_WITH_TIMEOUT(followsOnTheService(), 1, AppUnderTest::kWaitMs);
        QVERIFY(m_app.screenAs<DetailScreen>()->followed());
    }

    void ratingAsADemoOwnerChangesTheScore()
    {
        QVERIFY(m_companyId > 0);
        const ServiceProcess::Owner owner = m_service.owners().first();
        AppState::logIn(owner.email, owner.password);
        QTRY_VERIFY_WITH_TIMEOUT(AppState::loggedIn(), AppUnderTest::kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!AppState::alertPresent(), AppUnderTest::kWaitMs);
        const int userId = AppState::getUserInfo()->id();

        const std::optional<QJsonObject> before = serviceDetail();
        QVERIFY(before);
        const double scoreBefore = before->value(QLatin1String("hodnoceni")).toDouble();

        // One star: the demo raters give two to five, so the mean must move.
        QQuickItem* stars = m_app.find(QStringLiteral("ratingStars"));
        QVERIFY(stars);
        bringIntoView(m_app.find(QStringLiteral("detailColumn")), stars);
        RatingStar* first = nullptr;
        for (RatingStar* star : AppUnderTest::visibleOf<RatingStar>(stars)) {
            if (star->rating() == 1)
                first = star;
        }
        QVERIFY(first);
        m_app.driver().tap(first);

        // The confirmation, answered YES with a tap on its button.
        const QString yes = L::current().YES();
        QQuickItem* yesButton = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((yesButton = buttonLabelled(yes)) != nullptr, AppUnderTest::kWaitMs);
        m_app.driver().tap(yesButton);

        double scoreAfter = scoreBefore;
        const auto scoreMoved = [&] {
            const std::optional<QJsonObject> company = serviceDetail();
            scoreAfter = company ? company->value(QLatin1String("hodnoceni")).toDouble() : scoreBefore;
            return scoreAfter != scoreBefore;
        };
        QTRY_VERIFY_WITH_TIMEOUT(scoreMoved(), AppUnderTest::kWaitMs);
        QVERIFY2(scoreAfter < scoreBefore || scoreBefore == 0,
                 qPrintable(QStringLiteral("%1 before, %2 after").arg(scoreBefore).arg(scoreAfter)));
        // Stored as this owner's one star for this company.
        QCOMPARE(ServiceDatabase(m_service.databasePath())
                     .integer("SELECT value FROM rating WHERE user_id = ? AND company_id = ?",
                              {userId, m_companyId}),
                 std::optional<qint64>(1));

        // The detail shows the service's new mean and count without being opened again.
        auto* detail = m_app.screenAs<DetailScreen>();
        QVERIFY(detail);
        const std::optional<QJsonObject> after = serviceDetail();
        QVERIFY(after);
        QTRY_COMPARE_WITH_TIMEOUT(detail->score(), after->value(QLatin1String("hodnoceni")).toDouble(),
                                  AppUnderTest::kWaitMs);
        QCOMPARE(detail->ratingsCountText(),
                 L::current().RATINGS_COUNT_(after->value(QLatin1String("pocetHodnoceni")).toInt()));
        QCOMPARE(stars->property("rating").toDouble(), detail->score());

        // The back key leaves at once: the tapped answer took no focus from the screen.
        m_app.driver().pressBackKey();
        QCOMPARE(m_app.main()->currentScreen(), Main::HOME_SCREEN);
    }

private:
    std::optional<QJsonObject> serviceDetail()
    {
        const std::optional<QJsonObject> reply =
            m_service.getJson(QStringLiteral("/json_detail.2.0.1.php?id=%1").arg(m_companyId));
        if (!reply)
            return std::nullopt;
        const QJsonArray companies = reply->value(QLatin1String("kovalith")).toArray();
        return companies.size() == 1 ? std::optional(companies.first().toObject()) : std::nullopt;
    }

    // How many times the service has this device following the company (0 or 1).
    qint64 followsOnTheService() const
    {
        return ServiceDatabase(m_service.databasePath())
            .integer("SELECT count(*) FROM follow JOIN device ON device.id = follow.device_id "
                     "WHERE device.token = ? AND follow.company_id = ?",
                     {m_device, m_companyId})
            .value_or(-1);
    }

    QQuickItem* buttonLabelled(const QString& text) const
    {
        for (QQuickItem* item : AppUnderTest::visibleOf<QQuickItem>(m_app.window()->contentItem())) {
            if (item->inherits("QQuickAbstractButton") && item->property("text").toString() == text)
                return item;
        }
        return nullptr;
    }

    E2eFixture m_e2e;
    ServiceProcess& m_service = m_e2e.service;
    AppUnderTest& m_app = m_e2e.app;
    int m_companyId = 0;
    // The device's push token; the service keys what a device follows by it.
    QString m_device;
    QString m_companyName;
};

VELMORA_E2E_MAIN(CompanyDetailTest)

#include "CompanyDetail_test.moc"
