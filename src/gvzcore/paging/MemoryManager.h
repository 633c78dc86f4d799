#pragma once

#include "gvzcore/paging/PagingAdapter.h"
#include "gvzcore/win32/ThreadMutex.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace GVZCore {

class GVZPagingStrategyBase;

/// Bounds how many paged objects the process holds in memory. It keeps a record for each of them and, when there are
/// too many, has its strategy move the least recently used ones to a store. Objects take part through a GVZProxy.
///
/// Any thread may page out any object, so one re-entrant lock guards the manager, its records, the store and the
/// paged objects themselves. Nothing but paging may run under it: it is the last lock that a thread takes.
class GVZMemoryManager
{
public:
    static constexpr std::size_t kPageOutLimit = 4094;
    static constexpr std::size_t kKeepLimit = 409;
    static constexpr std::size_t kRecordsPerBlock = 4094;

    /// Stands for one paged object while it is in memory. Called under the lock.
    class tInfoHolderBase
    {
    public:
        virtual bool isPagedIn() const = 0;
        /// Stores the object if it is dirty, frees it and releases its record.
        virtual void pageOut() = 0;
        virtual void pageIn() = 0;
        virtual ~tInfoHolderBase() = default;
        /// Saves the object if it is dirty, and keeps it in memory. It stays dirty, as the save may be rolled back.
        virtual void store() = 0;
    };

    /// The bookkeeping for one object in memory.
    struct tRecord
    {
        tRecord* previous = nullptr;
        tRecord* next = nullptr;
        std::int32_t archiveKey = kNoArchiveKey;
        std::uint32_t accessStamp = 0;
        void* content = nullptr;
        tInfoHolderBase* holder = nullptr;
        bool dirty = false; ///< changed since it was last stored
    };

    /// The one manager of the process, made on first use. It lasts until this library is unloaded, which at exit is
    /// after the static objects of the program and of the libraries above have been destroyed.
    static GVZMemoryManager& instance();

    GVZMemoryManager(const GVZMemoryManager&) = delete;
    GVZMemoryManager& operator=(const GVZMemoryManager&) = delete;
    ~GVZMemoryManager();

    [[nodiscard]] std::lock_guard<GVZThreadMutex> lock() const { return std::lock_guard(m_mutex); }

    /// A cleared record; fill it before letting go of the lock. May first page out other objects, and throws what
    /// that throws, in which case they all stay in memory.
    tRecord* acquireInfoHolder();
    /// The same without paging out, however many records are in use.
    tRecord* acquireBeyondLimit();
    void releaseInfoHolder(tRecord* record);

    /// Makes `strategy`, which is borrowed, the current one. Its store must hold what has been paged out so far.
    void attachStrategy(GVZPagingStrategyBase& strategy);
    /// Takes over the current strategy's limits, and acts on them.
    void refresh();

    // These need the lock held, unless no other thread is paging.
    std::uint32_t nextAccessStamp() noexcept { return m_accessCounter++; }
    GVZPagingStrategyBase& strategy() const noexcept { return *m_strategy; }
    GVZPagingAdapter& adapter() const noexcept;
    std::size_t usedCount() const noexcept { return m_usedCount; }
    /// The most records in use before the strategy pages objects out.
    std::size_t pageOutLimit() const noexcept { return m_pageOutLimit; }
    /// The head of the list of records in use, which has the most recently taken first.
    tRecord* usedRecords() const noexcept { return m_used; }

private:
    GVZMemoryManager();

    void pageOutIfCrowded();
    void shrinkIfSparse();
    tRecord* takeFreeRecord();
    void addBlock();

    mutable GVZThreadMutex m_mutex;
    std::unique_ptr<GVZPagingAdapter> m_store;
    std::unique_ptr<GVZPagingStrategyBase> m_defaultStrategy;
    GVZPagingStrategyBase* m_strategy = nullptr;
    std::size_t m_pageOutLimit = 0;
    std::size_t m_keepLimit = 0;

    std::vector<std::unique_ptr<tRecord[]>> m_blocks;
    tRecord* m_free = nullptr; // linked through `next` alone
    tRecord* m_used = nullptr;
    std::size_t m_usedCount = 0;
    std::uint32_t m_accessCounter = 1;
};

} // namespace GVZCore
