#pragma once

#include "gvz/Toolkit.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace GVZToolkit {

/// Finds elements by id, without owning them. The ids of a content are random and number hundreds of thousands, where
/// a tree misses the cache at every level; this is a flat hash table, which sorts only when it is asked to.
template <class Element>
class IDIndex
{
public:
    bool empty() const noexcept { return m_size == 0; }
    std::size_t size() const noexcept { return m_size; }

    /// The element with this id, or null.
    Element* lookup(const GVZString& id) const
    {
        const std::uint32_t number = empty() ? kNoEntry : m_slots[slotOf(id, hashOf(id))].entry;
        return number == kNoEntry ? nullptr : m_entries[number].element;
    }

    /// Replaces an element with the same id, which it returns; null when the id found nothing.
    Element* insert(const GVZString& id, Element& element)
    {
        if (2 * m_entries.size() >= m_slots.size())
            grow();
        const std::uint32_t hash = hashOf(id);
        Slot& slot = m_slots[slotOf(id, hash)];
        if (slot.entry == kNoEntry) {
            m_entries.push_back({id, nullptr});
            slot = {hash, static_cast<std::uint32_t>(m_entries.size() - 1)};
        }
        Element* const replaced = std::exchange(m_entries[slot.entry].element, &element);
        if (!replaced)
            ++m_size;
        return replaced;
    }

    /// Does nothing when the id has gone to another element since. The id keeps its place, for when it comes again.
    void erase(const GVZString& id, const Element& element)
    {
        if (lookup(id) == &element) {
            m_entries[m_slots[slotOf(id, hashOf(id))].entry].element = nullptr;
            --m_size;
        }
    }

    /// Adds the elements of `other` whose ids this index lacks.
    template <class Other>
    void insertMissing(const IDIndex<Other>& other)
    {
        for (const auto& entry : other.m_entries) {
            if (entry.element && !lookup(entry.id))
                insert(entry.id, *entry.element);
        }
    }

    std::vector<Element*> inIDOrder() const
    {
        std::vector<const Entry*> sorted;
        for (const Entry& entry : m_entries) {
            if (entry.element)
                sorted.push_back(&entry);
        }
        std::ranges::sort(sorted, std::less(), &Entry::id);
        std::vector<Element*> elements(sorted.size());
        std::ranges::transform(sorted, elements.begin(), &Entry::element);
        return elements;
    }

private:
    template <class>
    friend class IDIndex;

    static constexpr std::uint32_t kNoEntry = UINT32_MAX;
    static constexpr std::size_t kFirstSlotCount = 16;

    /// Differs from one process to the next, so that no document can choose ids that collide.
    static std::uint32_t hashOf(const GVZString& id) noexcept { return static_cast<std::uint32_t>(id.hash()); }

    struct Entry
    {
        GVZString id;
        Element* element; // null once erased
    };

    struct Slot
    {
        std::uint32_t hash = 0;
        std::uint32_t entry = kNoEntry;
    };

    /// The slot that has the id, or the free one that would take it.
    std::size_t slotOf(const GVZString& id, std::uint32_t hash) const noexcept
    {
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t place = hash & mask;; place = (place + 1) & mask) {
            const Slot& slot = m_slots[place];
            if (slot.entry == kNoEntry || (slot.hash == hash && m_entries[slot.entry].id == id))
                return place;
        }
    }

    void grow()
    {
        std::vector<Slot> slots(std::max(kFirstSlotCount, 2 * m_slots.size()));
        m_slots.swap(slots);
        for (const Slot& slot : slots) {
            if (slot.entry != kNoEntry)
                m_slots[slotOf(m_entries[slot.entry].id, slot.hash)] = slot;
        }
    }

    std::vector<Entry> m_entries;
    std::vector<Slot> m_slots; // a power of two, at most half full
    std::size_t m_size = 0;
};

} // namespace GVZToolkit
