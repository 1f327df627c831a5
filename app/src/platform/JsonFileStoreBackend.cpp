/*
 * Loads and saves whole stores, one JSON object per file. load answers with an empty object when
 * it finds nothing usable, while save reports failure through its result. Nothing is cached, so
 * each load reads the disk again.
 */
#include "platform/JsonFileStoreBackend.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QSaveFile>

Q_LOGGING_CATEGORY(lcStore, "velmora.store")

JsonFileStoreBackend::JsonFileStoreBackend(QString directory)
    : m_directory(std::move(directory))
{
}

QString JsonFileStoreBackend::pathOf(const QString& storeName) const
{
    return QDir(m_directory).filePath(storeName + QStringLiteral(".json"));
}

QJsonObject JsonFileStoreBackend::load(const QString& storeName)
{
    const QString path = pathOf(storeName);
    QFile file(path);
    // A store that was never saved has no file; returning here keeps that from being logged and
    // set aside as damage.
    if (!file.exists())
        return {};
    QJsonParseError error{};
    QJsonDocument document;
    if (file.open(QIODevice::ReadOnly))
        document = QJsonDocument::fromJson(file.readAll(), &error);
    else
        error.error = QJsonParseError::IllegalValue;
    file.close();
    // Valid JSON whose root is not an object, such as [1], is treated as damaged too.
    if (error.error == QJsonParseError::NoError && document.isObject())
        return document.object();

    const QString aside = path + QStringLiteral(".corrupt");
    // QFile::rename does not overwrite, so an earlier copy has to go first; just the latest
    // damaged file is kept.
    QFile::remove(aside);
    QFile::rename(path, aside);
    qCWarning(lcStore) << "store" << storeName << "could not be read; kept aside as" << aside
                       << "and started empty";
    return {};
}

bool JsonFileStoreBackend::save(const QString& storeName, const QByteArray& json)
{
    if (!QDir().mkpath(m_directory)) {
        qCWarning(lcStore) << "cannot create the data folder" << m_directory;
        return false;
    }
    QSaveFile file(pathOf(storeName));
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcStore) << "cannot write store" << storeName << file.errorString();
        return false;
    }
    // The result needs no check here: QSaveFile remembers a failed write, and commit then returns
    // false and leaves the old file in place.
    file.write(json);
    if (!file.commit()) {
        qCWarning(lcStore) << "cannot write store" << storeName << file.errorString();
        return false;
    }
    return true;
}
