// A phone's photo decoded for the picture editors: time and peak memory of the app's decoding at the
// editors' bound (1024 pixels wide as shown, the JPEG decoder shrinking as it decodes), against decoding
// the whole photo and scaling it afterwards, as the editors did before. Camera JPEGs with grain and
// detail, as big as real ones, most of them held upright (stored sideways with an Exif orientation).
// The whole photo is decoded with Qt's allocation limit lifted, which otherwise refuses it; not at
// 200 MP, which would take 1.5 GB.
//   bench-picture-decoding [RUNS]   (9 by default)
// Each decode runs in a fresh process of this program, after a small one has loaded the JPEG plugin, so
// that memory a decode before it freed does not hide what this one takes. Peak: how far the process's
// resident memory rose during the decode (VmHWM, reset just before it through /proc/self/clear_refs);
// the most of the runs. Times are medians.

#include "data/picture/PictureDecoder.h"
#include "data/picture/PicturePreview.h"
#include "fakes/CameraPhoto.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
}

// A line of /proc/self/status in kB.
qint64 statusKb(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

bool resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

// The editors before: the whole photo, turned, then scaled to the bound.
QImage decodeWhole(const QString& file)
{
    QImageReader reader(file);
    reader.setAutoTransform(true);
    return PicturePreview::scaled(reader.read());
}

// In the child: one decode of `file`, `bound` or whole; prints its time, peak and the bitmap's size.
int decodeOnce(const QString& mode, const QString& file, const QString& warmUp)
{
    PictureDecoder::decodeNow(QUrl::fromLocalFile(warmUp));
    QImageReader::setAllocationLimit(0);
    const qint64 before = statusKb("VmRSS:");
    if (!resetPeak())
        return 1;
    QElapsedTimer clock;
    clock.start();
    const QImage bitmap = mode == QLatin1String("bound")
                              ? PictureDecoder::decodeNow(QUrl::fromLocalFile(file)).bitmap
                              : decodeWhole(file);
    const double ms = clock.nsecsElapsed() / 1e6;
    const qint64 peak = statusKb("VmHWM:") - before;
    std::printf("%.3f %lld %dx%d\n", ms, peak, bitmap.width(), bitmap.height());
    return bitmap.isNull() ? 1 : 0;
}

struct Measured {
    double ms = 0;
    double peakMiB = 0;
    QString bitmap;
};

// `runs` decodes, each in a process of its own.
std::optional<Measured> measure(int runs, const QString& mode, const QString& file, const QString& warmUp)
{
    QList<double> times;
    Measured result;
    for (int i = 0; i < runs; ++i) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--decode"), mode, file, warmUp});
        if (!child.waitForFinished(120000) || child.exitCode() != 0)
            return std::nullopt;
        const QList<QByteArray> out = child.readAllStandardOutput().trimmed().split(' ');
        if (out.size() != 3)
            return std::nullopt;
        times.append(out[0].toDouble());
        result.peakMiB = std::max(result.peakMiB, out[1].toLongLong() / 1024.0);
        result.bitmap = QString::fromLatin1(out[2]);
    }
    result.ms = median(times);
    return result;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() == 5 && arguments[1] == QLatin1String("--decode"))
        return decodeOnce(arguments[2], arguments[3], arguments[4]);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 9;
    if (!resetPeak()) {
        std::printf("the peak of resident memory cannot be reset here (/proc/self/clear_refs)\n");
        return 1;
    }
    struct Photo {
        const char* name;
        QSize stored;
        int orientation;
        bool whole;
    };
    const Photo photos[] = {
        {"12 MP upright", {4080, 3060}, 6, true},
        {"50 MP", {8160, 6120}, 1, true},
        {"50 MP upright", {8160, 6120}, 6, true},
        {"200 MP upright", {16320, 12240}, 6, false},
    };
    QTemporaryDir dir;
    const QString warmUp = dir.filePath(QStringLiteral("small.jpg"));
    if (!CameraPhoto::write(warmUp, {64, 48})) {
        std::printf("no photo can be written in %s\n", qPrintable(dir.path()));
        return 1;
    }
    std::printf(
        "a camera photo decoded for the picture editors: median time of %d runs, the most memory of them\n",
        runs);
    std::printf("%-24s | %-26s | %-26s\n", "", "at the bound (the app)", "whole photo (before)");
    std::printf("%-15s %8s | %-9s %8s %8s | %-9s %8s %8s\n", "photo", "file MiB", "bitmap", "ms", "peak MiB",
                "bitmap", "ms", "peak MiB");
    for (const Photo& photo : photos) {
        const QString file = dir.filePath(QStringLiteral("photo.jpg"));
        if (!CameraPhoto::write(file, photo.stored, photo.orientation, true)) {
            std::printf("the photo could not be written in %s\n", qPrintable(dir.path()));
            return 1;
        }
        const double fileMiB = QFileInfo(file).size() / 1048576.0;
        const std::optional<Measured> bound = measure(runs, QStringLiteral("bound"), file, warmUp);
        if (!bound) {
            std::printf("%s could not be decoded\n", photo.name);
            return 1;
        }
        std::printf("%-15s %8.1f | %-9s %8.1f %8.1f |", photo.name, fileMiB, qPrintable(bound->bitmap),
                    bound->ms, bound->peakMiB);
        if (photo.whole) {
            const std::optional<Measured> whole =
                measure(std::min(runs, 5), QStringLiteral("whole"), file, warmUp);
            if (whole)
                std::printf(" %-9s %8.1f %8.1f", qPrintable(whole->bitmap), whole->ms, whole->peakMiB);
            else
                std::printf(" (could not be decoded)");
        }
        std::printf("\n");
        QFile::remove(file);
    }
    return 0;
}
