// The picture pipeline's costs. First the sliced JPEG encoder against libjpeg-turbo encoding the same
// pixels in one call (tjCompress2, same quality and subsampling), on a 1024 x 768 offer picture: total
// time of each, medians of interleaved runs, and the longest slice. Then the whole way from a picked
// 4000 x 3000 photo to its upload against the real service, stage by stage (medians).
//   bench-picture-encoding [RUNS]   (15 by default)

#include "ServiceProcess.h"
#include "data/picture/PictureDecoder.h"
#include "data/picture/PicturePreview.h"
#include "data/service/ServiceRequest.h"
#include "platform/QtScheduler.h"
#include "platform/TurboJpegEncoder.h"
#include "tour/TourDriver.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QJsonArray>
#include <QNetworkReply>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <turbojpeg.h>

namespace {

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
}

double msSince(const QElapsedTimer& clock)
{
    return clock.nsecsElapsed() / 1e6;
}

// libjpeg-turbo in one call, the reference, on the same RGB32 pixels where they lie.
double encodeInOneCall(const QImage& rgb32)
{
    const int format = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? TJPF_BGRX : TJPF_XRGB;
    tjhandle handle = tjInitCompress();
    unsigned char* out = nullptr;
    unsigned long size = 0;
    QElapsedTimer clock;
    clock.start();
    tjCompress2(handle, rgb32.constBits(), rgb32.width(), int(rgb32.bytesPerLine()), rgb32.height(), format,
                &out, &size, TJSAMP_420, JpegEncoder::DEFAULT_QUALITY, 0);
    const double ms = msSince(clock);
    tjFree(out);
    tjDestroy(handle);
    return ms;
}

struct Sliced {
    double totalMs = 0;
    double longestSliceMs = 0;
    int slices = 0;
    QByteArray jpeg;
};

// The app's encoder on the event loop, as the editors run it. The longest slice is the longest the loop
// was held: from the last turn of a zero timer, which runs whenever the loop gets control, to the end of
// a slice (its progress report), or to the next turn.
Sliced encodeSliced(TurboJpegEncoder& encoder, const QImage& picture)
{
    Sliced result;
    QEventLoop loop;
    QElapsedTimer clock;
    QElapsedTimer sinceTurn;
    const auto held = [&] { result.longestSliceMs = std::max(result.longestSliceMs, msSince(sinceTurn)); };
    QTimer turns;
    turns.setInterval(0);
    QObject::connect(&turns, &QTimer::timeout, [&] {
        held();
        sinceTurn.restart();
    });
    clock.start();
    sinceTurn.start();
    turns.start();
    encoder.encode(
        picture, JpegEncoder::DEFAULT_QUALITY, JpegEncoder::DEFAULT_SLICE_MS,
        [&](qint64, qint64) {
            held();
            ++result.slices;
        },
        [&](const QByteArray& jpeg) {
            result.totalMs = msSince(clock);
            result.jpeg = jpeg;
            loop.quit();
        });
    loop.exec();
    return result;
}

// A camera photo: the painted test scene with sensor grain over it, which is what makes a real photo's
// entropy coding cost more than a smooth picture's.
bool writeCameraPhoto(const QString& path, QSize size)
{
    if (!TourDriver::writeTestPhoto(path, size))
        return false;
    QImage photo = QImage(path).convertToFormat(QImage::Format_RGB32);
    QRandomGenerator grain(12);
    for (int y = 0; y < photo.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x) {
            const int d = int(grain.bounded(25)) - 12;
            line[x] = qRgb(std::clamp(qRed(line[x]) + d, 0, 255), std::clamp(qGreen(line[x]) + d, 0, 255),
                           std::clamp(qBlue(line[x]) + d, 0, 255));
        }
    }
    return photo.save(path, "JPEG", 92);
}

