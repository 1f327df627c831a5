/*
 * Drives the edit hub of a logged-in owner against a fake platform and checks what a tap, a load
 * or the back arrow leads to. Most tests build the hub as a plain C++ object, tap it by action
 * name, and read the outcome from a signal spy and the fake's alerts; two load it as QML in a test
 * window, where layout and real presses count. The company record goes into the store before the
 * hub is built, or is left out to make the hub request it. Network replies wait until a test
 * delivers them, so the loading state can be checked in between.
 */
#include "Main.h"
#include "ScreenTestWindow.h"
#include "data/AppState.h"
#include "data/languages/L.h"
#include "fakes/OwnerFixture.h"
#include "screen/editing/EditItemHubScreen.h"

#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {

// Stands for the busy alert in the outcome column, beside screen names and "" for no effect; the
// angle brackets keep it apart from a real alert title.
const QString busy = QStringLiteral("<busy>");
// The canned reply is registered under this exact target, so a hub that asks for another id or
// script version would not get it.
const QString detailPath = QStringLiteral("/json_detail.2.0.1.php?id=12");

} // namespace

// The edit hub: which tile opens what for a company with premium running, run out or never bought, with
// each upload still running or not; the record loaded when the store lacks it; the way back.
class EditItemHubTest : public QObject {
    Q_OBJECT
    std::unique_ptr<FakePlatform> fake;
    std::unique_ptr<EditItemHubScreen> hub;
    std::unique_ptr<QSignalSpy> events;

    // Builds the hub without a QML engine. A test that needs a stored record must store it before
    // this call.
    void show()
    {
        hub = std::make_unique<EditItemHubScreen>();
        // Attached before the hub is completed, so an event raised during completion is recorded
        // too.
        events = std::make_unique<QSignalSpy>(hub.get(), &Screen::screenEvent);
        // A QML engine makes these two calls around setting the properties; with a hub made by
        // hand the test has to make them.
        static_cast<QQmlParserStatus&>(*hub).classBegin();
        static_cast<QQmlParserStatus&>(*hub).componentComplete();
    }
    // Searches the rows in order and returns the first tile with this action. Without a match the
    // map is empty, so a label read from it is an empty string and the comparison fails instead of
    // crashing.
    QVariantMap tileOf(const QString& action) const
    {
        for (const QVariant& row : hub->tiles()) {
            for (const QVariant& tile : row.toList()) {
                if (tile.toMap().value("action") == action)
                    return tile.toMap();
            }
        }
        return {};
    }
    // What a tap on the tile did: the screen raised, the busy alert, or nothing ("").
    QString outcomeOf(const QString& action)
    {
        // Alerts shown earlier stay in the list, so only a growing count proves that this tap
        // raised one.
        const int alertsBefore = int(fake->alerts.shown.size());
        hub->tap(action);
        // Taking the event out leaves the spy empty for the next tap. A screen event wins over an
        // alert if a tap caused both.
        if (!events->isEmpty())
            return events->takeFirst().first().toString();
        if (fake->alerts.shown.size() > alertsBefore) {
            const auto& alert = fake->alerts.shown.last();
            // Title, text and the single button must all match; otherwise the bare title is
            // returned and shows up in the failed comparison.
            if (alert.title == "Wait" && alert.message == "Processing previous request" &&
                alert.buttons == QStringList{"OK"})
                return busy;
            return alert.title;
        }
        return {};
    }

private slots:
    // Qt Test runs this before each data row as well, so upload flags, alerts and requests are set
    // up on a new fake every time.
    void init()
    {
        fake = std::make_unique<FakePlatform>();
        fake->useDevice("Android Linux", {480, 800}, 240);
        // The expected labels and alert texts below are the English ones.
        L::setEnglish();
        OwnerFixture::logIn(*fake);
        AppState::setEditedId(OwnerFixture::companyId);
    }
    void cleanup()
    {
        // The spy goes before the hub it watches, and the hub before the platform it was built on.
        events.reset();
        hub.reset();
        fake.reset();
    }

