// A demo owner edits a company end to end, against the real service: every editor's values reach the
// service and come back in the detail, the profile and offer pictures are uploaded from a photo file and
// served as new JPEGs (also an offer picture whose upload passes a mebibyte), premium changes the hub's
// tiles, a message reaches a follower's device as unread news, and a new company opens in its hub.

#include "E2eFixture.h"
#include "data/AppState.h"
#include "data/CompanyDataContainer.h"
#include "data/languages/ILanguage.h"
#include "data/languages/L.h"
#include "data/picture/PictureDecoder.h"
#include "data/types/Company.h"
#include "fakes/CameraPhoto.h"
#include "platform/TurboJpegEncoder.h"
#include "screen/browsing/DetailScreen.h"
#include "screen/editing/EditCompanyOfferScreen.h"
#include "screen/editing/EditCompanyPictureScreen.h"
#include "screen/editing/EditItemHubScreen.h"
#include "screen/editing/EditOpeningHoursScreen.h"
#include "visuals/AlertOverlay.h"

#include <QJsonArray>
#include <QtTest>
#include <algorithm>
#include <functional>

// Drives the real app window by taps and property writes, then asks the service over HTTP what it
// stored, and compares the two. QtTest runs the private slots in the order they are declared, and
// they share one login, one app and one service, so each slot starts from the screen and data the
// one before it left. The slots work on two companies: the owner's first one, reached through
// openEditor() and openHub(), and one made midway, whose lack of premium the two slots after it
// rely on. Most slots end in the hub, where the next one can start.
class CompanyEditingTest : public QObject {
    Q_OBJECT

    E2eFixture m_e2e;
    // Members are initialised in declaration order, so this reference and the next must stay below
    // m_e2e, whose parts they bind to.
    ServiceProcess& m_service = m_e2e.service;
    AppUnderTest& m_app = m_e2e.app;
    // Holds the generated photos; QTemporaryDir deletes the directory with its files when the test
    // object goes.
    QTemporaryDir m_photos;
    int m_companyId = 0;
    int m_newCompanyId = 0;

    // The company as the service has it now.
    QJsonObject detailOnTheService(int id)
    {
        // Each call is a new request, so a value read before an edit can be compared with one read
        // after it. A failed request or an empty list gives an empty object, whose fields then
        // read as empty text or 0 and fail the comparisons instead of crashing.
        const auto reply = m_service.getJson(QStringLiteral("/json_detail.2.0.1.php?id=%1").arg(id));
        return reply ? reply->value(QStringLiteral("kovalith")).toArray().first().toObject() : QJsonObject();
    }

    // The app's own copy of the company, as opposed to detailOnTheService(). initTestCase() waits
    // until it is there, which is why the other methods use the result without a null check.
    Company* record() const { return CompanyDataContainer::defaultInstance().find(m_companyId); }

    // The hub of the owner's company, from the menu's entry under "My companies".
    void openHub()
    {
        // The screen alone is not enough: after the new company's tests the hub is also showing,
        // but for m_newCompanyId. In that case the way leads through the home screen and the menu
        // to the right company.
        if (m_app.main()->currentScreen() == Main::EDIT_ITEM_HUB_SCREEN &&
            AppState::getEditedId() == m_companyId)
            return;
        if (m_app.main()->currentScreen() != Main::HOME_SCREEN) {
            AppState::showScreen(Main::HOME_SCREEN);
            QVERIFY(m_app.waitForScreen(Main::HOME_SCREEN));
        }
        // Taken from the record at each call, because everyEditorReachesTheService() renames the
        // company and the menu entry has to match the name exactly.
        const QString name = record()->name();
        QQuickItem* entry = m_app.openMenuEntry([&](const QString& t) { return t == name; });
        QVERIFY2(entry, qPrintable(name));
        m_app.driver().tap(entry);
        QVERIFY(m_app.waitForScreen(Main::EDIT_ITEM_HUB_SCREEN));
        // The entry was found by its name only; the id proves that the hub belongs to the intended
        // company.
        QCOMPARE(AppState::getEditedId(), m_companyId);
    }

    void openEditor(const QString& action, const QString& screen)
    {
        // Editors are entered from the hub of m_companyId, so a test for the newly made company
        // must not come through here. The action completes the tile's object name: "setContact"
        // taps "tile_setContact".
        openHub();
        m_app.tapOnScreen(QStringLiteral("tile_") + action);
        QVERIFY(m_app.waitForScreen(screen));
    }

