/*
 * Drives the header's search box and its three-part background, partly as bare objects and partly
 * in an offscreen window with real taps and keys. showBox builds a small stage holding the box and
 * a second input that can take the focus away; type and centreOf supply the input. The expected
 * sizes come from a fake device of 240 dpi and a stage 480 wide, both set before a test runs.
 * Opening and closing are animated, so the tests wait for the final width or opacity where they
 * need it, while state such as opened() is read at once.
 */
#include "ScreenTestWindow.h"
#include "data/AppState.h"
#include "data/Capabilities.h"
#include "fakes/FakePlatform.h"
#include "graphics/AssetsManager.h"
#include "visuals/SearchBox.h"
#include "visuals/SearchBoxBackground.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {

double ratioOf(const char* name)
{
    // Reads the size from the loaded picture, so the expected widths follow the artwork. The cast
    // comes before the division: a 40 × 80 picture gives 0.5, where whole numbers would give 0.
    const QSize size = AssetsManager::defaultInstance().getTexture(QString::fromLatin1(name)).size();
    return double(size.width()) / size.height();
}

} // namespace

class SearchBoxTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakePlatform> fake;
    // Declared after the fake, so it is destroyed first; cleanup() keeps the same order by hand.
    std::unique_ptr<ScreenTestWindow> view;

    // A box as the header holds it, on a 480 px stage at s = 240 / 196.
    SearchBox* showBox()
    {
        view = std::make_unique<ScreenTestWindow>(QSize(480, 200));
        view->engine().addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQuickItem* root = view->show(R"(
            Rectangle {
                width: 480; height: 200
                color: Native.VelmoraTheme.accent
                SearchBox { objectName: "box"; y: 20; height: 44 }
                TextInput { objectName: "elsewhere"; y: 150; width: 100; height: 30 }
            })");
        return root ? view->find<SearchBox>("box") : nullptr;
    }

    // Key presses carrying text, as a keyboard sends them (QTest types only Latin-1 keys into a window).
    void type(const QString& text)
    {
        // Key code 0 leaves the text as the content of the event, which is how letters such as á
        // reach the input. sendEvent delivers directly, so the text can be read as soon as this
        // returns. The input must already have the focus.
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QGuiApplication::sendEvent(&view->window(), &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QGuiApplication::sendEvent(&view->window(), &release);
        }
    }

    QPointF centreOf(QQuickItem* item)
    {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    }

