/*
 * Writes camera photos of a given size and Exif orientation into a temporary directory and checks
 * what PictureDecoder::decodeNow makes of them: the full size as shown, the size of the bitmap and
 * the colour in the middle of each quadrant. The four quadrants have different colours, so each of
 * the eight orientations gives its own order and a wrong turn or mirroring shows. The remaining
 * tests hand over broken, empty and missing files and expect a null bitmap together with a
 * warning.
 */
#include "data/picture/PictureDecoder.h"
#include "fakes/CameraPhoto.h"

#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>

namespace {

// These name the quadrants as stored, before any turning; the expected lists in the rows below
// give them as shown.
constexpr QRgb red = CameraPhoto::topLeft;
constexpr QRgb green = CameraPhoto::topRight;
constexpr QRgb blue = CameraPhoto::bottomLeft;
constexpr QRgb yellow = CameraPhoto::bottomRight;

// JPEG keeps a flat colour within a few levels.
bool near(QRgb a, QRgb b)
{
    // Each channel may differ by 12, and one channel beyond that is enough to fail. Alpha is not
    // compared.
    return std::abs(qRed(a) - qRed(b)) <= 12 && std::abs(qGreen(a) - qGreen(b)) <= 12 &&
           std::abs(qBlue(a) - qBlue(b)) <= 12;
}

QString rgb(QRgb c)
{
    // The mask drops alpha, which would add two digits, and the zero padding keeps six: 0xff0000ff
    // becomes #0000ff.
    return QStringLiteral("#%1").arg(c & 0xffffff, 6, 16, QLatin1Char('0'));
}

} // namespace

// A phone camera's photo as the picture editors take it: whatever its size, up to 200 megapixels, it is
// decoded at the bound of 1024 pixels of width as shown, turned as its Exif orientation says.
class PictureDecoderTest : public QObject {
    Q_OBJECT
    QTemporaryDir photos;

private slots:
    // A failure here stops the whole run, so no test goes on to blame the decoder for a directory
    // that could not be made.
    void initTestCase() { QVERIFY(photos.isValid()); }