    // Flattens the rows of tiles into one list, row by row, so first() is the first tile of the
    // top row.
    QStringList tileLabels()
    {
        QStringList labels;
        for (const QVariant& row : m_app.screenAs<EditItemHubScreen>()->tiles())
            for (const QVariant& tile : row.toList())
                labels.append(tile.toMap().value(QStringLiteral("label")).toString());
        return labels;
    }

    // The picture at `url` as the service serves it.
    QImage served(const QString& url)
    {
        // A failed request or bytes that do not decode give a null image, so the callers' size
        // comparisons fail.
        const std::optional<QByteArray> bytes = m_service.get(url);
        return bytes ? QImage::fromData(*bytes, "JPEG") : QImage();
    }

    // Scrolls the shown editor to its end, where its Save button is, and taps it.
    void tapSave()
    {
        QQuickItem* page = m_app.find(QStringLiteral("editorScroller"));
        QVERIFY(page);
        // The furthest scroll position is the content's height less the visible height: 1800 of
        // content in a page of 700 gives 1100. Content shorter than the page would give a negative
        // number, hence the floor of 0.
        page->setProperty("contentY",
                          std::max(0.0, page->property("contentHeight").toDouble() - page->height()));
        // Lets the event loop run, so that the button is at its new place on screen before the tap
        // is aimed at it.
        QTest::qWait(100);
        m_app.tapOnScreen(QStringLiteral("saveButton"));
    }

    // Picks a photo of that size in the library on the shown picture editor and waits for its preview.
    void pickPhoto(QSize photo)
    {
        // The size is part of the name, so photos of different sizes do not overwrite each other:
        // 1500 by 2000 becomes photo-1500x2000.jpg.
        const QString file =
            m_photos.filePath(QStringLiteral("photo-%1x%2.jpg").arg(photo.width()).arg(photo.height()));
        QVERIFY(TourDriver::writeTestPhoto(file, photo));
        pickPhoto(file);
    }
    void pickPhoto(const QString& file)
    {
        // The profile and offer editors are both handled through this base type; on another screen
        // the cast gives null and the check below stops the helper.
        auto* editor = qobject_cast<PictureEditingScreen*>(m_app.screen());
        QVERIFY(editor);
        m_app.tapOnScreen(QStringLiteral("pictureButton"));
        // The tap and the choice are separate steps, so the choice is retried until the driver
        // accepts it. Only then can the wait for the preview mean anything.
        QVERIFY(QTest::qWaitFor([&] { return m_app.driver().choosePhoto(file); }, AppUnderTest::kWaitMs));
        QVERIFY(QTest::qWaitFor([&] { return editor->hasPicture(); }, AppUnderTest::kWaitMs));
    }

    // Whether a visible text of the window reads `text` (an alert's message, say).
    bool shows(const QString& text) const
    {
        // A std::function rather than auto, because the lambda has to name itself to descend into
        // the children. An invisible item ends the search of its whole subtree, and the text must
        // match in full, not in part.
        const std::function<bool(QQuickItem*)> in = [&](QQuickItem* item) {
            if (!item || !item->isVisible())
                return false;
            if (item->property("text").toString() == text)
                return true;
            const QList<QQuickItem*> children = item->childItems();
            return std::any_of(children.begin(), children.end(), in);
        };
        return in(m_app.window()->contentItem());
    }

private slots:
    void initTestCase()
    {
        // Later steps depend on earlier ones here: the service must run before its owners can log
        // in, and the login must be complete before the list of company ids can be read.
        QVERIFY(m_photos.isValid());
        QVERIFY2(m_e2e.start(), qPrintable(m_e2e.error()));
        const ServiceProcess::Owner owner = m_service.owners().first();
        QQuickItem* login = m_app.openMenuEntry([](const QString& t) { return t == L::current().LOGIN(); });
        QVERIFY(login);
        m_app.driver().tap(login);
        m_app.logIn(owner.email, owner.password);
        QVERIFY(!AppState::getUserCompanyIDs().isEmpty());
        m_companyId = AppState::getUserCompanyIDs().first();
        // The id is known before the record has to be, so this waits for the record itself;
        // openHub() and the picture tests dereference it.
        QTRY_VERIFY_WITH_TIMEOUT(record(), AppUnderTest::kWaitMs);
    }

