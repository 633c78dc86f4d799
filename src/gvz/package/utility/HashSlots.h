#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace GVZToolkit {

/// The slots of a flat hash table whose entries lie in a vector of their owner's, by their places there. Each slot
/// holds an entry's place and 32 bits of its key's hash, so that a search seldom reads an entry but the one it finds,
/// and a growth re-places the slots without reading any entry. Linear probing, in a power of two of slots that are
/// never more than half taken. The owner compares keys and owns the entries; a place stays valid until it clears this.
class HashSlots
{
public:
    static constexpr std::uint32_t kNoEntry = UINT32_MAX;

    /// The place of the entry whose key has this hash and for which `isKey(place)` holds, or kNoEntry.
    template <class IsKey>
    std::uint32_t find(std::uint32_t hash, const IsKey& isKey) const
    {
        return m_slots.empty() ? kNoEntry : m_slots[slotOf(hash, isKey)].entry;
    }

    /// As find(), but where no entry has the key, the place that `add()` gives to a new one, after growing for the
    /// `entries` there are. When `add()` throws, the slots stay as they were.
    template <class IsKey, class Add>
    std::uint32_t findOrAdd(std::size_t entries, std::uint32_t hash, const IsKey& isKey, const Add& add)
    {
        if (2 * entries >= m_slots.size())
            grow();
        Slot& slot = m_slots[slotOf(hash, isKey)];
        if (slot.entry == kNoEntry)
            slot = {hash, add()};
        return slot.entry;
    }

    void clear() noexcept { m_slots.clear(); }

private:
    static constexpr std::size_t kFirstSlotCount = 16;

    struct Slot
    {
        std::uint32_t hash = 0;
        std::uint32_t entry = kNoEntry;
    };

    /// The slot that has the key, or the free one that would take it.
    template <class IsKey>
    std::size_t slotOf(std::uint32_t hash, const IsKey& isKey) const
    {
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t place = hash & mask;; place = (place + 1) & mask) {
            const Slot& slot = m_slots[place];
            if (slot.entry == kNoEntry || (slot.hash == hash && isKey(slot.entry)))
                return place;
        }
    }

    void grow()
    {
        std::vector<Slot> slots(std::max(kFirstSlotCount, 2 * m_slots.size()));
        const std::size_t mask = slots.size() - 1;
        for (const Slot& slot : m_slots) {
            if (slot.entry == kNoEntry)
                continue;
            std::size_t place = slot.hash & mask;
            while (slots[place].entry != kNoEntry)
                place = (place + 1) & mask;
            slots[place] = slot;
        }
        m_slots.swap(slots);
    }

    std::vector<Slot> m_slots;
};

} // namespace GVZToolkit
