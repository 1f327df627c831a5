#include "Main.h"
#include "ScreenTestWindow.h"
#include "data/AppState.h"
#include "data/languages/ILanguage.h"
#include "data/languages/L.h"
#include "fakes/CameraPhoto.h"
#include "fakes/OwnerFixture.h"
#include "screen/editing/EditCompanyOfferScreen.h"
#include "screen/editing/EditCompanyPictureScreen.h"
#include "screen/editing/EditItemHubScreen.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <memory>

namespace {

// A photo whose every 64-pixel block has its own colour, so that a crop taken from the wrong place, or
// scaled wrongly, does not match the pixels it should hold.
QImage patternPhoto(QSize size)
{
    QImage photo(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const int bx = x / 64;
            const int by = y / 64;
            line[x] = qRgb((bx * 53) % 256, (by * 97) % 256, ((bx + by) * 29) % 256);
        }
    }
    return photo;
}

// Mean difference per channel of two pictures of the same size. JPEG at quality 80 keeps a picture
// within a few levels; a picture from another place is far off.
double difference(const QImage& a, const QImage& b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int i = 0; i < x.width(); ++i)
            sum += std::abs(qRed(p[i]) - qRed(q[i])) + std::abs(qGreen(p[i]) - qGreen(q[i])) +
                   std::abs(qBlue(p[i]) - qBlue(q[i]));
    }
    return sum / (3.0 * x.width() * x.height());
}

} // namespace

// The picture editors: picking and decoding a photo, the crop window over it and the square it cuts,
// the encoding and upload with their alerts, the upload flag that outlives the screen, and the offer's
// picture sent whole.
class PictureEditorsTest : public QObject {
    Q_OBJECT
    QTemporaryDir photos;
    std::unique_ptr<FakePlatform> fake;
    std::unique_ptr<ScreenTestWindow> window;

    QString photoFile(QSize size)
    {
        const QString path =
            photos.filePath(QStringLiteral("%1x%2.jpg").arg(size.width()).arg(size.height()));
        if (!QFile::exists(path))
            patternPhoto(size).save(path, "JPEG", 95);
        return path;
    }

    template <class T> T* showView(const char* view)
    {
        if (!window)
            window = std::make_unique<ScreenTestWindow>();
        return qobject_cast<T*>(window->show(QByteArray(view) + " { width: 480; height: 800 }"));
    }

    // The owner picks the photo in the library and it is decoded.
    bool pick(PictureEditingScreen* screen, const QString& file)
    {
        screen->pickPic();
        if (!fake->photos.pending())
            return false;
        fake->photos.choose(QUrl::fromLocalFile(file));
        return QTest::qWaitFor([&] { return !screen->loading(); }, 20000);
    }

    QStringList alertTitles() const
    {
        QStringList titles;
        for (const auto& alert : fake->alerts.shown) {
            if (!alert.waitingIcon)
                titles.append(alert.title);
        }
        return titles;
    }

    // The picture of the form variable `key` of the one upload.
    QImage uploaded(const QString& key)
    {
        const QList<RecordingHttpClient::Request> posts = [&] {
            QList<RecordingHttpClient::Request> list;
            for (const auto& r : fake->http.requests())
                if (r.method == "POST")
                    list.append(r);
            return list;
        }();
        if (posts.size() != 1 || !posts.first().body.startsWith(key.toLatin1() + '='))
            return {};
        const QByteArray base64 = QByteArray::fromPercentEncoding(posts.first().body.mid(key.size() + 1));
        return QImage::fromData(QByteArray::fromBase64(base64, QByteArray::AbortOnBase64DecodingErrors),
                                "JPEG");
    }

private slots:
    void cleanupTestCase() { window.reset(); }
    void init()
    {
        QVERIFY(photos.isValid());
        fake = std::make_unique<FakePlatform>();
        OwnerFixture::editStoredCompany(*fake);
    }
    void cleanup() { fake.reset(); }

