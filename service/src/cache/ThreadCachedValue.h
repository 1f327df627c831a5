#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

// One value that every request reads and that seldom changes (the category names): valid while the
// generation it was made at is current and, with a lifetime, for that long after it was made (for
// writes the generation does not hear of). Each thread keeps its own reference to the value, so a
// request takes no lock that the other threads contend for; the shared copy is read under its lock
// only when the thread's is of another generation or too old, and made again when that is too.
template <typename Value> class ThreadCachedValue {
public:
    using Clock = std::chrono::steady_clock;

    // Without a lifetime a value lasts as long as its generation.
    explicit ThreadCachedValue(std::optional<std::chrono::milliseconds> lifetime = std::nullopt)
        : m_lifetime(lifetime)
    {
    }

    // The value made at `generation` (asked before what `make` reads, so that a value read while a
    // change lands stays under the older one), or the one `make` returns now.
    template <typename Make>
    std::shared_ptr<const Value> at(std::uint64_t generation, Make make, Clock::time_point now = Clock::now())
    {
        Kept& mine = local();
        if (mine.owner == m_serial && fresh(mine, generation, now))
            return mine.value;
        {
            const std::lock_guard lock(m_mutex);
            if (!fresh(m_shared, generation, now))
                m_shared = {m_serial, generation, now, std::shared_ptr<const Value>(make())};
            mine = m_shared;
        }
        return mine.value;
    }

private:
    struct Kept {
        std::uint64_t owner = 0; // the serial of the ThreadCachedValue it came from
        std::uint64_t generation = 0;
        Clock::time_point madeAt;
        std::shared_ptr<const Value> value;
    };
    // A few values per thread, taken in turn: a thread reads only a handful of them (one per store and
    // reply), and one left by a value gone since is replaced in its turn.
    static constexpr std::size_t kSlots = 4;
    struct Slots {
        std::array<Kept, kSlots> kept;
        std::size_t next = 0;
    };

    bool fresh(const Kept& kept, std::uint64_t generation, Clock::time_point now) const
    {
        return kept.value && kept.generation == generation &&
               (!m_lifetime || now - kept.madeAt <= *m_lifetime);
    }

    Kept& local()
    {
        thread_local Slots slots;
        for (Kept& kept : slots.kept)
            if (kept.owner == m_serial)
                return kept;
        Kept& taken = slots.kept[slots.next++ % kSlots];
        taken = {};
        return taken;
    }

    static std::uint64_t nextSerial()
    {
        static std::atomic<std::uint64_t> serial{1};
        return serial.fetch_add(1, std::memory_order_relaxed);
    }

    const std::uint64_t m_serial = nextSerial();
    const std::optional<std::chrono::milliseconds> m_lifetime;
    std::mutex m_mutex;
    Kept m_shared;
};
