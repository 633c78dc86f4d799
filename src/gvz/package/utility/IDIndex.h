#pragma once

#include "gvz/Toolkit.h"
#include "gvz/package/utility/HashSlots.h"

#include <algorithm>
#include <cstdint>
#include <utility>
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
        const std::uint32_t number = empty() ? HashSlots::kNoEntry : placeOf(id);
        return number == HashSlots::kNoEntry ? nullptr : m_entries[number].element;
    }

    /// Replaces an element with the same id, which it returns; null when the id found nothing.
    Element* insert(const GVZString& id, Element& element)
    {
        const std::uint32_t number = m_slots.findOrAdd(m_entries.size(), hashOf(id), isID(id), [&] {
            m_entries.push_back({id, nullptr});
            return static_cast<std::uint32_t>(m_entries.size() - 1);
        });
        Element* const replaced = std::exchange(m_entries[number].element, &element);
        if (!replaced)
            ++m_size;
        return replaced;
    }

    /// Does nothing when the id has gone to another element since. The id keeps its place, for when it comes again.
    void erase(const GVZString& id, const Element& element)
    {
        if (lookup(id) == &element) {
            m_entries[placeOf(id)].element = nullptr;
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

    /// Differs from one process to the next, so that no document can choose ids that collide.
    static std::uint32_t hashOf(const GVZString& id) noexcept { return static_cast<std::uint32_t>(id.hash()); }

    struct Entry
    {
        GVZString id;
        Element* element; // null once erased
    };

    auto isID(const GVZString& id) const noexcept
    {
        return [this, &id](std::uint32_t place) noexcept { return m_entries[place].id == id; };
    }
    /// The place of the id's entry, or HashSlots::kNoEntry.
    std::uint32_t placeOf(const GVZString& id) const noexcept { return m_slots.find(hashOf(id), isID(id)); }

    /// In the order in which their ids came; an erased one keeps its place.
    std::vector<Entry> m_entries;
    HashSlots m_slots;
    std::size_t m_size = 0;
};

} // namespace GVZToolkit
