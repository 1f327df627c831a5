#include "platform/KeychainSecureStore.h"

#include <QLoggingCategory>

#include <qt6keychain/keychain.h>

Q_LOGGING_CATEGORY(lcKeychain, "velmora.keychain")

namespace {

SecureStore::Status statusOf(const QKeychain::Job* job)
{
    switch (job->error()) {
    case QKeychain::NoError:
        return SecureStore::Status::Ok;
    case QKeychain::EntryNotFound:
        return SecureStore::Status::NotFound;
    default:
        // The error text names the backend's trouble, never the secret.
        qCWarning(lcKeychain) << "credential store unavailable:" << job->errorString();
        return SecureStore::Status::Unavailable;
    }
}

template <typename JobType>
JobType* startJob(JobType* job, const QString& key)
{
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}

} // namespace

KeychainSecureStore::KeychainSecureStore(QString service)
    : m_service(std::move(service))
{
}

void KeychainSecureStore::read(const QString& key, ReadDone done)
{
    auto* job = startJob(new QKeychain::ReadPasswordJob(m_service), key);
    QObject::connect(job, &QKeychain::Job::finished, job, [job, done = std::move(done)] {
        const Status status = statusOf(job);
        done(status, status == Status::Ok ? job->textData() : QString());
    });
    job->start();
}

void KeychainSecureStore::write(const QString& key, const QString& value, WriteDone done)
{
    auto* job = startJob(new QKeychain::WritePasswordJob(m_service), key);
    job->setTextData(value);
    QObject::connect(job, &QKeychain::Job::finished, job, [job, done = std::move(done)] {
        if (done)
            done(statusOf(job));
    });
    job->start();
}

void KeychainSecureStore::remove(const QString& key, WriteDone done)
{
    auto* job = startJob(new QKeychain::DeletePasswordJob(m_service), key);
    QObject::connect(job, &QKeychain::Job::finished, job, [job, done = std::move(done)] {
        const Status status = statusOf(job);
        if (done)
            done(status == Status::NotFound ? Status::Ok : status);
    });
    job->start();
}
