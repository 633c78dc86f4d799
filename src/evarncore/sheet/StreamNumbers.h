#pragma once

#include "evarncore/util/Guarded.h"
#include "gvzcore/ansi/String.h"

#include <cstdint>
#include <memory_resource>
#include <optional>
#include <unordered_map>
#include <vector>

/// The numbers under which the scene knows the graphics of the current page. Any thread may use it.
///
/// A page of many streams files and looks up each of them as it is drawn, so the entries come from a pool of their own
/// and lie together, where spread over the heap each lookup would miss the cache. A cleared page leaves its room to the
/// next one.
class StreamNumbers
{
public:
    void clear()
    {
        m_byResourceID.lock()->byID.clear();
        m_markups.lock()->clear();
    }

    void add(const GVZCore::GVZString& resourceID, std::uint32_t number)
    {
        m_byResourceID.lock()->byID.insert_or_assign(resourceID, number);
    }
    /// Nothing for a resource whose stream is not in the scene.
    std::optional<std::uint32_t> find(const GVZCore::GVZString& resourceID) const
    {
        const auto numbers = m_byResourceID.lock();
        const auto entry = numbers->byID.find(resourceID);
        return entry == numbers->byID.end() ? std::nullopt : std::optional(entry->second);
    }

    /// Notes a stream or an image that follows the visibility of markups.
    void addMarkup(std::uint32_t number) { m_markups.lock()->push_back(number); }
    std::vector<std::uint32_t> markups() const { return m_markups.copy(); }

private:
    struct Numbers
    {
        std::pmr::unsynchronized_pool_resource entries;
        std::pmr::unordered_map<GVZCore::GVZString, std::uint32_t> byID{&entries};
    };

    Guarded<Numbers> m_byResourceID;
    Guarded<std::vector<std::uint32_t>> m_markups;
};