    // The square that is uploaded: at most 1024 pixels wide, from where the window stands, with the
    // pixels of the photo at that place.
    void theWindowCutsTheUploadedSquare_data()
    {
        QTest::addColumn<QSize>("photo");
        QTest::addColumn<bool>("draggedToTheEnd");
        QTest::addColumn<QSize>("scaled");
        QTest::addColumn<int>("side");
        QTest::newRow("portrait 3000 x 4000, window at its start")
            << QSize(3000, 4000) << false << QSize(1024, 1365) << 1024;
        QTest::newRow("portrait, window dragged to the bottom")
            << QSize(3000, 4000) << true << QSize(1024, 1365) << 1024;
        // 3060 × (1024 / 3060) is just under 1024 in floating point.
        QTest::newRow("portrait 3060 x 4080 keeps all 1024 pixels")
            << QSize(3060, 4080) << false << QSize(1024, 1365) << 1024;
        QTest::newRow("landscape 4000 x 3000, window at its start")
            << QSize(4000, 3000) << false << QSize(1024, 768) << 768;
        QTest::newRow("landscape, window dragged to the right end")
            << QSize(4000, 3000) << true << QSize(1024, 768) << 768;
        QTest::newRow("800 x 600 is not enlarged") << QSize(800, 600) << false << QSize(800, 600) << 600;
        QTest::newRow("a square goes whole, wherever the window is")
            << QSize(1000, 1000) << true << QSize(1000, 1000) << 1000;
    }
    void theWindowCutsTheUploadedSquare()
    {
        QFETCH(QSize, photo);
        QFETCH(bool, draggedToTheEnd);
        QFETCH(QSize, scaled);
        QFETCH(int, side);
        auto* screen = showView<EditCompanyPictureScreen>("EditCompanyPictureScreen");
        QVERIFY(screen);
        QVERIFY(!screen->saveEnabled());
        QVERIFY(pick(screen, photoFile(photo)));
        QCOMPARE(screen->picture().size(), scaled);
        QVERIFY(!screen->pickEnabled());
        QVERIFY(screen->saveEnabled());

        // The window first covers the first square; dragged to the end, the last one.
        auto* scroller = ScreenTestWindow::itemNamed(screen, "logoScroller");
        QVERIFY(scroller && scroller->isVisible());
        const double W = screen->previewWidth();
        const int H = screen->previewHeight();
        const int S = screen->windowSide();
        QCOMPARE(H, int(W * photo.height() / photo.width()));
        QCOMPARE(S, std::min(H, int(W)));
        const bool portrait = photo.height() > photo.width();
        QCOMPARE(scroller->property(portrait ? "contentY" : "contentX").toDouble(), portrait ? H - S : W - S);
        QPoint origin(0, 0);
        if (draggedToTheEnd) {
            scroller->setProperty("contentX", 0);
            scroller->setProperty("contentY", 0);
            if (photo.width() > photo.height())
                origin.setX(int((W - S) / W * scaled.width()));
            else if (photo.width() < photo.height())
                origin.setY(int(double(H - S) / H * scaled.height()));
        }

        screen->saveInfo();
        QVERIFY(AppState::isUploadingProfile());
        QVERIFY(!screen->saveEnabled());
        QVERIFY(!screen->overlayEnabled());
        QCOMPARE(fake->jpeg.jobs.size(), 1);
        QCOMPARE(fake->jpeg.jobs.first().quality, 80);
        QCOMPARE(fake->jpeg.jobs.first().sliceMs, 30);
        fake->jpeg.finish();
        const auto& post = fake->http.requests().last();
        QCOMPARE(post.method, QString("POST"));
        QVERIFY2(post.target.startsWith("/mobileEdit2.0.4.php?itemId=12&nazev=Pek%C3%A1rna&"),
                 qPrintable(post.target));
        QVERIFY2(post.target.endsWith("&twitter=&first=1&token=owner-token"), qPrintable(post.target));

        const QImage square = uploaded("img");
        QCOMPARE(square.size(), QSize(side, side));
        const QImage reference =
            QImage(photoFile(photo)).scaled(scaled, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const double here = difference(square, reference.copy(QRect(origin, QSize(side, side))));
        QVERIFY2(here < 10, qPrintable(QString::number(here)));
        // A square from 24 pixels further along the picture is plainly another one.
        const QPoint along = photo.width() > photo.height() ? QPoint(24, 0) : QPoint(0, 24);
        const QPoint other = origin.x() + origin.y() > 0 ? origin - along : origin + along;
        if (side < std::max(scaled.width(), scaled.height())) {
            const double elsewhere = difference(square, reference.copy(QRect(other, QSize(side, side))));
            QVERIFY2(elsewhere > 4 * here, qPrintable(QString("%1 vs %2").arg(elsewhere).arg(here)));
        }
    }

    // A 50-megapixel photo taken with the phone held upright (stored sideways, its Exif orientation turns
    // it) is shown upright at the bound and its top square uploaded.
    void aFiftyMegapixelPhotoHeldUprightIsCutUpright()
    {
        const QString file = photos.filePath(QStringLiteral("upright-50mp.jpg"));
        QVERIFY(CameraPhoto::write(file, {8160, 6120}, 6));
        auto* screen = showView<EditCompanyPictureScreen>("EditCompanyPictureScreen");
        QVERIFY(pick(screen, file));
        QVERIFY(screen->hasPicture());
        QCOMPARE(screen->picture().size(), QSize(1024, 1365));
        QCOMPARE(screen->previewHeight(), int(screen->previewWidth() * 8160 / 6120));
        screen->saveInfo();
        fake->jpeg.finish();
        const QImage square = uploaded("img");
        QCOMPARE(square.size(), QSize(1024, 1024));
        // Upright, the stored bottom left (blue) is the top left; the square reaches below the middle.
        const auto near = [&](QPoint at, QRgb colour) {
            const QRgb seen = square.pixel(at);
            return std::abs(qRed(seen) - qRed(colour)) + std::abs(qGreen(seen) - qGreen(colour)) +
                       std::abs(qBlue(seen) - qBlue(colour)) <
                   30;
        };
        QVERIFY(near({256, 256}, CameraPhoto::bottomLeft));
        QVERIFY(near({768, 256}, CameraPhoto::topLeft));
        QVERIFY(near({256, 900}, CameraPhoto::bottomRight));
        QVERIFY(near({768, 900}, CameraPhoto::topRight));
    }

    // Processing, then the progress in whole percent until the owner closes one, uploading, saved; OK then
    // opens the hub, and the record is reloaded.
    void theAlertsFollowTheEncodingAndTheUpload()
    {
        auto* screen = showView<EditCompanyPictureScreen>("EditCompanyPictureScreen");
        QSignalSpy events(screen, &Screen::screenEvent);
        QVERIFY(pick(screen, photoFile({1000, 1000})));
        screen->saveInfo();
        QCOMPARE(fake->alerts.visible().size(), 1);
        QCOMPARE(fake->alerts.visible().first().title, QString("Processing image"));
        QCOMPARE(fake->alerts.visible().first().message, QString("Profile picture"));
        fake->jpeg.progress(333333);
        fake->jpeg.progress(500000);
        QCOMPARE(fake->alerts.visible().size(), 1);
        QCOMPARE(fake->alerts.visible().first().title, QString("Zpracovávám obrázek"));
        QCOMPARE(fake->alerts.visible().first().message, QString("50%"));
        QCOMPARE(fake->alerts.visible().first().buttons, QStringList{"OK"});
        // Its OK ends the progress alerts of this save.
        fake->alerts.press(0);
        fake->jpeg.progress(750000);
        QVERIFY(fake->alerts.visible().isEmpty());
        fake->jpeg.finish();
        QCOMPARE(fake->alerts.visible().first().title, QString("Uploading"));
        QVERIFY(AppState::isUploadingProfile());
        QVERIFY(fake->http.respondToOldest("/mobileEdit2.0.4.php", QString(R"({"success":true})")));
        QVERIFY(!AppState::isUploadingProfile());
        QCOMPARE(alertTitles(), (QStringList{"Processing image", "Zpracovávám obrázek", "Zpracovávám obrázek",
                                             "Uploading", "Successfully saved"}));
        QCOMPARE(fake->alerts.visible().size(), 1);
        QCOMPARE(fake->http.pendingTargets(), QStringList{"/json_detail.2.0.1.php?id=12"});
        QVERIFY(events.isEmpty());
        // The decoding's waiting icon left no timer behind that would close this alert later.
        fake->scheduler.advance(18001);
        QCOMPARE(fake->alerts.visible().size(), 1);
        QCOMPARE(fake->alerts.visible().first().title, QString("Successfully saved"));
        fake->alerts.press(0);
        QCOMPARE(events.size(), 1);
        QCOMPARE(events.first().first().toString(), Main::EDIT_ITEM_HUB_SCREEN);
        // The hub it leads to says what was saved, as after every editor.
        auto* hub = showView<EditItemHubScreen>("EditItemHubScreen");
        QVERIFY(hub);
        auto* note = ScreenTestWindow::itemNamed(hub, "savedNote");
        QVERIFY(note && note->isVisible());
        QCOMPARE(hub->savedNote(), QString("Profile picture: Successfully saved"));
    }

    // A failed upload, or one the service refused: the failure alert, the flag cleared, nothing offered
    // again on this screen.
    void aFailedUploadSaysSo_data()
    {
        QTest::addColumn<bool>("ioError");
        QTest::newRow("I/O error") << true;
        QTest::newRow("refused by the service") << false;
    }
    void aFailedUploadSaysSo()
    {
        QFETCH(bool, ioError);
        auto* screen = showView<EditCompanyPictureScreen>("EditCompanyPictureScreen");
        QVERIFY(pick(screen, photoFile({800, 600})));
        screen->saveInfo();
        fake->jpeg.finish();
        if (ioError)
            fake->http.fail(0);
        else
            fake->http.respond(0, R"({"success":false,"error":"not a JPEG"})", 400);
        QVERIFY(!AppState::isUploadingProfile());
        QCOMPARE(fake->alerts.visible().first().title, QString("Failed"));
        QCOMPARE(fake->alerts.visible().first().message, QString("Profile picture"));
        QVERIFY(fake->http.pendingTargets().isEmpty());
        QVERIFY(!screen->saveEnabled());
        QVERIFY(!screen->overlayEnabled());
    }

    // Leaving during the encoding: it goes on, and the hub refuses the picture screen until the upload ends.
    void leavingDuringTheUploadKeepsTheFlagUntilItEnds()
    {
        auto* screen = showView<EditCompanyPictureScreen>("EditCompanyPictureScreen");
        QVERIFY(pick(screen, photoFile({800, 600})));
        screen->saveInfo();
        screen->backClick();
        window->show("Item {}");
        QVERIFY(AppState::isUploadingProfile());

        auto* hub = showView<EditItemHubScreen>("EditItemHubScreen");
        QVERIFY(hub);
        QSignalSpy events(hub, &Screen::screenEvent);
        fake->alerts.shown.clear();
        hub->tap("selectPic");
        QVERIFY(events.isEmpty());
        QCOMPARE(fake->alerts.visible().first().title, QString("Wait"));

        fake->jpeg.finish();
        QVERIFY(AppState::isUploadingProfile());
        QVERIFY(fake->http.respondToOldest("/mobileEdit2.0.4.php", QString()));
        QVERIFY(!AppState::isUploadingProfile());
        // The success alert's OK only closes it: the picture screen is gone.
        fake->alerts.press(0);
        QVERIFY(events.isEmpty());
        hub->tap("selectPic");
        QCOMPARE(events.size(), 1);
        QCOMPARE(events.first().first().toString(), Main::EDIT_COMPANY_PICTURE_SCREEN);
    }

    // A file that is no picture: the owner is told and may pick another; a cancel changes nothing; without
    // a camera the camera button does nothing.
    void anUnreadablePictureLetsTheOwnerPickAgain()
    {
        auto* screen = showView<EditCompanyPictureScreen>("EditCompanyPictureScreen");
        const QString broken = photos.filePath("broken.jpg");
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("\xFF\xD8\xFF\xE0 not really a picture", 25));
        file.close();
        QVERIFY(pick(screen, broken));
        QVERIFY(!screen->hasPicture());
        QVERIFY(screen->pickEnabled());
        QVERIFY(!screen->saveEnabled());
        QCOMPARE(fake->alerts.visible().first().title, QString("Error"));
        QCOMPARE(fake->alerts.visible().first().message, L::current().PICTURE_NOT_READ());

        screen->pickPic();
        fake->photos.cancel();
        QVERIFY(screen->pickEnabled());
        fake->photos.camera = false;
        screen->takePic();
        QCOMPARE(fake->photos.cameraLaunched, 0);
        fake->photos.camera = true;
        screen->takePic();
        QCOMPARE(fake->photos.cameraLaunched, 1);
        fake->photos.choose(QUrl::fromLocalFile(photoFile({800, 600})));
        QTRY_VERIFY(screen->hasPicture());
        // A stray save without a picture sends nothing (the button is off then).
        auto* empty = showView<EditCompanyPictureScreen>("EditCompanyPictureScreen");
        empty->saveInfo();
        QVERIFY(fake->http.targets().filter("/mobileEdit").isEmpty());
        QCOMPARE(fake->alerts.visible().first().title, QString("Error"));
    }