    void tilesFollowPremiumAndTheUploads_data()
    {
        QTest::addColumn<QString>("premiumEnd");
        QTest::addColumn<bool>("uploadingOffer");
        QTest::addColumn<bool>("uploadingProfile");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("outcome");
        // The virtual clock stands at 15. 6. 2026 12:00.
        const QString active = "2026-07-01 00:00:00";
        // One minute before the clock, on the same day: premium ends at a time, not at the end of
        // its date.
        const QString expired = "2026-06-15 11:59:00";
        const QString none;
        QTest::newRow("active: premium tile does nothing") << active << false << false << "activatePremium"
                                                           << "";
        QTest::newRow("active: message") << active << false << false << "sendPush" << Main::SEND_PUSH_SCREEN;
        QTest::newRow("active: offer")
            << active << false << false << "setOffer" << Main::EDIT_COMPANY_OFFER_SCREEN;
        QTest::newRow("active: offer while one uploads") << active << true << false << "setOffer" << busy;
        QTest::newRow("active: picture while one uploads") << active << false << true << "selectPic" << busy;
        // The two upload flags are separate: a running offer upload blocks the offer tile but not
        // the picture tile.
        QTest::newRow("active: picture while an offer uploads")
            << active << true << false << "selectPic" << Main::EDIT_COMPANY_PICTURE_SCREEN;
        QTest::newRow("expired: premium tile")
            << expired << false << false << "activatePremium" << Main::ACTIVATE_PREMIUM_SCREEN;
        QTest::newRow("expired: message")
            << expired << false << false << "sendPush" << Main::ACTIVATE_PREMIUM_SCREEN;
        // Premium is checked before the upload: without it the offer tile leads to the purchase
        // even while an offer uploads. The picture tile needs no premium, so in the next row only
        // the upload stops it.
        QTest::newRow("expired: offer while one uploads")
            << expired << true << false << "setOffer" << Main::ACTIVATE_PREMIUM_SCREEN;
        QTest::newRow("expired: picture while one uploads")
            << expired << false << true << "selectPic" << busy;
        QTest::newRow("none: offer") << none << false << false << "setOffer" << Main::ACTIVATE_PREMIUM_SCREEN;
        QTest::newRow("none: picture")
            << none << false << false << "selectPic" << Main::EDIT_COMPANY_PICTURE_SCREEN;
        QTest::newRow("none: picture while one uploads") << none << false << true << "selectPic" << busy;
        // Both flags are set here and in the next row to show that these tiles ignore uploads.
        QTest::newRow("social") << none << true << true << "selectSocial" << Main::EDIT_SOCIAL_SCREEN;
        QTest::newRow("contacts") << none << true << true << "setContact" << Main::EDIT_CONTACTS_SCREEN;
        QTest::newRow("address") << none << false << false << "setGeo" << Main::EDIT_COMPANY_ADDRESS_SCREEN;
        QTest::newRow("basic information")
            << none << false << false << "setCompany" << Main::EDIT_BASIC_INFO_SCREEN;
        QTest::newRow("opening hours")
            << expired << false << false << "showOpeningHours" << Main::EDIT_OPENING_HOURS_SCREEN;
    }
    void tilesFollowPremiumAndTheUploads()
    {
        QFETCH(QString, premiumEnd);
        QFETCH(bool, uploadingOffer);
        QFETCH(bool, uploadingProfile);
        QFETCH(QString, action);
        QFETCH(QString, outcome);
        QJsonObject record = OwnerFixture::company();
        // An empty end date adds no key at all, which is how the "none" rows stand for a company
        // that never bought premium.
        if (!premiumEnd.isEmpty())
            record.insert("premiumEndDate", premiumEnd);
        OwnerFixture::storeCompany(record);
        show();
        // The flags are read at the tap, not when the hub is built.
        AppState::setUploadingOffer(uploadingOffer);
        AppState::setUploadingProfile(uploadingProfile);
        QCOMPARE(outcomeOf(action), outcome);
        if (outcome == busy)
            QCOMPARE(fake->alerts.visible().size(), 1); // the hub stays, under the alert
    }