    // QtTest calls this even when initTestCase() failed, so stop() can also meet a fixture that
    // did not start completely.
    void cleanupTestCase() { m_e2e.stop(); }

    void everyEditorReachesTheService()
    {
        // Values are written to the screen's properties instead of being typed; Save is still
        // tapped. The name carries an ampersand and accented letters on purpose to be compared: a
        // form field sent without escaping would end at the "&".
        openEditor(QStringLiteral("setCompany"), Main::EDIT_BASIC_INFO_SCREEN);
        m_app.screen()->setProperty("nazev", QStringLiteral("Pekárna U Mostu & syn"));
        m_app.screen()->setProperty("ico", QStringLiteral("87654321"));
        m_app.screen()->setProperty("popis", QStringLiteral("Chléb, rohlíky a koláče."));
        m_app.tapOnScreen(QStringLiteral("saveButton"));
        // Saving the basic information and the opening hours is answered by an alert, and the hub
        // follows once its button is tapped. The contact, social and address editors return to the
        // hub without one.
        m_app.tapAlertButton();
        QVERIFY(m_app.waitForScreen(Main::EDIT_ITEM_HUB_SCREEN));

        openEditor(QStringLiteral("setContact"), Main::EDIT_CONTACTS_SCREEN);
        m_app.screen()->setProperty("phone", QStringLiteral("+420 777 123 456"));
        m_app.screen()->setProperty("web", QStringLiteral("www.pekarna-u-mostu.cz"));
        m_app.tapOnScreen(QStringLiteral("saveButton"));
        QVERIFY(m_app.waitForScreen(Main::EDIT_ITEM_HUB_SCREEN));

        openEditor(QStringLiteral("selectSocial"), Main::EDIT_SOCIAL_SCREEN);
        m_app.screen()->setProperty("facebook", QStringLiteral("https://facebook.com/pekarnaumostu"));
        m_app.tapOnScreen(QStringLiteral("saveButton"));
        QVERIFY(m_app.waitForScreen(Main::EDIT_ITEM_HUB_SCREEN));

        openEditor(QStringLiteral("setGeo"), Main::EDIT_COMPANY_ADDRESS_SCREEN);
        m_app.screen()->setProperty("street", QStringLiteral("Karlova 12"));
        m_app.screen()->setProperty("city", QStringLiteral("Praha"));
        m_app.screen()->setProperty("psc", QStringLiteral("110 00"));
        m_app.screen()->setProperty("lat", QStringLiteral("50.0865"));
        m_app.screen()->setProperty("lon", QStringLiteral("14.4175"));
        m_app.tapOnScreen(QStringLiteral("saveButton"));
        QVERIFY(m_app.waitForScreen(Main::EDIT_ITEM_HUB_SCREEN));

        openEditor(QStringLiteral("showOpeningHours"), Main::EDIT_OPENING_HOURS_SCREEN);
        auto* hours = m_app.screenAs<EditOpeningHoursScreen>();
        // The times are set only once the editor's status is Shown, not merely once its screen is
        // open.
        QVERIFY(QTest::qWaitFor([&] { return hours->status() == EditingScreen::Status::Shown; },
                                AppUnderTest::kWaitMs));
        // Slots 0 and 1 are the first day's opening and closing times, as the check of "from" and
        // "until" further down shows.
        hours->setTime(0, QStringLiteral("7:00"));
        hours->setTime(1, QStringLiteral("18:30"));
        m_app.tapOnScreen(QStringLiteral("saveButton"));
        m_app.tapAlertButton();
        QVERIFY(m_app.waitForScreen(Main::EDIT_ITEM_HUB_SCREEN));

        // Read once, after all five editors have saved, so an editor that wiped a field saved by
        // an earlier one is noticed too.
        const QJsonObject saved = detailOnTheService(m_companyId);
        QCOMPARE(saved.value("nazev").toString(), QString("Pekárna U Mostu & syn"));
        QCOMPARE(saved.value("ico").toString(), QString("87654321"));
        QCOMPARE(saved.value("info").toString(), QString("Chléb, rohlíky a koláče."));
        QCOMPARE(saved.value("telefon").toString(), QString("+420 777 123 456"));
        QCOMPARE(saved.value("www").toString(), QString("www.pekarna-u-mostu.cz"));
        QCOMPARE(saved.value("facebook").toString(), QString("https://facebook.com/pekarnaumostu"));
        QCOMPARE(saved.value("ulice").toString(), QString("Karlova 12"));
        QCOMPARE(saved.value("psc").toString(), QString("110 00"));
        QCOMPARE(saved.value("gps_lat").toDouble(), 50.0865);
        // Opening hours have a request of their own; the first entry of its data is Monday.
        const auto week = m_service.getJson(QStringLiteral("/api/get/opening-hours/%1").arg(m_companyId));
        QVERIFY(week);
        const QJsonObject monday = week->value("data").toArray().first().toObject();
        QCOMPARE(monday.value("from").toString(), QString("7:00"));
        QCOMPARE(monday.value("until").toString(), QString("18:30"));

        // The detail shows what the service holds.
        m_app.tapOnScreen(QStringLiteral("tile_showDetail"));
        QVERIFY(m_app.waitForScreen(Main::DETAIL_SCREEN));
        auto* detail = m_app.screenAs<DetailScreen>();
        // The screen can open before it has the new data, so the name is polled. Once it is right,
        // the other fields are compared at once.
        QTRY_COMPARE_WITH_TIMEOUT(detail->name(), QString("Pekárna U Mostu & syn"), AppUnderTest::kWaitMs);
        QCOMPARE(detail->phone(), QString("+420 777 123 456"));
        QVERIFY2(detail->addressText().contains("Karlova 12"), qPrintable(detail->addressText()));
        QVERIFY(detail->facebookLinked());
        m_app.tapOnScreen(QStringLiteral("backArrow"));
        QVERIFY(m_app.waitForScreen(Main::EDIT_ITEM_HUB_SCREEN));
    }

