/*
 * Reads, writes and deletes secrets through asynchronous QtKeychain jobs. Each call makes two
 * hops: runJob posts the work to the shared keychain thread, where the job is made, started and
 * finished, and onMainThread posts the outcome back to the application's thread. The lambdas carry
 * copies of what they need and no pointer to the store, just a weak reference to its alive flag.
 * The application object must exist, since results are delivered through it.
 */
#include "platform/KeychainSecureStore.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QThread>

#include <functional>

#include <qt6keychain/keychain.h>

Q_LOGGING_CATEGORY(lcKeychain, "velmora.keychain")

namespace {

SecureStore::Status statusOf(const QKeychain::Job* job)
{
    switch (job->error()) {
    case QKeychain::NoError:
        return SecureStore::Status::Ok;
    // A missing entry is an ordinary answer, so it is kept apart from backend trouble and not
    // logged.
    case QKeychain::EntryNotFound:
        return SecureStore::Status::NotFound;
    default:
        // The error text names the backend's trouble, never the secret.
        qCWarning(lcKeychain) << "credential store unavailable:" << job->errorString();
        return SecureStore::Status::Unavailable;
    }
}

// One worker for the whole process: QtKeychain queues its jobs on an executor that stays with the thread
// of the first job, so every job must run on that same thread. It stops before the application object
// goes.
QObject* keychainThreadContext()
{
    static QObject* context = [] {
        auto* thread = new QThread;
        thread->setObjectName(QStringLiteral("keychain"));
        auto* object = new QObject;
        // Calls posted to this object run on the thread it belongs to; it serves as their address
        // and holds no state.
        object->moveToThread(thread);
        QObject::connect(thread, &QThread::finished, object, &QObject::deleteLater);
        thread->start();
        // Runs while the application object is being destroyed. quit ends the event loop, wait
        // lets the current work return, and only then may the QThread be deleted.
        qAddPostRoutine([] {
            QThread* running = keychainThreadContext()->thread();
            running->quit();
            running->wait();
            delete running;
        });
        return object;
    }();
    return context;
}

// Runs `start` on the keychain's thread; it makes the job, whose `finished` gives the result there.
template <typename JobType, typename Deliver>
void runJob(const QString& service, const QString& key, std::function<void(JobType&)> prepare, Deliver deliver)
{
    QMetaObject::invokeMethod(keychainThreadContext(), [service, key, prepare = std::move(prepare),
                                                        deliver = std::move(deliver)] {
        // Made here and not in the caller, so that the job belongs to this thread and its signal
        // is handled here.
        auto* job = new JobType(service);
        job->setAutoDelete(true);
        job->setInsecureFallback(false);
        job->setKey(key);
        if (prepare)
            prepare(*job);
        // The job deletes itself after finishing, so `deliver` must copy what it needs out of it
        // before returning.
        QObject::connect(job, &QKeychain::Job::finished, job, [job, deliver] { deliver(*job); });
        job->start();
    });
}

// Hands `result` to the main thread, where it runs while the store that asked is alive.
void onMainThread(const std::weak_ptr<bool>& alive, std::function<void()> result)
{
    QMetaObject::invokeMethod(qApp, [alive, result = std::move(result)] {
        // Checked on arrival, not when posted: the store may be destroyed while the result waits
        // in the event queue.
        if (alive.lock())
            result();
    });
}

} // namespace

KeychainSecureStore::KeychainSecureStore(QString service)
    : m_service(std::move(service))
{
}

KeychainSecureStore::~KeychainSecureStore() = default;

void KeychainSecureStore::read(const QString& key, ReadDone done)
{
    const std::weak_ptr<bool> alive = m_alive;
    runJob<QKeychain::ReadPasswordJob>(m_service, key, nullptr,
                                       [alive, done = std::move(done)](QKeychain::ReadPasswordJob& job) {
                                           const Status status = statusOf(&job);
                                           const QString value = status == Status::Ok ? job.textData() : QString();
                                           onMainThread(alive, [done, status, value] { done(status, value); });
                                       });
}

void KeychainSecureStore::write(const QString& key, const QString& value, WriteDone done)
{
    const std::weak_ptr<bool> alive = m_alive;
    runJob<QKeychain::WritePasswordJob>(
        m_service, key, [value](QKeychain::WritePasswordJob& job) { job.setTextData(value); },
        [alive, done = std::move(done)](QKeychain::WritePasswordJob& job) {
            // Evaluated even without a callback, so that backend trouble still reaches the log.
            const Status status = statusOf(&job);
            if (done)
                onMainThread(alive, [done, status] { done(status); });
        });
}

void KeychainSecureStore::remove(const QString& key, WriteDone done)
{
    const std::weak_ptr<bool> alive = m_alive;
    runJob<QKeychain::DeletePasswordJob>(m_service, key, nullptr,
                                         [alive, done = std::move(done)](QKeychain::DeletePasswordJob& job) {
                                             const Status status = statusOf(&job);
                                             if (done)
                                                 onMainThread(alive, [done, status] {
                                                     // Removing a key that does not exist counts as
                                                     // success, because the wanted state already holds.
                                                     done(status == Status::NotFound ? Status::Ok : status);
                                                 });
                                         });
}