    void premiumTileNamesTheEndDate_data()
    {
        QTest::addColumn<QString>("premiumEnd");
        QTest::addColumn<QString>("label");
        // The date is written without leading zeros: 2026-07-01 becomes 1. 7. 2026.
        QTest::newRow("active") << "2026-07-01 00:00:00"
                                << "Premium active until 1. 7. 2026";
        QTest::newRow("ran out a minute ago") << "2026-06-15 11:59:00"
                                              << "Activate your premium";
        QTest::newRow("never bought") << ""
                                      << "Activate your premium";
    }
    void premiumTileNamesTheEndDate()
    {
        QFETCH(QString, premiumEnd);
        QFETCH(QString, label);
        QJsonObject record = OwnerFixture::company();
        if (!premiumEnd.isEmpty())
            record.insert("premiumEndDate", premiumEnd);
        OwnerFixture::storeCompany(record);
        show();
        QCOMPARE(tileOf("activatePremium").value("label").toString(), label);
        QCOMPARE(hub->title(), QString("Pekárna"));
        // The number of rows is the same whether premium is active, expired or was never bought.
        QCOMPARE(hub->tiles().size(), 6);
    }

    void detailTileOpensTheDetailThatReturnsHere()
    {
        OwnerFixture::storeCompany();
        show();
        QCOMPARE(outcomeOf("showDetail"), Main::DETAIL_SCREEN);
        QCOMPARE(AppState::getSelectedDetail(), OwnerFixture::companyId);
        // The hub leaves its own name as the last screen, which gives the detail its way back.
        QCOMPARE(AppState::getLastScreenEvent(), Main::EDIT_ITEM_HUB_SCREEN);
    }

    void backArrowGoesHome()
    {
        OwnerFixture::storeCompany();
        show();
        QVERIFY(hub->hasBackArrow());
        hub->backArrowTapped();
        QCOMPARE(events->takeFirst().first().toString(), Main::HOME_SCREEN);
        // After leaving, the hub no longer reacts to keys.
        QVERIFY(!hub->listensForKeys());
    }

    void aMissingRecordIsLoadedUnderTheWaitingIcon()
    {
        // Nothing was stored, so the hub starts by loading. The request stays pending until
        // deliverAll, which lets the checks below see the waiting state.
        show();
        QCOMPARE(hub->status(), EditItemHubScreen::Status::Loading);
        QVERIFY(hub->hasHeader());
        QVERIFY(hub->hasBackArrow());
        QVERIFY(hub->tiles().isEmpty());
        QCOMPARE(fake->alerts.visible().size(), 1);
        QVERIFY(fake->alerts.visible().front().waitingIcon);
        // Filtering by path counts the detail requests alone; exactly one means the load was not
        // sent twice.
        QCOMPARE(fake->http.pendingTargets().filter("/json_detail").size(), 1);
        hub->tap("setContact"); // nothing to tap yet
        QVERIFY(events->isEmpty());

        fake->http.replyTo(detailPath, OwnerFixture::detailReply());
        fake->http.deliverAll();
        QCOMPARE(hub->status(), EditItemHubScreen::Status::Shown);
        QCOMPARE(hub->title(), QString("Pekárna"));
        QVERIFY(fake->alerts.visible().isEmpty());
        QCOMPARE(outcomeOf("setContact"), Main::EDIT_CONTACTS_SCREEN);
    }

