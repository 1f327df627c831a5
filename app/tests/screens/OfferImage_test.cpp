#include "ScreenTestWindow.h"
#include "data/AppState.h"
#include "data/Capabilities.h"
#include "fakes/FakePlatform.h"
#include "visuals/FullScreenImageDisplay.h"
#include "visuals/OfferImage.h"

#include <QImage>
#include <QPainter>
#include <QPointingDevice>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QGuiApplication>
#include <QStyleHints>
#include <QTest>
#include <memory>

namespace {

const QColor kept(0xD0, 0x20, 0x20);
const QColor cutAway(0x20, 0x20, 0xD0);

// A picture whose first `keptRows` rows are red and whose rest is blue, as a file the views can load.
QString pictureFile(const QTemporaryDir& dir, const QSize& size, int keptRows)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(cutAway);
    QPainter(&image).fillRect(0, 0, size.width(), keptRows, kept);
    const QString path = dir.filePath(QStringLiteral("offer-%1x%2.png").arg(size.width()).arg(size.height()));
    image.save(path);
    return QUrl::fromLocalFile(path).toString();
}

bool near(const QColor& a, const QColor& b)
{
    return qAbs(a.red() - b.red()) < 24 && qAbs(a.green() - b.green()) < 24 && qAbs(a.blue() - b.blue()) < 24;
}

// One step of a transform gesture, or its end.
struct Step {
    double scaleChange;
    QPointF offset;
};

} // namespace

Q_DECLARE_METATYPE(QList<Step>)

class OfferImageTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakePlatform> fake;
    std::unique_ptr<ScreenTestWindow> view;
    QTemporaryDir dir;

    static constexpr int kScreenWidth = 480;
    static constexpr int kScreenHeight = 800;