private slots:
    void init()
    {
        fake = std::make_unique<FakePlatform>();
        fake->device.m_resolution = QSize(480, 800);
        fake->device.m_dpi = 240;
        // The stage size is static and outlives the test, so cleanup() sets it back to an empty
        // size.
        Capabilities::setStageSize({480, 762});
    }

    void cleanup()
    {
        // The window goes before the fake platform its items were shown on.
        view.reset();
        fake.reset();
        Capabilities::setStageSize({});
    }

    void backgroundWidths_data()
    {
        QTest::addColumn<double>("height");
        QTest::addColumn<QList<double>>("widths"); // set in this order
        QTest::addColumn<double>("shownWidth");    // the last one that fitted

        // Ends of 40 × 80 each: a height of 30 makes them 15 wide, 30 together.
        QTest::newRow("wide") << 30.0 << QList<double>{120} << 120.0;
        // The limit itself is accepted: at 30 the two ends touch and the middle part is 0 wide.
        QTest::newRow("exactly the ends") << 30.0 << QList<double>{30} << 30.0;
        // 29 is less than the 30 the ends need, so the background keeps the 120 set before it.
        QTest::newRow("narrower than the ends is ignored") << 30.0 << QList<double>{120, 29} << 120.0;
        QTest::newRow("then wider again") << 30.0 << QList<double>{120, 10, 80} << 80.0;
    }

    void backgroundWidths()
    {
        QFETCH(double, height);
        QFETCH(QList<double>, widths);
        QFETCH(double, shownWidth);
        SearchBoxBackground background;
        // The height has to come first, because it fixes the widths of the ends that a new width
        // is measured against. For 120 at height 30 the parts are 15, 90 and 15, with the right
        // end at 105.
        background.setHeight(height);
        for (double width : widths)
            background.setWidth(width);

        const double left = height * ratioOf("searchField_left");
        const double right = height * ratioOf("searchField_right");
        QCOMPARE(background.leftWidth(), left);
        QCOMPARE(background.rightWidth(), right);
        QCOMPARE(background.middleWidth(), shownWidth - left - right);
        QCOMPARE(background.rightX(), shownWidth - right);
        QCOMPARE(background.shownWidth(), shownWidth);
    }

    void backgroundHeightKeepsEachRatio()
    {
        // No width is set here, so the middle part takes its width from its own picture's ratio,
        // and the right end follows directly after it.
        SearchBoxBackground background;
        background.setHeight(60);
        QCOMPARE(background.leftWidth(), 60 * ratioOf("searchField_left"));
        QCOMPARE(background.middleWidth(), 60 * ratioOf("searchField_middle"));
        QCOMPARE(background.rightWidth(), 60 * ratioOf("searchField_right"));
        QCOMPARE(background.rightX(), background.leftWidth() + background.middleWidth());
    }

    void closedBoxIsTheMagnifierAlone()
    {
        SearchBox* box = showBox();
        QVERIFY(box);
        const double s = 240.0 / 196;
        // 50 × 240 / 196 = 61.22 wide. The gap to the right edge is cut to whole pixels, 12.24 to
        // 12, but the width is not, so x is 406.78.
        QCOMPARE(box->width(), 50 * s);
        QCOMPARE(box->x(), 480 - 50 * s - int(10 * s));
        QCOMPARE(view->find("background")->opacity(), 0.0);
        QCOMPARE(view->find("magnifier")->opacity(), 1.0);
        // A square of 0.7 × the height in whole pixels, its right edge 3 × s inside the box.
        QQuickItem* magnifier = view->find("magnifier");
        QCOMPARE(magnifier->width(), 30.0); // 0.7 × 44 = 30.8
        QCOMPARE(magnifier->height(), 30.0);
        QCOMPARE(magnifier->x() + magnifier->width(), box->width() - 3 * s);
    }

    // The box lays out in the header that holds it: the stage's width until its view gives one (a screen
    // in a tablet's pane gives the pane's); the closed box moves with it.
    void layoutFollowsTheHeaderWidth_data()
    {
        QTest::addColumn<int>("given"); // -1: none
        QTest::addColumn<int>("width");

        QTest::newRow("none given: the stage") << -1 << 480;
        QTest::newRow("a pane") << 360 << 360;
        // Giving the width the box already used still counts as a change: the signal is expected
        // once, though the layout stays the same.
        QTest::newRow("the stage given") << 480 << 480;
    }

    void layoutFollowsTheHeaderWidth()
    {
        QFETCH(int, given);
        QFETCH(int, width);
        SearchBox* box = showBox();
        QVERIFY(box);
        // Created after the box is shown, so changes made while the view is built are not counted.
        QSignalSpy changed(box, &SearchBox::headerWidthChanged);
        if (given >= 0)
            box->setHeaderWidth(given);
        QCOMPARE(changed.count(), given >= 0 ? 1 : 0);

        const double s = 240.0 / 196;
        const int gap = int(10 * s);
        QCOMPARE(box->headerWidth(), width);
        // For the 360 wide pane, the open box is 120 wide and stands at 360 - 120 - 12 = 228; the
        // closed one stands at 286.78.
        QCOMPARE(box->openWidth(), width / 3);
        QCOMPARE(box->openX(), width - width / 3 - gap);
        QCOMPARE(box->closedX(), width - 50 * s - gap);
        QCOMPARE(box->x(), box->closedX());
    }

    // Under the screen's shown search overlay the box has no cross of its own; it comes back when the
    // overlay goes.
    void noOwnCrossUnderTheOverlay()
    {
        SearchBox* box = showBox();
        QVERIFY(box);
        box->setFocus();
        box->setSearchString(QStringLiteral("pekárna"));
        QVERIFY(box->clearable());
        // Watched from the point where the cross is already offered, so the two expected signals
        // are the overlay coming and going.
        QSignalSpy changed(box, &SearchBox::clearableChanged);
        box->setSearchResultShown(true);
        QVERIFY(!box->clearable());
        box->setSearchResultShown(false);
        QVERIFY(box->clearable());
        QCOMPARE(changed.count(), 2);
    }

    void focusOpensTheBoxThenCallsOnFocus()
    {
        SearchBox* box = showBox();
        QVERIFY(box);
        int focused = 0;
        box->onFocus = [&focused] { ++focused; };
        view->press(centreOf(box));
        // The state flips with the tap itself, while onFocus comes later, when the box has grown.
        QVERIFY(box->opened());

        // Once the callback has run, the width, place and opacities are expected to be final,
        // which is why the checks below compare without waiting.
        QTRY_COMPARE_WITH_TIMEOUT(focused, 1, 5000);
        QCOMPARE(box->width(), 160.0);        // 480 / 3
        QCOMPARE(box->x(), 480.0 - 160 - 12); // gap 10 × s = 12.2, whole pixels
        QCOMPARE(view->find("background")->opacity(), 0.8);
        QCOMPARE(view->find("magnifier")->opacity(), 0.0);
        QCOMPARE(view->find("background")->width(), 160.0);
    }

    void leavingTheBox_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("staysOpen");
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("with text") << QStringLiteral("kavárna") << true;
    }

    void leavingTheBox()
    {
        QFETCH(QString, typed);
        QFETCH(bool, staysOpen);
        SearchBox* box = showBox();
        QVERIFY(box);
        view->press(centreOf(box));
        // Waits for the full open width, so the typing and the focus change below meet a box that
        // has finished opening.
        QTRY_COMPARE_WITH_TIMEOUT(box->width(), 160.0, 5000);
        if (!typed.isEmpty())
            type(typed);
        QCOMPARE(box->getSearchString(), typed);

        view->find("elsewhere")->forceActiveFocus();
        // Whether the box stays open is decided as soon as the focus leaves; the width and the
        // magnifier need time to follow.
        QCOMPARE(box->opened(), staysOpen);
        const double s = 240.0 / 196;
        QTRY_COMPARE_WITH_TIMEOUT(box->width(), staysOpen ? 160.0 : 50 * s, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(view->find("magnifier")->opacity(), staysOpen ? 0.0 : 1.0, 5000);
        // What was typed stays readable in the open box.
        QCOMPARE(view->find("input")->property("text").toString(), typed);
        QCOMPARE(view->find("input")->opacity(), staysOpen ? 1.0 : 0.0);
    }

    void returnKeyRunsTheSearch()
    {
        SearchBox* box = showBox();
        QVERIFY(box);
        QStringList searched;
        // Reads the text from inside the callback, which shows that the box already holds all the
        // letters when the search is called.
        box->searchFunction = [box, &searched] { searched << box->getSearchString(); };
        view->press(centreOf(box));
        type(QStringLiteral("pizza"));
        QTest::keyClick(&view->window(), Qt::Key_Return);
        QCOMPARE(searched, QStringList{"pizza"});
    }

    // A box without an overlay under it (the map screen's) has its own cross while it holds text: it
    // empties the box and leaves it open with the focus.
    void ownCrossClearsTheBox()
    {
        SearchBox* box = showBox();
        QVERIFY(box);
        view->press(centreOf(box));
        QQuickItem* input = view->find("input");
        QTRY_VERIFY_WITH_TIMEOUT(input->hasActiveFocus(), 5000);
        QQuickItem* clear = view->find("clearButton");
        // 0.8 is the open box's opacity; the cross is pressed after that, at its place in the open
        // box.
        QTRY_COMPARE_WITH_TIMEOUT(view->find("background")->opacity(), 0.8, 5000);
        QVERIFY(!clear->isVisible());
        type(QStringLiteral("pekárna"));
        QVERIFY(box->clearable());
        QVERIFY(clear->isVisible());
        view->press(centreOf(clear));
        QCOMPARE(box->getSearchString(), QString());
        QCOMPARE(input->property("text").toString(), QString());
        QVERIFY(box->opened());
        // The tap on the cross must not cost the input its focus: an empty box that loses the
        // focus closes, as leavingTheBox shows.
        QVERIFY(input->hasActiveFocus());
        QVERIFY(!clear->isVisible());
        QVERIFY(view->find("placeholder")->isVisible());
    }

    void settingTheTextShowsIt()
    {
        SearchBox* box = showBox();
        QVERIFY(box);
        // Sets the text from code with the box closed and unfocused; the input must show it all
        // the same, and clear() must empty both.
        box->setSearchString(QStringLiteral("květiny"));
        QCOMPARE(view->find("input")->property("text").toString(), QStringLiteral("květiny"));
        box->clear();
        QCOMPARE(box->getSearchString(), QString());
        QCOMPARE(view->find("input")->property("text").toString(), QString());
    }
};

QTEST_MAIN(SearchBoxTest)
#include "SearchBox_test.moc"
