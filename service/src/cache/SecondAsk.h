#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

// Tells whether a key was asked for recently, so that a cache keeps only what is asked for again: a
// request seen once (random positions, where no two ask the same) costs no copy into the cache and no
// memory. A fixed table of key hashes, one per slot, each overwritten by the next key that falls on it,
// so a key counts as seen until others have taken its slot; two keys sharing a hash only keep a reply
// early. Lock-free: threads race on a slot at worst into one extra miss.
class SecondAsk {
public:
    SecondAsk()
        : m_slots(std::make_unique<std::array<std::atomic<std::uint64_t>, kSlots>>())
    {
    }

    // True when `key` was asked for before (and still holds its slot); notes it either way.
    bool askedBefore(std::string_view key)
    {
        // 0 marks an empty slot, so no key's mark may be 0.
        const std::uint64_t mark = std::hash<std::string_view>{}(key) | 1;
        auto& slot = (*m_slots)[(mark >> 1) % kSlots];
        return slot.exchange(mark, std::memory_order_relaxed) == mark;
    }

private:
    static constexpr std::size_t kSlots = std::size_t(1) << 16; // 512 KiB
    std::unique_ptr<std::array<std::atomic<std::uint64_t>, kSlots>> m_slots;
};
