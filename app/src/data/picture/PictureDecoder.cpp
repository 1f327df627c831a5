#include "data/picture/PictureDecoder.h"

#include "data/picture/PicturePreview.h"

#include <QCoreApplication>
#include <QImageReader>
#include <QLoggingCategory>
#include <QThreadPool>

Q_LOGGING_CATEGORY(lcPictures, "velmora.pictures")

PictureDecoder::Picture PictureDecoder::decodeNow(const QUrl& picture)
{
    QImageReader reader(picture.isLocalFile() ? picture.toLocalFile() : picture.toString());
    reader.setAutoTransform(true);
    // A photo at full size may pass what Qt lets one image take (a 50-megapixel one is 190 MB). Asked for
    // the bounded size, the JPEG decoder shrinks while it decodes, to the smallest eighth not under it,
    // and Qt smooths the rest: a few megabytes for any photo. The size the file tells is as stored,
    // before its orientation turns it.
    Picture result;
    const QSize stored = reader.size();
    const bool turned = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
    if (stored.isValid()) {
        result.size = turned ? stored.transposed() : stored;
        const QSize bounded = PicturePreview(result.size, 1).scaledSize();
        if (bounded != result.size)
            reader.setScaledSize(turned ? bounded.transposed() : bounded);
    }
    QImage image = reader.read();
    if (image.isNull()) {
        qCWarning(lcPictures) << "the chosen picture could not be read:" << reader.errorString();
        return {};
    }
    if (!stored.isValid()) {
        // A format that tells its size only by decoding: bounded afterwards.
        result.size = image.size();
        image = PicturePreview::scaled(image);
    }
    result.bitmap = std::move(image);
    return result;
}

void PictureDecoder::decode(const QUrl& picture, Decoded decoded)
{
    QThreadPool::globalInstance()->start([picture, decoded = std::move(decoded)]() mutable {
        Picture result = decodeNow(picture);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [result = std::move(result), decoded = std::move(decoded)] { decoded(result); },
            Qt::QueuedConnection);
    });
}