    void aNewCompanyOpensInItsHub()
    {
        // The previous test ended in the hub of the other company, and the menu is opened from the
        // home screen.
        AppState::showScreen(Main::HOME_SCREEN);
        QVERIFY(m_app.waitForScreen(Main::HOME_SCREEN));
        QQuickItem* add =
            m_app.openMenuEntry([](const QString& t) { return t == L::current().ADD_COMPANY(); });
        QVERIFY(add);
        m_app.driver().tap(add);
        QVERIFY(m_app.waitForScreen(Main::NEW_ITEM_SCREEN));
        m_app.screen()->setProperty("nazev", QStringLiteral("Kavárna Na Rohu"));
        m_app.screen()->setProperty("ico", QStringLiteral("11223344"));
        m_app.screen()->setProperty("popis", QStringLiteral("Káva a dorty."));
        m_app.tapOnScreen(QStringLiteral("saveButton"));
        QVERIFY(m_app.waitForScreen(Main::EDIT_ITEM_HUB_SCREEN));
        // Kept in a member because the next two tests work on this company. Comparing it with
        // m_companyId rules out that the hub still edits the old one.
        const int id = m_newCompanyId = AppState::getEditedId();
        QVERIFY(id != m_companyId);
        QVERIFY(AppState::getUserCompanyIDs().contains(id));
        // The title may be filled in after the hub has opened, so it is polled.
        QTRY_COMPARE_WITH_TIMEOUT(m_app.screen()->property("title").toString(), QString("Kavárna Na Rohu"),
                                  AppUnderTest::kWaitMs);
        QCOMPARE(CompanyDataContainer::defaultInstance().find(id)->name(), QString("Kavárna Na Rohu"));
    }
    // The company just made has no premium: the service refuses its message, the owner reads why, and the
    // text is back in the message screen.
    void aMessageWithoutPremiumIsToldWhyItDidNotGo()
    {
        QVERIFY(m_app.waitForScreen(Main::EDIT_ITEM_HUB_SCREEN));
        QCOMPARE(AppState::getEditedId(), m_newCompanyId);
        // Opened directly, because openEditor() would first switch to the hub of m_companyId, and
        // that company has premium.
        AppState::showScreen(Main::SEND_PUSH_SCREEN);
        QVERIFY(m_app.waitForScreen(Main::SEND_PUSH_SCREEN));
        m_app.screen()->setProperty("input", QStringLiteral("Otevíráme!"));
        m_app.tapOnScreen(QStringLiteral("sendButton"));
        QVERIFY(m_app.waitForScreen(Main::EDIT_ITEM_HUB_SCREEN));
        // The app returns to the hub before the refusal is known, so the first text is waited for.
        // The second is expected to be on screen with it and is checked without waiting.
        QVERIFY(
            QTest::qWaitFor([&] { return shows(L::current().PREMIUM_NOT_ACTIVE()); }, AppUnderTest::kWaitMs));
        QVERIFY(shows(L::current().NOTIFICATION_NOT_SENT()));
        // Nothing is tapped here: the alert has to leave by itself before the message screen is
        // opened again.
        QVERIFY(QTest::qWaitFor([] { return !AppState::alertPresent(); }, AppUnderTest::kWaitMs));
        AppState::showScreen(Main::SEND_PUSH_SCREEN);
        QVERIFY(m_app.waitForScreen(Main::SEND_PUSH_SCREEN));
        QCOMPARE(m_app.screen()->property("input").toString(), QStringLiteral("Otevíráme!"));
        m_app.tapOnScreen(QStringLiteral("backArrow"));
        QVERIFY(m_app.waitForScreen(Main::EDIT_ITEM_HUB_SCREEN));
    }

