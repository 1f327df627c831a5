/*
 * Builds QML scenes in a test window of 480 x 800 and checks, item by item, how the tutorial and
 * the help overlay appear, lay themselves out and go away. Most cases go through one helper that
 * discards the old window and opens a new home screen, so calling it twice stands for leaving and
 * coming back. What carries over between two such calls is the state kept outside the window: the
 * seen views, the language and the fake platform. Layout is checked twice over, on the rectangles
 * the static page functions compute and on the sizes of the pictures packed in each language's
 * atlas.
 */
#include "Main.h"
#include "ScreenTestWindow.h"
#include "data/AppState.h"
#include "data/ViewHistory.h"
#include "data/languages/ILanguage.h"
#include "data/languages/L.h"
#include "fakes/FakePlatform.h"
#include "graphics/AssetsManager.h"
#include "screen/account/EditSettingsScreen.h"
#include "screen/browsing/HomeScreen.h"
#include "screen/overlay/HelpOverlay.h"
#include "screen/overlay/TutorialOverlay.h"
#include "themes/VelmoraTheme.h"
#include "visuals/ResizableImage.h"
#include "visuals/TutorialPage.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <memory>

// The first-run tutorial over the home screen and the one-off help overlay, with their views.
class OverlaysTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakePlatform> fake;
    // The scene the lookup helpers below search. They dereference it unchecked, so a test has to
    // open a window before calling them.
    std::unique_ptr<ScreenTestWindow> view;

    HomeScreen* showHome()
    {
        // The old window must be gone before the new one is built: assigning make_unique directly
        // would construct the second while the first still stood.
        view.reset();
        view = std::make_unique<ScreenTestWindow>(QSize(480, 800));
        VelmoraTheme::install(view->engine());
        return qobject_cast<HomeScreen*>(view->show("HomeScreen { width: 480; height: 800 }"));
    }

    TutorialOverlay* tutorial() const { return view->find<TutorialOverlay>(QStringLiteral("tutorial")); }
    QQuickItem* pager() const { return view->find(QStringLiteral("tutorialPager")); }

    // The picture that page `page` (1 the first) shows through its phone frame.
    ResizableImage* screenshotOf(int page) const
    {
        // The pager's delegates are items of the scene, not QObject children of it.
        QQuickItem* shown = ScreenTestWindow::itemNamed(pager(), QStringLiteral("tutorialPage%1").arg(page));
        // Null both when the pager has not made that page's delegate yet and when the item found
        // is of another type, so callers can poll this until the page exists.
        return shown ? qobject_cast<ResizableImage*>(ScreenTestWindow::itemNamed(shown, QStringLiteral("screenshot")))
                     : nullptr;
    }

    // Any value other than Czech or Spanish ends up as English.
    static void setLanguage(const QString& language)
    {
        if (language == L::CZECH)
            L::setCzech();
        else if (language == L::SPANISH)
            L::setSpanish();
        else
            L::setEnglish();
    }

    // Where a swipe leaves the pager: the start of page `page` (0 the first).
    void swipeTo(int page)
    {
        QQuickItem* p = pager();
        // Moves the pager without a gesture. A view's content need not start at 0, so the offset
        // counts from originX: at a width of 480, page 3 lies at originX + 1440.
        p->setProperty("contentX", p->property("originX").toDouble() + page * p->width());
    }

