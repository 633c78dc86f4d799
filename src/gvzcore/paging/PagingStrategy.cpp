#include "gvzcore/paging/PagingStrategy.h"

#include "gvzcore/Exception.h"
#include "gvzcore/paging/MemoryManager.h"

#include <algorithm>

namespace GVZCore {

namespace {

using Record = GVZMemoryManager::tRecord;

std::vector<Record*> leastRecentlyUsed(GVZMemoryManager& manager, std::size_t count)
{
    struct Candidate
    {
        std::uint32_t age;      // in stamps given since, which stays in order where the counter wraps
        std::uint32_t position; // in the used list, which settles equal stamps
        Record* record;

        bool operator<(const Candidate& other) const noexcept
        {
            return age != other.age ? age > other.age : position < other.position;
        }
    };

    // The newest come first in the list, so taken from its far end the candidates are mostly in order already, and
    // while a model grows they are in order outright.
    std::vector<Candidate> candidates(manager.usedCount());
    const std::uint32_t now = manager.nextAccessStamp();
    std::uint32_t position = 0;
    for (Record* record = manager.usedRecords(); record && position < candidates.size();
         record = record->next, ++position)
        candidates[candidates.size() - 1 - position] = {now - record->accessStamp, position, record};
    if (!std::is_sorted(candidates.begin(), candidates.end()))
        std::sort(candidates.begin(), candidates.end());

    std::vector<Record*> records(count);
    for (std::size_t i = 0; i < count; ++i)
        records[i] = candidates[i].record;
    return records;
}

void storeAsOne(const std::vector<Record*>& batch, GVZOutputAdapter& store)
{
    store.begin();
    try {
        for (const Record* record : batch)
            record->holder->store();
        store.commit();
    } catch (...) {
        ignoringFailure([&] { store.rollback(); });
        throw;
    }
}

} // namespace

GVZPagingStrategyBase::GVZPagingStrategyBase(std::size_t pageOutLimit, std::size_t keepLimit,
                                             GVZPagingAdapter& adapter) noexcept
    : m_pageOutLimit(pageOutLimit), m_keepLimit(keepLimit), m_adapter(adapter)
{}

void GVZPagingStrategyBase::setPageOutLimit(std::size_t limit)
{
    setLimits(limit, std::min(m_keepLimit, limit));
}

void GVZPagingStrategyBase::setKeepLimit(std::size_t limit)
{
    setLimits(std::max(m_pageOutLimit, limit), limit);
}

void GVZPagingStrategyBase::setLimits(std::size_t pageOutLimit, std::size_t keepLimit)
{
    m_pageOutLimit = pageOutLimit;
    m_keepLimit = keepLimit;
    if (m_manager)
        m_manager->refresh();
}

GVZNruStrategy::GVZNruStrategy(GVZPagingAdapter& adapter) noexcept
    : GVZPagingStrategyBase(kDefaultPageOutLimit, kDefaultKeepLimit, adapter)
{}

void GVZNruStrategy::apply(GVZMemoryManager& manager)
{
    if (manager.usedCount() <= pageOutLimit())
        return;

    const std::vector<Record*> batch = leastRecentlyUsed(manager, manager.usedCount() - keepLimit());
    storeAsOne(batch, adapter());

    // Only now that their records can no longer be rolled back may the objects go.
    for (Record* record : batch) {
        record->dirty = false;
        record->holder->pageOut();
    }
}

} // namespace GVZCore