    // On the company just made, which has no premium yet.
    void premiumChangesTheTiles()
    {
        QVERIFY(m_app.waitForScreen(Main::EDIT_ITEM_HUB_SCREEN));
        // The same pointer is polled after the activation, so the test relies on the container
        // updating this object in place and not replacing it.
        Company* company = CompanyDataContainer::defaultInstance().find(m_newCompanyId);
        QVERIFY(company && !company->premiumActive());
        QVERIFY(tileLabels().contains(L::current().ACTIVATE_PREMIUM()));
        // The same tile leads to two places: without premium to the activation screen, and at the
        // end of this test, with premium, to the offer editor.
        m_app.tapOnScreen(QStringLiteral("tile_setOffer"));
        QVERIFY(m_app.waitForScreen(Main::ACTIVATE_PREMIUM_SCREEN));
        m_app.tapOnScreen(QStringLiteral("sendButton"));
        m_app.tapAlertButton(0); // YES
        // Waiting for premium first keeps the second tap from landing on the question instead of
        // on the confirmation that follows it.
        QVERIFY(QTest::qWaitFor([&] { return company->premiumActive(); }, AppUnderTest::kWaitMs));
        m_app.tapAlertButton(0); // the confirmation's OK opens the hub
        QVERIFY(m_app.waitForScreen(Main::EDIT_ITEM_HUB_SCREEN));
        const QStringList labels = tileLabels();
        QVERIFY2(!labels.contains(L::current().ACTIVATE_PREMIUM()), qPrintable(labels.join(", ")));
        // With a blank argument, trimmed, the label is reduced to its fixed opening words, so the
        // test does not depend on what follows them.
        QVERIFY(labels.first().startsWith(L::current().PREMIUM_ACTIVE_UNTIL_(QString()).trimmed()));
        m_app.tapOnScreen(QStringLiteral("tile_setOffer"));
        QVERIFY(m_app.waitForScreen(Main::EDIT_COMPANY_OFFER_SCREEN));
        m_app.tapOnScreen(QStringLiteral("backArrow"));
        QVERIFY(m_app.waitForScreen(Main::EDIT_ITEM_HUB_SCREEN));
    }