private slots:
    void init()
    {
        fake = std::make_unique<FakePlatform>();
        fake->useDevice(QStringLiteral("Android Linux"), {480, 800}, 240);
        L::setEnglish();
    }
    void cleanup()
    {
        // The scene goes first, while the language and the fake platform it was built on still
        // exist; the platform goes last.
        view.reset();
        L::reset();
        fake.reset();
    }

    void theTutorialIsShownOnceAndCountsAsSeenAtOnce()
    {
        QVERIFY(showHome());
        QVERIFY(tutorial());
        // Checked while the overlay is still open, so being shown is enough to count as seen;
        // closing it is not required.
        QVERIFY(ViewHistory::alreadyRegistered(TutorialOverlay::VIEW_NAME));
        QCOMPARE(tutorial()->pages().size(), 5);
        QCOMPARE(tutorial()->pages().first().toMap().value("topText").toString(), L::current().TUT_SEARCH_1());
        // Left while open and built again: not again.
        QVERIFY(showHome());
        QVERIFY(!tutorial());
    }

    void pagesAdvanceTheIndicatorAndTheSixthPageCloses_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("indicated");
        QTest::addColumn<bool>("closed");
        QTest::newRow("first") << 0 << 0 << false;
        QTest::newRow("third") << 2 << 2 << false;
        QTest::newRow("fifth") << 4 << 4 << false;
        // The -1 is a filler: the test compares the indicator only in rows that stay open.
        QTest::newRow("transparent sixth") << 5 << -1 << true;
    }

    void pagesAdvanceTheIndicatorAndTheSixthPageCloses()
    {
        QFETCH(int, page);
        QFETCH(int, indicated);
        QFETCH(bool, closed);
        QVERIFY(showHome());
        QPointer<TutorialOverlay> shown = tutorial();
        QSignalSpy closing(shown, &TutorialOverlay::closed);
        swipeTo(page);
        // The signal is expected by the time the swipe returns, whereas the removal checked at the
        // end may take further turns of the event loop.
        QCOMPARE(closing.count(), closed ? 1 : 0);
        if (!closed)
            QCOMPARE(shown->currentPage(), indicated);
        // Closing removes it from the home screen.
        QTRY_COMPARE(tutorial() == nullptr, closed);
    }

    void theCloseButtonClosesIt()
    {
        QVERIFY(showHome());
        QQuickItem* close = view->find(QStringLiteral("tutorialClose"));
        QVERIFY(close && close->isVisible());
        // A third of the 480 wide screen, so 160.
        QCOMPARE(close->width(), 480.0 / 3);
        // The press takes scene coordinates, so the button's own centre is mapped first.
        view->press(close->mapToScene(QPointF(close->width() / 2, close->height() / 2)));
        QTRY_VERIFY(!tutorial());
        QVERIFY(!view->find<HomeScreen>(QString())->tutorialVisible());
    }

    void theSettingsBringItBackAtPageOne()
    {
        QVERIFY(showHome());
        // Leaves the first page on purpose, so that the index 0 checked at the end shows a fresh
        // start and not a kept position.
        swipeTo(3);
        QVERIFY(showHome());
        QVERIFY(!tutorial());
        EditSettingsScreen settings;
        // The settings object needs no window here; its effect reaches the next home screen
        // through the shared state.
        settings.tutorialPressed();
        QVERIFY(showHome());
        QVERIFY(tutorial());
        QCOMPARE(tutorial()->currentPage(), 0);
        // Asking for the tutorial without saving the settings leaves the language as it was.
        QCOMPARE(L::currentLanguage(), L::ENGLISH);
    }

    void eachLanguageShowsItsOwnPictures_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("others");
        QTest::newRow("Czech") << L::CZECH << QStringList{L::ENGLISH, L::SPANISH};
        QTest::newRow("English") << L::ENGLISH << QStringList{L::CZECH, L::SPANISH};
        QTest::newRow("Spanish") << L::SPANISH << QStringList{L::CZECH, L::ENGLISH};
    }

    void eachLanguageShowsItsOwnPictures()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, others);
        setLanguage(language);
        QVERIFY(showHome());
        QVERIFY(tutorial());
        const AssetsManager& own = AssetsManager::tutorialInstance(language);
        // The pages the pager has made (at least the first) draw from the language's own atlas.
        ResizableImage* first = screenshotOf(1);
        QVERIFY(first);
        // Compares addresses, which relies on tutorialInstance handing out the same atlas object
        // each time for one language.
        QCOMPARE(first->region().atlas(), &own);
        QCOMPARE(first->region().image(), own.getTexture(QStringLiteral("search")).image());
        // The owner's page holds the most text of the interface: it differs from every other language's.
        swipeTo(4);
        ResizableImage* owners = nullptr;
        // swipeTo counts from 0 and screenshotOf from 1, so 4 and 5 mean the same page. Its
        // delegate and its picture may come later, hence the polling; the assignment inside keeps
        // the last item found.
        QTRY_VERIFY((owners = screenshotOf(5)) && owners->region().isValid());
        QCOMPARE(owners->region().atlas(), &own);
        for (const QString& other : others)
            QVERIFY(owners->region().image() != AssetsManager::tutorialInstance(other).getTexture("comp").image());
    }

    void theTutorialAfterALanguageChangeShowsThatLanguagesPictures()
    {
        L::setCzech();
        QVERIFY(showHome());
        QCOMPARE(screenshotOf(1)->region().atlas(), &AssetsManager::tutorialInstance(L::CZECH));
        // Saved in the settings, then asked for again: the pictures follow the texts.
        EditSettingsScreen settings;
        // Index 1 is English, as the check after saving shows.
        settings.setLanguageIndex(1);
        settings.savePressed();
        QCOMPARE(L::currentLanguage(), L::ENGLISH);
        settings.tutorialPressed();
        QVERIFY(showHome());
        QVERIFY(tutorial());
        QCOMPARE(tutorial()->pages().first().toMap().value("topText").toString(), L::current().TUT_SEARCH_1());
        QCOMPARE(screenshotOf(1)->region().atlas(), &AssetsManager::tutorialInstance(L::ENGLISH));
    }

    void anUndecidedLanguageShowsTheEnglishPictures()
    {
        // A fresh installation on a German device: nothing stored, nothing decided.
        L::reset();
        fake = std::make_unique<FakePlatform>();
        fake->device.m_language = QStringLiteral("de");
        QCOMPARE(L::currentLanguage(), QString());
        // Without an argument the atlas follows the current language; German has none, so the very
        // same object as for English comes back.
        QCOMPARE(&AssetsManager::tutorialInstance(), &AssetsManager::tutorialInstance(L::ENGLISH));
    }

    // A language whose atlas lacked a page's picture would show an empty frame: the build refuses to pack
    // it, and this holds the committed pictures to the frame's window.
    void everyLanguagesAtlasHoldsEveryPagesPicture_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("Czech") << L::CZECH;
        QTest::newRow("English") << L::ENGLISH;
        QTest::newRow("Spanish") << L::SPANISH;
    }

    void everyLanguagesAtlasHoldsEveryPagesPicture()
    {
        QFETCH(QString, language);
        const AssetsManager& atlas = AssetsManager::tutorialInstance(language);
        QVERIFY(!atlas.image().isNull());
        // The frame (640 x 1024 units) has a window 904 units high standing on its bottom edge; the picture,
        // 0.874 of the frame's width wide, must reach the window's top.
        const QSize frame = AssetsManager::defaultInstance().getTexture(TutorialPage::FRAME_TEXTURE).size();
        const double windowHeight = 904.0 / 1024 * frame.height();
        TutorialOverlay overlay;
        const QVariantList pages = overlay.pages();
        QCOMPARE(pages.size(), TutorialOverlay::PAGE_COUNT);
        for (const QVariant& page : pages) {
            const QString name = page.toMap().value("screenTexture").toString();
            // Checked before the texture is fetched, so that a missing picture is reported by its
            // name.
            QVERIFY2(atlas.names().contains(name), qPrintable(language + " lacks " + name));
            const QSize picture = atlas.getTexture(name).size();
            // The picture's height once scaled to its shown width. With a 640 x 1024 frame and a
            // 560 x 910 picture: 0.874 * 640 * 910 / 560 is about 909, between the 904 needed and
            // the 922 allowed.
            const double shownHeight = TutorialPage::SCREENSHOT_WIDTH * frame.width() * picture.height() / picture.width();
            QVERIFY2(shownHeight >= windowHeight, qPrintable(name + " does not fill the frame's window"));
            // Not much more, or the screen's header would hide under the frame.
            QVERIFY2(shownHeight <= windowHeight * 1.02, qPrintable(name + " hides its top under the frame"));
        }
    }

    void aPageStandsItsFrameAndScreenshotOnTheBottomEdge_data()
    {
        QTest::addColumn<QSizeF>("page");
        QTest::addColumn<double>("textHeight");
        QTest::addColumn<bool>("heightFilled");
        // The height left under the text is 650, which needs a width of 650 * 640 / 1024 = 406.25
        // and fits in 480.
        QTest::newRow("phone") << QSizeF(480, 800) << 150.0 << true;
        QTest::newRow("tablet, wide") << QSizeF(1536, 2048) << 300.0 << true;
        QTest::newRow("low and wide") << QSizeF(800, 480) << 100.0 << true;
        // Here 1100 units of height would need a width of 687.5, so the width of 300 limits the
        // frame and its height shrinks to 480.
        QTest::newRow("tall and narrow") << QSizeF(300, 1200) << 100.0 << false;
    }

    void aPageStandsItsFrameAndScreenshotOnTheBottomEdge()
    {
        QFETCH(QSizeF, page);
        QFETCH(double, textHeight);
        QFETCH(bool, heightFilled);
        const QSizeF frame(640, 1024);
        const QRectF f = TutorialPage::frameRectFor(page, textHeight, frame);
        QCOMPARE(f.bottom(), page.height());
        QCOMPARE(f.center().x(), page.width() / 2);
        QCOMPARE(f.width() / f.height(), frame.width() / frame.height());
        if (heightFilled)
            QCOMPARE(f.height(), page.height() - textHeight);
        else
            QCOMPARE(f.width(), page.width());
        // The screenshot takes its width from the frame but its bottom and centre from the page,
        // so it is free to reach higher or lower than the frame's window.
        const QRectF shot = TutorialPage::screenshotRectFor(page, f, QSizeF(560, 910));
        QCOMPARE(shot.width(), TutorialPage::SCREENSHOT_WIDTH * f.width());
        QCOMPARE(shot.height(), shot.width() * 910 / 560);
        QCOMPARE(shot.bottom(), page.height());
        QCOMPARE(shot.center().x(), page.width() / 2);
    }

    void theHelpBoxHangsBelowTheHandAlsoNearTheBottomEdge_data()
    {
        QTest::addColumn<bool>("swap");
        QTest::newRow("hand from the left") << false;
        QTest::newRow("hand from the right") << true;
    }

    void theHelpBoxHangsBelowTheHandAlsoNearTheBottomEdge()
    {
        QFETCH(bool, swap);
        view = std::make_unique<ScreenTestWindow>(QSize(480, 800));
        VelmoraTheme::install(view->engine());
        QQuickItem* root = view->show(QByteArray(R"(
            Item {
                width: 480; height: 800
                property int underneath: 0
                MouseArea { anchors.fill: parent; onClicked: parent.underneath++ }
                Rectangle { id: button; x: 400; y: 740; width: 60; height: 40 }
                HelpOverlay {
                    objectName: "help"
                    width: 480; height: 800
                    unit: 1.25
                    target: button
                    info: "Tap <b>here</b> to see the companies on the map, and once more to go back to the list."
                    swap: )") + (swap ? "true" : "false") + "\n}\n}");
        QVERIFY(root);
        auto* help = view->find<HelpOverlay>(QStringLiteral("help"));
        QVERIFY(help);
        // The box's height is derived from the text's, which may be laid out only after the scene
        // is shown.
        QTRY_VERIFY(help->textHeight() > 0);
        // The centre of the button: 400 + 60 / 2 and 740 + 40 / 2.
        QCOMPARE(help->anchorPoint(), QPointF(430, 760));
        const QRectF hand = help->handRect();
        QCOMPARE(hand.height(), 50 * 1.25);
        QCOMPARE(hand.width() / hand.height(), 100.0 / 130);
        QCOMPARE(hand.top(), 760 - 10 * 1.25);
        // The fingertip overlaps the anchor by 12.5 either way: the hand's left edge is at 417.5,
        // or its right edge at 442.5 when swapped.
        QCOMPARE(swap ? hand.right() : hand.left(), swap ? 430 + 10 * 1.25 : 430 - 10 * 1.25);
        const QRectF box = help->boxRect();
        // The hand spans 747.5 to 810, already past the screen's 800, and the box still starts at
        // its bottom: neither is moved up to fit.
        QCOMPARE(box.top(), hand.bottom());
        QCOMPARE(box.height(), help->textHeight() + 2 * help->margin());
        // Equal gaps left and right, so the box is centred whichever side the hand comes from.
        QCOMPARE(box.left(), 480 - box.right());
        // Every touch is the hint's: the screen below gets none, and one that ends dismisses it.
        QSignalSpy dismissed(help, &HelpOverlay::dismissed);
        // Far from both the button and the hand, to show that the place of the touch does not
        // matter.
        view->press(QPointF(100, 100));
        QCOMPARE(dismissed.count(), 1);
        QCOMPARE(root->property("underneath").toInt(), 0);
    }
};

VELMORA_SCREEN_TEST_MAIN_WITH_WEBVIEW(OverlaysTest)

#include "Overlays_test.moc"