// The sliced encoder against one call on the same pixels, interleaved, medians.
void compareEncoders(TurboJpegEncoder& encoder, const QImage& picture, int runs)
{
    QList<double> oneCall, sliced;
    double longest = 0;
    int slices = 0;
    for (int i = 0; i < runs; ++i) {
        oneCall.append(encodeInOneCall(picture));
        const Sliced s = encodeSliced(encoder, picture);
        sliced.append(s.totalMs);
        longest = std::max(longest, s.longestSliceMs);
        slices = s.slices;
    }
    std::printf("JPEG of %dx%d at quality %d, median of %d runs:\n", picture.width(), picture.height(),
                JpegEncoder::DEFAULT_QUALITY, runs);
    std::printf("  libjpeg-turbo in one call   %7.2f ms\n", median(oneCall));
    std::printf("  sliced encoder, total       %7.2f ms  (%.2f x one call; %d slice(s), longest %.2f ms)\n",
                median(sliced), median(sliced) / median(oneCall), slices, longest);
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
    QTemporaryDir dir;
    const QString photoFile = dir.filePath(QStringLiteral("photo.jpg"));
    if (!writeCameraPhoto(photoFile, {4000, 3000}))
        return 1;
    QtScheduler scheduler;
    TurboJpegEncoder encoder(scheduler);

    // 1. The offer picture, 1024 x 768; then the whole photo, which no editor encodes, to show the slices.
    compareEncoders(encoder, PictureDecoder::decodeNow(QUrl::fromLocalFile(photoFile)).bitmap, runs);
    compareEncoders(encoder, QImage(photoFile).convertToFormat(QImage::Format_RGB32), std::min(runs, 5));

    // 2. Pick to upload, a 4000 x 3000 photo: the profile picture's way (its square) against the service.
    ServiceProcess service;
    if (!service.start()) {
        std::printf("the service did not start: %s\n", qPrintable(service.error()));
        return 1;
    }
    const ServiceProcess::Owner owner = service.owners().first();
    const QString digest = QString::fromLatin1(
        QCryptographicHash::hash(owner.password.toUtf8(), QCryptographicHash::Md5).toHex());
    const auto login = service.getJson(QStringLiteral("/checkUserHash.2.0.1.php?user=%1&pass=%2")
                                           .arg(ServiceRequest::encode(owner.email), digest));
    const QJsonObject user = login ? login->value("user").toObject() : QJsonObject();
    const int id = user.value("ids").toArray().first().toInt();
    const QJsonObject company = service.getJson(QStringLiteral("/json_detail.2.0.1.php?id=%1").arg(id))
                                    ->value("kovalith")
                                    .toArray()
                                    .first()
                                    .toObject();
    ServiceRequest save = ServiceRequest::query(QStringLiteral("/mobileEdit2.0.4.php"));
    save.add("itemId", id);
    for (const char* key : {"nazev", "ulice", "mesto", "psc", "ico", "telefon", "email", "www"})
        save.add(key, company.value(key).toString());
    save.add("popis", company.value("info").toString());
    save.add("nabidka-text", company.value("nabidkaText").toString());
    save.add("gps_lat", company.value("gps_lat").toDouble());
    save.add("gps_lon", company.value("gps_lon").toDouble());
    save.add("facebook", company.value("facebook").toString());
    save.add("instagram", company.value("insta").toString());
    save.add("twitter", company.value("twitter").toString());
    save.add("first", "1");
    save.add("token", user.value("token").toString());

    const QStringList stages{
        "read and decode at 1024 wide", "cut the 768 square", "encode (sliced)", "Base64", "form body",
        "upload (service answers)"};
    QList<QList<double>> times(stages.size());
    QNetworkAccessManager network;
    for (int i = 0; i < std::min(runs, 7); ++i) {
        QElapsedTimer clock;
        clock.start();
        const PictureDecoder::Picture photo = PictureDecoder::decodeNow(QUrl::fromLocalFile(photoFile));
        times[0].append(msSince(clock));
        clock.restart();
        const PicturePreview preview(photo.size, 440);
        const QImage square = photo.bitmap.copy(preview.crop(preview.initialScroll()));
        times[1].append(msSince(clock));
        const Sliced encoded = encodeSliced(encoder, square);
        times[2].append(encoded.totalMs);
        clock.restart();
        const QByteArray base64 = encoded.jpeg.toBase64();
        times[3].append(msSince(clock));
        clock.restart();
        ServiceRequest form = ServiceRequest::query(QString());
        form.add("img", QString::fromLatin1(base64));
        const QByteArray body = form.formBody();
        times[4].append(msSince(clock));
        clock.restart();
        QNetworkRequest request(
            QUrl::fromEncoded((service.origin() + save.target()).toUtf8(), QUrl::StrictMode));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        QNetworkReply* reply = network.post(request, body);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        times[5].append(msSince(clock));
        if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200) {
            std::printf("the upload was refused: %s\n", reply->readAll().constData());
            return 1;
        }
        reply->deleteLater();
    }
    std::printf("pick to upload of a 4000x3000 photo (profile picture), median of %d runs:\n",
                int(times[0].size()));
    double total = 0;
    for (int i = 0; i < stages.size(); ++i) {
        total += median(times[i]);
        std::printf("  %-28s %7.2f ms\n", qPrintable(stages[i]), median(times[i]));
    }
    std::printf("  %-28s %7.2f ms\n", "all stages", total);
    service.stop();
    return 0;
}