    void profileAndOfferPicturesAreUploaded()
    {
        // Remembered so that a new picture can be told from the one that was there before.
        const QString oldLogo = detailOnTheService(m_companyId).value("url_img").toString();
        openEditor(QStringLiteral("selectPic"), Main::EDIT_COMPANY_PICTURE_SCREEN);
        pickPhoto(QSize(1500, 2000));
        tapSave();
        // The flag must already be up when the tap returns. Otherwise the wait on the next line
        // could succeed before the upload had begun, and the old picture would be read.
        QVERIFY(AppState::isUploadingProfile());
        QVERIFY(QTest::qWaitFor([] { return !AppState::isUploadingProfile(); }, AppUnderTest::kWaitMs));
        m_app.tapAlertButton(); // saved: OK opens the hub
        QVERIFY(m_app.waitForScreen(Main::EDIT_ITEM_HUB_SCREEN));
        const QString logo = detailOnTheService(m_companyId).value("url_img").toString();
        QVERIFY2(logo != oldLogo && logo.contains("/media/pictures/"), qPrintable(logo));
        // A portrait photo of 1500 × 2000 comes back as a square, unlike the offer picture below,
        // which keeps its proportions.
        QCOMPARE(served(logo).size(), QSize(1024, 1024));
        QTRY_COMPARE_WITH_TIMEOUT(record()->logoUrl(), logo, AppUnderTest::kWaitMs);

        // The offer tile opens the editor only for a company with premium; this names the cause if
        // that precondition is missing.
        QVERIFY(record()->premiumActive());
        openEditor(QStringLiteral("setOffer"), Main::EDIT_COMPANY_OFFER_SCREEN);
        m_app.screen()->setProperty("pushToggle", false);
        m_app.screen()->setProperty("nabidka", QStringLiteral("Koláče za polovic"));
        pickPhoto(QSize(2000, 1500));
        tapSave();
        QVERIFY(QTest::qWaitFor([] { return !AppState::isUploadingOffer(); }, AppUnderTest::kWaitMs));
        const QJsonObject saved = detailOnTheService(m_companyId);
        QCOMPARE(saved.value("nabidkaText").toString(), QString("Koláče za polovic"));
        // The longer side is brought to 1024 and the proportions stay: 1500 × 1024 / 2000 = 768.
        QCOMPARE(served(saved.value("nabidkaUrl").toString()).size(), QSize(1024, 768));
        // Unlike the profile picture's alert, this one leaves the editor open, so the back arrow
        // is needed to reach the hub.
        m_app.tapAlertButton();
        m_app.tapOnScreen(QStringLiteral("backArrow"));
        QVERIFY(m_app.waitForScreen(Main::EDIT_ITEM_HUB_SCREEN));
        m_app.tapOnScreen(QStringLiteral("tile_showDetail"));
        QVERIFY(m_app.waitForScreen(Main::DETAIL_SCREEN));
        auto* detail = m_app.screenAs<DetailScreen>();
        QTRY_COMPARE_WITH_TIMEOUT(detail->offerPictureUrl(), saved.value("nabidkaUrl").toString(),
                                  AppUnderTest::kWaitMs);
        m_app.tapOnScreen(QStringLiteral("backArrow"));
        QVERIFY(m_app.waitForScreen(Main::EDIT_ITEM_HUB_SCREEN));
    }

    // A vertical panorama of 48 megapixels, taken upright, as the offer's picture: bounded to 1024 × 3072,
    // its form body is well over a mebibyte, and the service keeps it, upright.
    void anOfferPictureOverAMebibyteIsSaved()
    {
        const QString file = m_photos.filePath(QStringLiteral("panorama.jpg"));
        // Stored lying, 12000 × 4000, but shown upright as 4000 × 12000. Scaling the width to 1024
        // is a factor of 0.256, and 12000 × 0.256 = 3072.
        QVERIFY(CameraPhoto::write(file, {12000, 4000}, 6, true));
        // The photo is decoded and encoded here with the app's own classes to learn how large the
        // upload will be before it is made.
        const QImage bounded = PictureDecoder::decodeNow(QUrl::fromLocalFile(file)).bitmap;
        QCOMPARE(bounded.size(), QSize(1024, 3072));
        const qsizetype base64 =
            TurboJpegEncoder::encodeAtOnce(bounded, JpegEncoder::DEFAULT_QUALITY).toBase64().size();
        // Guards the test's premise. Base64 turns 3 bytes into 4, so the JPEG must exceed 786432
        // bytes; if another quality or photo made it smaller, the test would pass without covering
        // the large upload.
        QVERIFY2(base64 > 1024 * 1024, qPrintable(QString::number(base64)));

        const QString oldOffer = detailOnTheService(m_companyId).value("nabidkaUrl").toString();
        openEditor(QStringLiteral("setOffer"), Main::EDIT_COMPANY_OFFER_SCREEN);
        m_app.screen()->setProperty("pushToggle", false);
        pickPhoto(file);
        tapSave();
        QVERIFY(QTest::qWaitFor([] { return !AppState::isUploadingOffer(); }, AppUnderTest::kWaitMs));
        // The outcome's alert comes with the flag's end; the overlay shows it by the next frames.
        QTRY_COMPARE_WITH_TIMEOUT(AppUnderTest::visibleOf<AlertOverlay>(m_app.window()->contentItem()).size(),
                                  1, AppUnderTest::kWaitMs);
        const QList<AlertOverlay*> overlays =
            AppUnderTest::visibleOf<AlertOverlay>(m_app.window()->contentItem());
        // The uploading flag also falls when an upload fails, so the alert's title is what tells
        // success from failure.
        QCOMPARE(overlays.first()->popups().value(0).toMap().value("title").toString(),
                 L::current().SUCCESSFULLY_SAVED());
        const QString offer = detailOnTheService(m_companyId).value("nabidkaUrl").toString();
        QVERIFY2(offer != oldOffer && offer.contains("/media/pictures/"), qPrintable(offer));
        // The local variable hides the method of the same name, hence the explicit this.
        const QImage served = this->served(offer);
        QCOMPARE(served.size(), QSize(1024, 3072));
        // Upright: the stored bottom left (blue) is the top left.
        const QRgb topLeft = served.pixel(256, 768);
        // The bounds are loose because JPEG compression shifts colours a little.
        QVERIFY2(qBlue(topLeft) > 150 && qRed(topLeft) < 110, qPrintable(QString::number(topLeft, 16)));
        m_app.tapAlertButton();
        m_app.tapOnScreen(QStringLiteral("backArrow"));
        QVERIFY(m_app.waitForScreen(Main::EDIT_ITEM_HUB_SCREEN));
    }