    // The offer's picture is the whole photo at the bounded width, sent as `imgNabidka` with the offer's
    // query; Save is off while it loads.
    void theOfferPictureGoesWhole()
    {
        OwnerFixture::storeCompany(OwnerFixture::company({{"premiumEndDate", "2026-07-01 00:00:00"}}));
        auto* offer = showView<EditCompanyOfferScreen>("EditCompanyOfferScreen");
        QVERIFY(offer);
        QVERIFY(offer->saveEnabled());
        offer->pickPic();
        fake->photos.choose(QUrl::fromLocalFile(photoFile({4000, 3000})));
        QVERIFY(!offer->saveEnabled());
        QVERIFY(!offer->pickEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(offer->hasPicture(), 20000);
        QVERIFY(offer->saveEnabled());
        auto* preview = ScreenTestWindow::itemNamed(offer, "offerPicture");
        QVERIFY(preview && preview->isVisible());
        QCOMPARE(int(preview->height()), int(preview->width() * 3000 / 4000));
        offer->setProperty("pushToggle", false);
        offer->saveInfo();
        QVERIFY(AppState::isUploadingOffer());
        QCOMPARE(fake->alerts.visible().first().title, QString("Processing image"));
        QCOMPARE(fake->alerts.visible().first().message, QString("Current offer"));
        fake->jpeg.finish();
        const auto& post = fake->http.requests().last();
        QVERIFY2(post.target.startsWith("/mobileEdit2.0.7.php?itemId=12&"), qPrintable(post.target));
        QVERIFY(post.target.endsWith("&twitter=&second=1&date=1&token=owner-token"));
        const QImage sent = uploaded("imgNabidka");
        QCOMPARE(sent.size(), QSize(1024, 768));
        const QImage reference = QImage(photoFile({4000, 3000}))
                                     .scaled({1024, 768}, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const double here = difference(sent, reference);
        QVERIFY2(here < 10, qPrintable(QString::number(here)));
        QVERIFY(fake->http.respondToOldest("/mobileEdit2.0.7.php", QString()));
        QVERIFY(!AppState::isUploadingOffer());
        QCOMPARE(fake->alerts.visible().first().title, QString("Successfully saved"));
        QVERIFY(fake->http.targets().filter("/sendNotification").isEmpty());
    }
};

QTEST_MAIN(PictureEditorsTest)
#include "PictureEditors_test.moc"
