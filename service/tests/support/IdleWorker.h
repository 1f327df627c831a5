#pragma once

#include "push/DeliveryWorker.h"
#include "store/Store.h"
#include "support/Eventually.h"
#include "support/ScriptedTransport.h"

#include <chrono>
#include <memory>

// A delivery worker running on `store` with a scripted transport that takes everything, whose poll never
// comes round in a test's time: only a wake from the store (wired here) makes it look again. It has
// done its first round before the constructor returns.
class IdleWorker {
public:
    explicit IdleWorker(Store& store)
        : m_store(store)
    {
        auto transport = std::make_unique<ScriptedTransport>(PushAnswer{PushAnswer::Kind::Sent, 0, {}});
        m_transport = transport.get();
        std::vector<std::unique_ptr<PushTransport>> transports;
        transports.push_back(std::move(transport));
        DeliveryWorker::Options options;
        options.idlePoll = std::chrono::hours(1);
        m_worker = std::make_unique<DeliveryWorker>(store, std::move(transports), options);
        store.setPushQueued([worker = m_worker.get()] { worker->wake(); });
        m_worker->start();
        eventually([this] { return m_transport->rounds > 0; });
    }
    ~IdleWorker()
    {
        m_worker->stop();
        m_store.setPushQueued({});
    }
    IdleWorker(const IdleWorker&) = delete;
    IdleWorker& operator=(const IdleWorker&) = delete;

    ScriptedTransport& transport() { return *m_transport; }

private:
    Store& m_store;
    ScriptedTransport* m_transport = nullptr;
    std::unique_ptr<DeliveryWorker> m_worker;
};