    void aMessageReachesTheFollowers()
    {
        // The device is registered as a follower directly at the service and before the message is
        // sent, so that the message counts as unread for it.
        const QString device = QStringLiteral("e2e-follower-device");
        const auto followed =
            m_service.getJson(QStringLiteral("/saveFavorites.php?zaznam[]=%1&token=%2&os=Android")
                                  .arg(m_companyId)
                                  .arg(device));
        QVERIFY(followed && followed->value("success").toBool());
        // The counterpart of aMessageWithoutPremiumIsToldWhyItDidNotGo(): with premium the service
        // has to accept the message.
        QVERIFY(record()->premiumActive());
        openEditor(QStringLiteral("sendPush"), Main::SEND_PUSH_SCREEN);
        const QString text = QStringLiteral("Dnes čerstvé koláče!");
        m_app.screen()->setProperty("input", text);
        m_app.tapOnScreen(QStringLiteral("sendButton"));
        QVERIFY(m_app.waitForScreen(Main::EDIT_ITEM_HUB_SCREEN));
        // "Text message sent" shows over the hub for a moment.
        QVERIFY(QTest::qWaitFor([] { return !AppState::alertPresent(); }, AppUnderTest::kWaitMs));
        QJsonArray unread;
        // Each attempt replaces the list, and a failed request empties it, so it is simply asked
        // again. The last answer stays in the outer variable for the comparisons below.
        QVERIFY(QTest::qWaitFor(
            [&] {
                const auto reply = m_service.getJson(QStringLiteral("/push_unread.php?device=") + device);
                unread = reply ? reply->value("id_notifikace").toArray() : QJsonArray();
                return !unread.isEmpty();
            },
            AppUnderTest::kWaitMs));
        QCOMPARE(unread.first().toObject().value("message").toString(), text);
        QCOMPARE(unread.first().toObject().value("zaznam_id").toInt(), m_companyId);

        m_app.tapOnScreen(QStringLiteral("tile_showDetail"));
        QVERIFY(m_app.waitForScreen(Main::DETAIL_SCREEN));
        auto* detail = m_app.screenAs<DetailScreen>();
        // The news may arrive after the screen has opened, so the whole list is searched again on
        // each poll; the message may stand at any position in it.
        QVERIFY(QTest::qWaitFor(
            [&] {
                for (const QVariant& news : detail->news())
                    if (news.toMap().value("message").toString() == text)
                        return true;
                return false;
            },
            AppUnderTest::kWaitMs));
        m_app.tapOnScreen(QStringLiteral("backArrow"));
        QVERIFY(m_app.waitForScreen(Main::EDIT_ITEM_HUB_SCREEN));
    }
};

// Supplies the program's main function for this test class. The .moc include after it is needed
// because a class with Q_OBJECT is defined in a .cpp file and not in a header.
VELMORA_E2E_MAIN(CompanyEditingTest)
#include "CompanyEditing_test.moc"
