/*
 * Decodes an image from its URL, either at once or as a task of the global thread pool that posts
 * the result to the main event loop.
 */
#include "data/picture/PictureDecoder.h"

#include <QCoreApplication>
#include <QImageReader>
#include <QLoggingCategory>
#include <QThreadPool>

Q_LOGGING_CATEGORY(lcPictures, "velmora.pictures")

QImage PictureDecoder::decodeNow(const QUrl& picture)
{
    // Android content addresses are not local files and go to the reader whole.
    QImageReader reader(picture.isLocalFile() ? picture.toLocalFile() : picture.toString());
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull())
        qCWarning(lcPictures) << "the chosen picture could not be read:" << reader.errorString();
    return image;
}

void PictureDecoder::decode(const QUrl& picture, Decoded decoded)
{
    QThreadPool::globalInstance()->start([picture, decoded = std::move(decoded)]() mutable {
        QImage image = decodeNow(picture);
        // The application object lives on the main thread, so the queued call runs there.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [image = std::move(image), decoded = std::move(decoded)] { decoded(image); }, Qt::QueuedConnection);
    });
}