    void aFailedLoadSaysSoAndCanBeRetried_data()
    {
        QTest::addColumn<bool>("ioError");
        QTest::newRow("I/O error") << true;
        QTest::newRow("a reply that is no company list") << false;
    }
    void aFailedLoadSaysSoAndCanBeRetried()
    {
        QFETCH(bool, ioError);
        show();
        if (ioError)
            fake->http.fail(0);
        else
            fake->http.respond(0, "<html>busy</html>");
        // A transport error and an unreadable body end in the same state: a failure text, no
        // waiting icon left over, and the back arrow still there as a way out.
        QCOMPARE(hub->status(), EditItemHubScreen::Status::Failed);
        QVERIFY(!hub->failureText().isEmpty());
        QVERIFY(fake->alerts.visible().isEmpty());
        QVERIFY(hub->hasBackArrow());

        // Retrying returns to Loading and asks for the record again, so the reply registered next
        // can complete it.
        hub->retry();
        QCOMPARE(hub->status(), EditItemHubScreen::Status::Loading);
        fake->http.replyTo(detailPath, OwnerFixture::detailReply());
        fake->http.deliverAll();
        QCOMPARE(hub->status(), EditItemHubScreen::Status::Shown);
    }

    void aCompanyHiddenByTheOperatorSaysWhyAboveItsTiles()
    {
        QJsonObject record = OwnerFixture::company();
        record.insert("operatorHidden", "Podvodná nabídka");
        OwnerFixture::storeCompany(record);
        ScreenTestWindow window;
        QQuickItem* root = window.show("EditItemHubScreen { width: 480; height: 800 }");
        QVERIFY(root);
        auto* view = qobject_cast<EditItemHubScreen*>(root);
        QCOMPARE(view->operatorNotice(), QString("Hidden by the operator: Podvodná nabídka"));
        // Grabbing the window forces layout and polish; the notice's height means nothing before
        // that.
        window.window().grabWindow();
        QQuickItem* notice = ScreenTestWindow::itemNamed(root, "operatorNotice");
        QVERIFY(notice && notice->isVisible() && notice->height() > 0);
        QCOMPARE(view->tiles().size(), 6); // editing goes on as before

        // Shown again: the next record has no reason, and the hub no notice.
        OwnerFixture::storeCompany();
        // This builds a second, windowless hub that reads the replaced record; the one in the
        // window is not checked again.
        show();
        QVERIFY(hub->operatorNotice().isEmpty());
    }

    // The view: six rows of tiles, and a tap on a tile's icon runs its handler.
    void viewShowsTheTilesAndTapsThem()
    {
        OwnerFixture::storeCompany();
        ScreenTestWindow window;
        QQuickItem* root = window.show("EditItemHubScreen { width: 480; height: 800 }");
        QVERIFY(root);
        auto* view = qobject_cast<EditItemHubScreen*>(root);
        QVERIFY(view);
        // The window created this hub, so the shared spy from show() does not watch it.
        QSignalSpy raised(view, &Screen::screenEvent);
        window.window().grabWindow();
        QQuickItem* tile = ScreenTestWindow::itemNamed(root, "tile_setGeo");
        QVERIFY(tile && tile->width() > 0 && tile->isVisible());
        QVERIFY(ScreenTestWindow::itemNamed(root, "tile_showDetail"));
        QVERIFY(ScreenTestWindow::itemNamed(root, "tile_activatePremium"));
        // The press goes to the tile's centre in scene coordinates, which are valid only after the
        // grab above has laid the tiles out.
        window.press(tile->mapToScene(QPointF(tile->width() / 2, tile->height() / 2)));
        // Keeps the event loop running until the signal arrives or the wait times out, as the tap
        // need not be handled within the press itself.
        QTRY_COMPARE(raised.count(), 1);
        QCOMPARE(raised.first().first().toString(), Main::EDIT_COMPANY_ADDRESS_SCREEN);
    }
};

QTEST_MAIN(EditItemHubTest)
#include "EditItemHub_test.moc"