    void aPhotoIsDecodedAtTheBoundAndTurned_data()
    {
        QTest::addColumn<QSize>("stored");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QSize>("shown");
        QTest::addColumn<QSize>("bitmap");
        // The colours of the shown picture's quadrants: top left, top right, bottom left, bottom right.
        QTest::addColumn<QList<QRgb>>("quadrants");
        // The bound applies to the width as shown: 8160x6120 gives 1024x768, while upright
        // 6120x8160 gives 1024 x 1365, from 1024 * 8160 / 6120 = 1365.3. The height may thus
        // exceed 1024.
        const QSize fifty(8160, 6120);
        const QSize fiftyUpright(6120, 8160);
        QTest::newRow("50 MP, 1: as stored")
            << fifty << 1 << fifty << QSize(1024, 768) << QList<QRgb>{red, green, blue, yellow};
        QTest::newRow("50 MP, 2: mirrored")
            << fifty << 2 << fifty << QSize(1024, 768) << QList<QRgb>{green, red, yellow, blue};
        QTest::newRow("50 MP, 3: upside down")
            << fifty << 3 << fifty << QSize(1024, 768) << QList<QRgb>{yellow, blue, green, red};
        QTest::newRow("50 MP, 4: flipped")
            << fifty << 4 << fifty << QSize(1024, 768) << QList<QRgb>{blue, yellow, red, green};
        QTest::newRow("50 MP, 5: transposed")
            << fifty << 5 << fiftyUpright << QSize(1024, 1365) << QList<QRgb>{red, blue, green, yellow};
        // A quarter turn clockwise brings the stored bottom left, blue, to the top left and the
        // stored top left, red, to the top right.
        QTest::newRow("50 MP, 6: held upright")
            << fifty << 6 << fiftyUpright << QSize(1024, 1365) << QList<QRgb>{blue, red, yellow, green};
        QTest::newRow("50 MP, 7: transversed")
            << fifty << 7 << fiftyUpright << QSize(1024, 1365) << QList<QRgb>{yellow, green, blue, red};
        QTest::newRow("50 MP, 8: held upright the other way")
            << fifty << 8 << fiftyUpright << QSize(1024, 1365) << QList<QRgb>{green, yellow, red, blue};
        // At four bytes a pixel this picture in full would take about 800 million bytes.
        QTest::newRow("200 MP") << QSize(16320, 12240) << 1 << QSize(16320, 12240) << QSize(1024, 768)
                                << QList<QRgb>{red, green, blue, yellow};
        QTest::newRow("200 MP held upright") << QSize(16320, 12240) << 6 << QSize(12240, 16320)
                                             << QSize(1024, 1365) << QList<QRgb>{blue, red, yellow, green};
        QTest::newRow("12 MP held upright") << QSize(4080, 3060) << 6 << QSize(3060, 4080)
                                            << QSize(1024, 1365) << QList<QRgb>{blue, red, yellow, green};
        // The shown width of 600 is below 1024, so only the turn applies and the bitmap has the
        // full size.
        QTest::newRow("under the bound, turned, not enlarged")
            << QSize(800, 600) << 6 << QSize(600, 800) << QSize(600, 800)
            << QList<QRgb>{blue, red, yellow, green};
    }
    void aPhotoIsDecodedAtTheBoundAndTurned()
    {
        QFETCH(QSize, stored);
        QFETCH(int, orientation);
        QFETCH(QSize, shown);
        QFETCH(QSize, bitmap);
        QFETCH(QList<QRgb>, quadrants);
        // Size and orientation are both in the name, for example 8160x6120-6.jpg, so no row reads
        // another row's photo.
        const QString file = photos.filePath(
            QStringLiteral("%1x%2-%3.jpg").arg(stored.width()).arg(stored.height()).arg(orientation));
        QVERIFY(CameraPhoto::write(file, stored, orientation));

        const PictureDecoder::Picture picture = PictureDecoder::decodeNow(QUrl::fromLocalFile(file));
        // The reported size is that of the whole photo after turning, not of the reduced bitmap.
        QCOMPARE(picture.size, shown);
        QCOMPARE(picture.bitmap.size(), bitmap);
        const int w = bitmap.width();
        const int h = bitmap.height();
        // The middles lie far from the borders between colours, where scaling and JPEG compression
        // mix them. For 1024x768 the first is (256, 192). Their order must match that of the
        // quadrants column.
        const QPoint centres[] = {
            {w / 4, h / 4}, {3 * w / 4, h / 4}, {w / 4, 3 * h / 4}, {3 * w / 4, 3 * h / 4}};
        for (int i = 0; i < 4; ++i) {
            const QRgb seen = picture.bitmap.pixel(centres[i]);
            QVERIFY2(near(seen, quadrants[i]),
                     qPrintable(
                         QStringLiteral("quadrant %1: %2, not %3").arg(i).arg(rgb(seen), rgb(quadrants[i]))));
        }
    }

    // What is no picture, or no longer there, decodes to nothing.
    void aFileThatIsNoPictureGivesNone_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("a JPEG's start and then text")
            << QByteArray("\xFF\xD8\xFF\xE0 not really a picture", 25);
        QTest::newRow("empty") << QByteArray();
    }
    void aFileThatIsNoPictureGivesNone()
    {
        QFETCH(QByteArray, bytes);
        // Both rows use this name, so the file is truncated on opening; otherwise bytes of the
        // earlier row could remain.
        QFile file(photos.filePath(QStringLiteral("broken.jpg")));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        // Closing writes out what is still buffered, so the decoder finds the bytes on disk.
        file.close();
        // This has to come before the call that warns. It also demands the warning: the test fails
        // if the message never appears.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("the chosen picture could not be read"));
        QVERIFY(PictureDecoder::decodeNow(QUrl::fromLocalFile(file.fileName())).bitmap.isNull());
    }
    void aFileThatIsGoneGivesNone()
    {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("the chosen picture could not be read"));
        QVERIFY(PictureDecoder::decodeNow(QUrl::fromLocalFile(photos.filePath(QStringLiteral("gone.jpg"))))
                    .bitmap.isNull());
    }
};

QTEST_GUILESS_MAIN(PictureDecoderTest)
#include "PictureDecoder_test.moc"
