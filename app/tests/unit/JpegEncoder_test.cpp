#include "platform/QtScheduler.h"
#include "platform/TurboJpegEncoder.h"

#include <QElapsedTimer>
#include <QImage>
#include <QTest>
#include <QTimer>

// The sliced encoder on the real event loop: the UI thread gets its events between slices, progress
// rises to the whole picture, and the bytes are those of encoding the same pixels in one call.
class JpegEncoderTest : public QObject {
    Q_OBJECT

    static QImage photo(QSize size)
    {
        QImage image(size, QImage::Format_RGB32);
        for (int y = 0; y < size.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < size.width(); ++x)
                line[x] = qRgb(x * 255 / size.width(), y * 255 / size.height(), (x ^ y) & 0xFF);
        }
        return image;
    }

private slots:
    void theEventLoopRunsBetweenSlices()
    {
        QtScheduler scheduler;
        TurboJpegEncoder encoder(scheduler);
        const QImage picture = photo({4000, 3000});
        // Stands for the frames and touches that wait while a slice runs.
        int eventsHandled = 0;
        QTimer ticker;
        ticker.setInterval(0);
        connect(&ticker, &QTimer::timeout, [&] { ++eventsHandled; });
        ticker.start();

        QList<qint64> done;
        QList<int> eventsAtReport;
        QByteArray jpeg;
        bool finished = false;
        // Slices of a millisecond: many of them however fast the machine encodes.
        encoder.encode(
            picture, 80, 1,
            [&](qint64 pixels, qint64 total) {
                QCOMPARE(total, qint64(4000) * 3000);
                done.append(pixels);
                eventsAtReport.append(eventsHandled);
            },
            [&](const QByteArray& bytes) {
                jpeg = bytes;
                finished = true;
            });
        QVERIFY(!finished); // nothing is encoded before the event loop runs
        QTRY_VERIFY_WITH_TIMEOUT(finished, 60000);
        ticker.stop();

        QVERIFY2(done.size() > 1, "the encoding was not sliced");
        for (int i = 1; i < done.size(); ++i) {
            QVERIFY(done[i] > done[i - 1]);
            QVERIFY2(eventsAtReport[i] > eventsAtReport[i - 1],
                     qPrintable(QString("no event between slices %1 and %2").arg(i - 1).arg(i)));
        }
        QCOMPARE(done.last(), qint64(4000) * 3000);
        QCOMPARE(jpeg, TurboJpegEncoder::encodeAtOnce(picture, 80));
        const QImage decoded = QImage::fromData(jpeg, "JPEG");
        QCOMPARE(decoded.size(), QSize(4000, 3000));
    }

    // Whatever the bitmap's pixel format, red stays red: the channels reach libjpeg in their order.
    void theColoursSurviveEveryPixelFormat_data()
    {
        QTest::addColumn<QImage::Format>("format");
        QTest::newRow("RGB32 (decoded photos)") << QImage::Format_RGB32;
        QTest::newRow("ARGB32 premultiplied") << QImage::Format_ARGB32_Premultiplied;
        QTest::newRow("RGB888") << QImage::Format_RGB888;
        QTest::newRow("RGBA8888") << QImage::Format_RGBA8888;
    }
    void theColoursSurviveEveryPixelFormat()
    {
        QFETCH(QImage::Format, format);
        const QColor colours[] = {QColor(220, 30, 30), QColor(30, 200, 40), QColor(40, 50, 210)};
        QImage picture(96, 32, QImage::Format_RGB32);
        for (int i = 0; i < 3; ++i)
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x)
                    picture.setPixelColor(i * 32 + x, y, colours[i]);

        const QImage decoded = QImage::fromData(TurboJpegEncoder::encodeAtOnce(picture.convertToFormat(format), 90));
        QCOMPARE(decoded.size(), picture.size());
        for (int i = 0; i < 3; ++i) {
            const QColor got = decoded.pixelColor(i * 32 + 16, 16);
            QVERIFY2(std::abs(got.red() - colours[i].red()) < 12 && std::abs(got.green() - colours[i].green()) < 12 &&
                         std::abs(got.blue() - colours[i].blue()) < 12,
                     qPrintable(QStringLiteral("block %1 came back as %2").arg(i).arg(got.name())));
        }
    }

    // The quality changes the bytes: a higher one gives a larger file of the same picture.
    void theQualityIsTheOneAskedFor()
    {
        const QImage picture = photo({640, 480});
        const QByteArray at80 = TurboJpegEncoder::encodeAtOnce(picture, 80);
        const QByteArray at95 = TurboJpegEncoder::encodeAtOnce(picture, 95);
        QVERIFY(!at80.isEmpty());
        QVERIFY(at95.size() > at80.size());
    }

    void aPictureWithoutPixelsEncodesToNothing()
    {
        QtScheduler scheduler;
        TurboJpegEncoder encoder(scheduler);
        bool finished = false;
        QByteArray jpeg = "unchanged";
        int reports = 0;
        encoder.encode(QImage(), 80, 30, [&](qint64, qint64) { ++reports; }, [&](const QByteArray& bytes) {
            jpeg = bytes;
            finished = true;
        });
        QTRY_VERIFY(finished);
        QVERIFY(jpeg.isEmpty());
        QCOMPARE(reports, 0);
    }
};

QTEST_MAIN(JpegEncoderTest)
#include "JpegEncoder_test.moc"