private slots:
    void init()
    {
        fake = std::make_unique<FakePlatform>();
        Capabilities::setStageSize({kScreenWidth, kScreenHeight});
        view = std::make_unique<ScreenTestWindow>(QSize(kScreenWidth, kScreenHeight));
    }

    void cleanup()
    {
        view.reset();
        fake.reset();
        Capabilities::setStageSize({});
    }

    void cutsToSixteenByNine_data()
    {
        QTest::addColumn<QSize>("loaded");
        QTest::addColumn<QRect>("sourceRect");
        QTest::addColumn<int>("whiteRows");

        QTest::newRow("320 x 180 whole") << QSize(320, 180) << QRect(0, 0, 320, 180) << 0;
        QTest::newRow("320 x 240 loses its lower 60 rows") << QSize(320, 240) << QRect(0, 0, 320, 180) << 0;
        QTest::newRow("320 x 120 gets 60 white rows below") << QSize(320, 120) << QRect(0, 0, 320, 120) << 60;
        // 500 / 16 × 9 = 281.25: the cut is truncated.
        QTest::newRow("500 x 400") << QSize(500, 400) << QRect(0, 0, 500, 281) << 0;
    }

    // The cut as computed and as drawn: a component as wide as the picture shows its pixels one to one.
    void cutsToSixteenByNine()
    {
        QFETCH(QSize, loaded);
        QFETCH(QRect, sourceRect);
        QFETCH(int, whiteRows);
        QCOMPARE(OfferImage::sourceRectOf(loaded), sourceRect);
        QCOMPARE(OfferImage::cutHeight(loaded.width()) - sourceRect.height(), whiteRows);

        const int width = loaded.width();
        const int height = OfferImage::cutHeight(width);
        auto* offer = qobject_cast<OfferImage*>(
            view->show(QStringLiteral("OfferImage { width: %1; height: %2; url: \"%3\" }")
                           .arg(width)
                           .arg(height)
                           .arg(pictureFile(dir, loaded, sourceRect.height()))
                           .toUtf8()));
        QVERIFY(offer);
        QTRY_VERIFY_WITH_TIMEOUT(offer->loaded(), 10000);
        QCOMPARE(offer->sourceRect(), sourceRect);

        const QImage shown = view->window().grabWindow();
        const int x = width / 3; // clear of the plus button in the corner
        QVERIFY(near(shown.pixelColor(x, 2), kept));
        QVERIFY(near(shown.pixelColor(x, sourceRect.height() - 3), kept));
        for (int y = 0; y < height; ++y)
            QVERIFY2(!near(shown.pixelColor(x, y), cutAway), qPrintable(QStringLiteral("row %1").arg(y)));
        if (whiteRows > 0)
            QVERIFY(near(shown.pixelColor(x, sourceRect.height() + whiteRows / 2), Qt::white));
    }

    // The plus button: a sixth of the width (at most 56 × s), in the picture's lower right corner a
    // quarter of its size in from both edges, at 60 %; it calls back.
    void plusButtonOpensThePicture()
    {
        auto* offer =
            qobject_cast<OfferImage*>(view->show("OfferImage { width: 480; height: 270; url: \"" +
                                                 pictureFile(dir, {320, 180}, 180).toUtf8() + "\" }"));
        QVERIFY(offer);
        QQuickItem* plus = view->find("offerPlus");
        QVERIFY(plus);
        QVERIFY(!plus->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(plus->isVisible(), 10000);
        const double size = std::min(80.0, 56 * AppState::getScale());
        QCOMPARE(plus->width(), size);
        QCOMPARE(plus->mapToScene(QPointF(0, 0)), QPointF(480 - size * 1.25, 270 - size * 1.25));
        QCOMPARE(plus->opacity(), 0.6);

        QSignalSpy pressed(offer, &OfferImage::plusPressed);
        view->press({240, 135});
        QCOMPARE(pressed.count(), 0);
        view->press(plus->mapToScene(QPointF(size / 2, size / 2)));
        QCOMPARE(pressed.count(), 1);
    }

    void placeholderStaysWithoutAPicture_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("placeholder");
        QTest::newRow("picture that does not load")
            << QUrl::fromLocalFile(dir.filePath("missing.png")).toString() << true;
        QTest::newRow("no address") << QString() << false;
    }

    void placeholderStaysWithoutAPicture()
    {
        QFETCH(QString, url);
        QFETCH(bool, placeholder);
        auto* offer = qobject_cast<OfferImage*>(
            view->show("OfferImage { width: 480; height: 270; url: \"" + url.toUtf8() + "\" }"));
        QVERIFY(offer);
        QQuickItem* picture = view->find("offerPicture");
        QVERIFY(picture);
        QTRY_VERIFY_WITH_TIMEOUT(picture->property("status").toInt() != 2 /* Image.Loading */, 10000);
        QVERIFY(!offer->loaded());
        QVERIFY(!view->find("offerPlus")->isVisible());
        QCOMPARE(view->find("offerPlaceholder")->isVisible(), placeholder);
    }

    void pushAwayAndSpringBack_data()
    {
        QTest::addColumn<QList<Step>>("steps");
        QTest::addColumn<bool>("stillShown");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QPointF>("position");

        // The screen is 480 × 800: pushed away beyond a third of it, 160 across or 266.7 down.
        QTest::newRow("moved a little")
            << QList<Step>{{1, {100, 0}}, {1, {50, 40}}} << true << 1.0 << QPointF(150, 40);
        QTest::newRow("moved right past a third")
            << QList<Step>{{1, {100, 0}}, {1, {61, 0}}} << false << 1.0 << QPointF(0, 0);
        QTest::newRow("moved left past a third")
            << QList<Step>{{1, {-161, 0}}} << false << 1.0 << QPointF(0, 0);
        QTest::newRow("moved down past a third")
            << QList<Step>{{1, {0, 267}}} << false << 1.0 << QPointF(0, 0);
        QTest::newRow("moved up past a third")
            << QList<Step>{{1, {0, -267}}} << false << 1.0 << QPointF(0, 0);
        QTest::newRow("zoomed out to half: springs back")
            << QList<Step>{{0.5, {30, 30}}} << true << 1.0 << QPointF(0, 0);
        // Centred at a scale of 0.3 its left edge lies at 168, right of a third.
        QTest::newRow("zoomed far out: closes")
            << QList<Step>{{0.6, {}}, {0.5, {}}} << false << 1.0 << QPointF(0, 0);
        QTest::newRow("zoomed in: stays centred")
            << QList<Step>{{2, {10, 10}}} << true << 2.0 << QPointF(-240, -400);
        QTest::newRow("zoomed in and moved")
            << QList<Step>{{2, {}}, {1, {200, 100}}} << true << 2.0 << QPointF(-40, -300);
        QTest::newRow("zoomed in and pushed away")
            << QList<Step>{{2, {}}, {1, {401, 0}}} << false << 1.0 << QPointF(0, 0);
    }

    void pushAwayAndSpringBack()
    {
        QFETCH(QList<Step>, steps);
        QFETCH(bool, stillShown);
        QFETCH(double, scale);
        QFETCH(QPointF, position);

        FullScreenImageDisplay display;
        QVERIFY(!display.isVisible());
        display.open();
        for (const Step& step : steps)
            display.transformChanged(step.scaleChange, step.offset);
        display.transformEnded();
        QCOMPARE(display.isVisible(), stillShown);
        QCOMPARE(display.pictureScale(), scale);
        QCOMPARE(display.pictureRect().topLeft(), position);
    }

    // The picture follows the fingers: a one-finger drag moves it, a tap closes it unzoomed.
    void gesturesOnTheView()
    {
        QQuickItem* root = view->show("FullScreenImageDisplay { offerUrl: \"" +
                                      pictureFile(dir, {480, 270}, 270).toUtf8() + "\" }");
        auto* display = qobject_cast<FullScreenImageDisplay*>(root);
        QVERIFY(display);
        QCOMPARE(display->width(), 480.0);
        QCOMPARE(display->height(), 800.0);
        display->open();

        // A drag of 100 px to the right keeps it open where the finger left it.
        QTest::mousePress(&view->window(), Qt::LeftButton, {}, QPoint(200, 400));
        for (int x = 210; x <= 300; x += 10)
            QTest::mouseMove(&view->window(), QPoint(x, 400), 16);
        QTest::mouseRelease(&view->window(), Qt::LeftButton, {}, QPoint(300, 400), 16);
        QVERIFY(display->isVisible());
        QVERIFY(display->pictureX() > 50 && display->pictureX() <= 100);
        QCOMPARE(display->pictureY(), 0.0);

        // A single tap closes it once a second tap can no longer follow.
        view->press({240, 400});
        QVERIFY(display->isVisible());
        QTRY_VERIFY(!display->isVisible());
        QCOMPARE(display->pictureScale(), 1.0);
        QCOMPARE(display->pictureRect().topLeft(), QPointF(0, 0));
    }

    // A double tap zooms in on the tapped point without closing; another double tap shows it whole again.
    // The cross closes it.
    void doubleTapZoomsAndTheCrossCloses()
    {
        auto* display = qobject_cast<FullScreenImageDisplay*>(view->show(
            "FullScreenImageDisplay { offerUrl: \"" + pictureFile(dir, {480, 270}, 270).toUtf8() + "\" }"));
        QVERIFY(display);
        display->open();
        const QPoint at(120, 300);
        QTest::mouseDClick(&view->window(), Qt::LeftButton, {}, at);
        QCOMPARE(display->pictureScale(), FullScreenImageDisplay::DOUBLE_TAP_SCALE);
        // The tapped point stays under the finger.
        QCOMPARE(display->pictureRect().topLeft(), QPointF(at) * (1 - FullScreenImageDisplay::DOUBLE_TAP_SCALE));
        QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100);
        QVERIFY(display->isVisible());

        QTest::mouseDClick(&view->window(), Qt::LeftButton, {}, at);
        QCOMPARE(display->pictureScale(), 1.0);
        QCOMPARE(display->pictureRect().topLeft(), QPointF(0, 0));

        QQuickItem* cross = view->find("fullScreenClose");
        QVERIFY(cross && cross->isVisible());
        view->press(cross->mapToScene(QPointF(cross->width() / 2, cross->height() / 2)));
        QVERIFY(!display->isVisible());
    }

    // Two fingers brought together shrink the picture about the screen's centre; letting go springs back.
    void pinchOnTheView()
    {
        QPointingDevice* touch = QTest::createTouchDevice();
        auto* display = qobject_cast<FullScreenImageDisplay*>(view->show(
            "FullScreenImageDisplay { offerUrl: \"" + pictureFile(dir, {480, 270}, 270).toUtf8() + "\" }"));
        QVERIFY(display);
        display->open();
        QTRY_VERIFY(display->isVisible());

        QTest::touchEvent(&view->window(), touch).press(0, {140, 400}).press(1, {340, 400});
        for (int step = 1; step <= 10; ++step)
            QTest::touchEvent(&view->window(), touch)
                .move(0, {140 + 5 * step, 400})
                .move(1, {340 - 5 * step, 400});
        // Qt Quick may hold touch moves back until the next frame: wait for it with the fingers down.
        QTRY_VERIFY2(display->pictureScale() < 0.9, qPrintable(QString::number(display->pictureScale())));
        QCOMPARE(display->pictureRect().center(), QPointF(240, 400));
        QTest::touchEvent(&view->window(), touch).release(0, {190, 400}).release(1, {290, 400});

        QVERIFY(display->isVisible());
        QTRY_COMPARE(display->pictureScale(), 1.0);
        QCOMPARE(display->pictureRect().topLeft(), QPointF(0, 0));
    }
};

QTEST_MAIN(OfferImageTest)
#include "OfferImage_test.moc"
