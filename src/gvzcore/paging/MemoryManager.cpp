/*
 * Hands out records from blocks and keeps each on one of two linked lists, free or in use.
 * acquireInfoHolder() lets the strategy page objects out first, and that comes back into
 * releaseInfoHolder() on the same thread, so the lock has to be re-entrant. The limits tested here
 * are copies of the strategy's, renewed by refresh().
 */
#include "gvzcore/paging/MemoryManager.h"

#include "gvzcore/paging/PagingStrategy.h"
#include "gvzcore/paging/SqliteAdapter.h"

#include <utility>

namespace GVZCore {

namespace {

GVZMemoryManager* theManager = nullptr;

// As a static object, the manager would be destroyed before those of the host that were made before its first use.
[[gnu::destructor]] void destroyAtUnload() noexcept
{
    delete theManager;
}

} // namespace

GVZMemoryManager& GVZMemoryManager::instance()
{
    // A static reference is initialised once even with racing threads, and has no destructor to
    // run at exit.
    static GVZMemoryManager& manager = *(theManager = new GVZMemoryManager);
    return manager;
}

GVZMemoryManager::GVZMemoryManager()
    : m_store(std::make_unique<GVZSqliteAdapter>()), m_defaultStrategy(std::make_unique<GVZNruStrategy>(*m_store))
{
    // Has to precede attachStrategy(), which takes the lock.
    m_mutex.init();
    m_defaultStrategy->setPageOutLimit(kPageOutLimit);
    m_defaultStrategy->setKeepLimit(kKeepLimit);
    attachStrategy(*m_defaultStrategy);
}

GVZMemoryManager::~GVZMemoryManager()
{
    // A borrowed strategy may outlive the manager, and its setters would call refresh() through
    // this pointer.
    m_strategy->m_manager = nullptr;
}

GVZMemoryManager::tRecord* GVZMemoryManager::acquireInfoHolder()
{
    const auto guard = lock();
    // Comes before the taking, so that the strategy never meets a record whose holder is still
    // null.
    pageOutIfCrowded();
    return takeFreeRecord();
}

GVZMemoryManager::tRecord* GVZMemoryManager::acquireBeyondLimit()
{
    const auto guard = lock();
    return takeFreeRecord();
}

void GVZMemoryManager::releaseInfoHolder(tRecord* record)
{
    const auto guard = lock();
    (record->previous ? record->previous->next : m_used) = record->next;
    if (record->next)
        record->next->previous = record->previous;
    --m_usedCount;

    *record = tRecord{.next = m_free};
    m_free = record;
    shrinkIfSparse();
}

void GVZMemoryManager::attachStrategy(GVZPagingStrategyBase& strategy)
{
    const auto guard = lock();
    if (m_strategy)
        m_strategy->m_manager = nullptr;
    m_strategy = &strategy;
    strategy.m_manager = this;
    refresh();
}

void GVZMemoryManager::refresh()
{
    const auto guard = lock();
    m_pageOutLimit = m_strategy->pageOutLimit();
    m_keepLimit = m_strategy->keepLimit();
    pageOutIfCrowded();
    shrinkIfSparse();
}

GVZPagingAdapter& GVZMemoryManager::adapter() const noexcept
{
    return m_strategy->adapter();
}

void GVZMemoryManager::pageOutIfCrowded()
{
    // With a limit of 4094, the 4095th record is still handed out; the next request pages out 4095
    // - 409 = 3686 objects first.
    if (m_usedCount > m_pageOutLimit)
        m_strategy->apply(*this);
}

void GVZMemoryManager::shrinkIfSparse()
{
    if (m_keepLimit > 2 * m_usedCount)
        m_strategy->shrink(*this);
}

GVZMemoryManager::tRecord* GVZMemoryManager::takeFreeRecord()
{
    if (!m_free)
        addBlock();

    tRecord* record = m_free;
    m_free = record->next;
    record->next = std::exchange(m_used, record);
    if (record->next)
        record->next->previous = record;
    ++m_usedCount;
    return record;
}

void GVZMemoryManager::addBlock()
{
    // Runs only when the free list is empty, so overwriting its head loses nothing. Growing the
    // vector moves the pointers, not the records.
    tRecord* block = m_blocks.emplace_back(std::make_unique<tRecord[]>(kRecordsPerBlock)).get();
    for (std::size_t i = 1; i < kRecordsPerBlock; ++i)
        block[i - 1].next = &block[i];
    m_free = block;
}

} // namespace GVZCore
