#pragma once

#include "push/PushTransport.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

// A transport that answers every delivery as told and notes what it was given, batch by batch; the
// delivery worker may call it from its own thread.
class ScriptedTransport : public PushTransport {
public:
    explicit ScriptedTransport(PushAnswer answer)
        : m_answer(std::move(answer))
    {
    }
    std::string platform() const override { return "android"; }
    std::string name() const override { return "scripted"; }
    bool available() override
    {
        ++rounds;
        return true;
    }
    std::vector<PushAnswer> send(const std::vector<PushDelivery>& batch) override
    {
        if (onSend)
            onSend(batch);
        const std::lock_guard lock(m_mutex);
        m_given.insert(m_given.end(), batch.begin(), batch.end());
        m_batchSizes.push_back(batch.size());
        return std::vector<PushAnswer>(batch.size(), m_answer);
    }
    std::vector<PushDelivery> given()
    {
        const std::lock_guard lock(m_mutex);
        return m_given;
    }
    std::vector<std::size_t> batchSizes()
    {
        const std::lock_guard lock(m_mutex);
        return m_batchSizes;
    }

    // Called with each batch before it is answered (set before the worker starts).
    std::function<void(const std::vector<PushDelivery>&)> onSend;
    // Rounds of the worker so far: it asks every round whether the transport can send.
    std::atomic<int> rounds{0};

private:
    PushAnswer m_answer;
    std::mutex m_mutex;
    std::vector<PushDelivery> m_given;
    std::vector<std::size_t> m_batchSizes;
};
