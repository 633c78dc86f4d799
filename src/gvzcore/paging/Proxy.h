#pragma once

#include "gvzcore/Exception.h"
#include "gvzcore/paging/MemoryManager.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

namespace GVZCore {

/// Holds a T that the memory manager may move out of memory at any time, and brings it back on the next access. The
/// T is made by the first access. `Archive` turns it into a record and back:
///
///     static std::int32_t save(GVZOutputAdapter&, const T&, std::int32_t key);
///     static void load(GVZInputAdapter&, std::int32_t key, T&);
///
/// An access runs a function on the T under the manager's lock. That function must be brief, touch no other proxy,
/// and let no reference into the T escape. When paging fails, it does not run and nothing has changed.
///
/// A package may hold millions of proxies, so a proxy is one word: what the manager needs of an object lives beside
/// the T, and only while the T is in memory.
template <class T, class Archive>
class GVZProxy
{
public:
    GVZProxy() = default;
    GVZProxy(const GVZProxy& source)
    {
        const auto lock = GVZMemoryManager::instance().lock();
        if (source.m_place.isMade())
            attach(makeHolder(source.access()), &GVZMemoryManager::acquireInfoHolder);
    }
    GVZProxy& operator=(const GVZProxy&) = delete;

    /// What the store holds of the object is never read again, and its key goes back to the store for reuse.
    ~GVZProxy()
    {
        if (!m_place.isMade())
            return; // until then there need not even be a manager
        const auto lock = GVZMemoryManager::instance().lock();
        if (isInMemory())
            release();
        if (m_place.key() != kNoArchiveKey)
            GVZMemoryManager::instance().adapter().discard(m_place.key());
    }

    template <class Reader>
    auto read(Reader&& reader) const
    {
        const auto lock = GVZMemoryManager::instance().lock();
        return reader(std::as_const(access()));
    }

    template <class Writer>
    auto write(Writer&& writer)
    {
        const auto lock = GVZMemoryManager::instance().lock();
        T& content = access();
        m_place.record()->dirty = true;
        return writer(content);
    }

    /// write() for tear-down, which has nobody to report to: it also works while the store cannot be written.
    template <class Writer>
    auto writeBeyondLimit(Writer&& writer)
    {
        const auto lock = GVZMemoryManager::instance().lock();
        ignoringFailure([&] { access(); });
        if (!isInMemory())
            pageIn(&GVZMemoryManager::acquireBeyondLimit);
        return write(writer);
    }

    bool isPagedIn() const
    {
        const auto lock = GVZMemoryManager::instance().lock();
        return isInMemory();
    }

private:
    using Record = GVZMemoryManager::tRecord;
    using Acquire = Record* (GVZMemoryManager::*)();

    /// Where the T is: nowhere yet, in memory under a record of the manager, or in the store under a key. A record is
    /// aligned, so a key is kept shifted past a set low bit.
    class tPlace
    {
    public:
        /// The one question that may be asked without the lock: once made, a place stays made, whether the manager
        /// moves the T in or out meanwhile.
        bool isMade() const noexcept { return word() != 0; }
        Record* record() const noexcept
        {
            const std::uintptr_t word = this->word();
            return word & kStored ? nullptr : reinterpret_cast<Record*>(word);
        }
        /// Meaningful while the T is not in memory.
        std::int32_t key() const noexcept
        {
            const std::uintptr_t word = this->word();
            return word & kStored ? static_cast<std::int32_t>(static_cast<std::uint32_t>(word >> 1)) : kNoArchiveKey;
        }

        void setRecord(Record* record) noexcept { setWord(reinterpret_cast<std::uintptr_t>(record)); }
        void setKey(std::int32_t key) noexcept
        {
            setWord(static_cast<std::uintptr_t>(static_cast<std::uint32_t>(key)) << 1 | kStored);
        }

    private:
        static constexpr std::uintptr_t kStored = 1;

        // Everything but isMade() runs under the lock, which orders it; relaxed access costs nothing more than a
        // plain word.
        std::uintptr_t word() const noexcept { return m_word.load(std::memory_order_relaxed); }
        void setWord(std::uintptr_t word) noexcept { m_word.store(word, std::memory_order_relaxed); }

        std::atomic<std::uintptr_t> m_word = 0;
    };

    /// The T while it is in memory, and what the manager calls to page it out. Called under the lock.
    class tInfoHolderImp final : public GVZMemoryManager::tInfoHolderBase
    {
    public:
        tInfoHolderImp() = default;
        tInfoHolderImp(const tInfoHolderImp&) = delete;
        tInfoHolderImp& operator=(const tInfoHolderImp&) = delete;

        /// A holder lasts only as long as its T is in memory.
        bool isPagedIn() const override { return true; }
        void pageOut() override { m_proxy->pageOut(); }
        void pageIn() override {}
        void store() override { m_proxy->store(); }

        const GVZProxy* m_proxy = nullptr;
        std::optional<T> m_content;
        tInfoHolderImp* m_nextSpare = nullptr;
    };

    /// Gives a holder back to the spares, where it waits for the next T of this type.
    struct Recycle
    {
        void operator()(tInfoHolderImp* holder) const noexcept;
    };
    using Holder = std::unique_ptr<tInfoHolderImp, Recycle>;

    /// Holders whose T has left memory. A model pages out thousands at a time while it grows, and freeing them among
    /// its other allocations would leave holes in the heap that nothing else fits. Guarded by the lock.
    struct tSpares
    {
        tInfoHolderImp* first = nullptr;
        std::size_t count = 0;
    };
    static inline tSpares s_spares;

    template <class... Arguments>
    static Holder makeHolder(Arguments&&... arguments)
    {
        Holder holder(s_spares.first);
        if (holder) {
            s_spares.first = holder->m_nextSpare;
            --s_spares.count;
        } else {
            holder.reset(new tInfoHolderImp);
        }
        holder->m_content.emplace(std::forward<Arguments>(arguments)...);
        return holder;
    }

    static void freeSpares() noexcept
    {
        while (tInfoHolderImp* spare = s_spares.first) {
            s_spares.first = spare->m_nextSpare;
            delete spare;
        }
        s_spares.count = 0;
    }

    bool isInMemory() const noexcept { return m_place.record() != nullptr; }
    tInfoHolderImp& holder() const noexcept { return *static_cast<tInfoHolderImp*>(m_place.record()->holder); }
    T& content() const noexcept { return *holder().m_content; }

    T& access() const
    {
        if (Record* record = m_place.record())
            record->accessStamp = GVZMemoryManager::instance().nextAccessStamp();
        else
            pageIn(&GVZMemoryManager::acquireInfoHolder);
        return content();
    }

    void pageIn(Acquire acquire) const
    {
        Holder holder = makeHolder();
        if (m_place.key() != kNoArchiveKey)
            Archive::load(GVZMemoryManager::instance().adapter(), m_place.key(), *holder->m_content);
        attach(std::move(holder), acquire);
    }

    void attach(Holder holder, Acquire acquire) const
    {
        GVZMemoryManager& manager = GVZMemoryManager::instance();
        Record* record = (manager.*acquire)();
        record->archiveKey = m_place.key();
        record->dirty = record->archiveKey == kNoArchiveKey;
        record->accessStamp = manager.nextAccessStamp();
        record->content = &*holder->m_content;
        holder->m_proxy = this;
        record->holder = holder.release();
        m_place.setRecord(record);
    }

    void store() const
    {
        Record* record = m_place.record();
        if (record->dirty)
            record->archiveKey = Archive::save(GVZMemoryManager::instance().adapter(), content(), record->archiveKey);
    }

    void pageOut() const
    {
        store();
        release();
    }

    /// Lets go of the T, and remembers its key.
    void release() const
    {
        Record* record = m_place.record();
        Recycle()(&holder());
        m_place.setKey(record->archiveKey);
        GVZMemoryManager& manager = GVZMemoryManager::instance();
        manager.releaseInfoHolder(record);
        if (manager.usedCount() == 0)
            freeSpares(); // the model is gone, or paged out whole
    }

    mutable tPlace m_place;
};

template <class T, class Archive>
void GVZProxy<T, Archive>::Recycle::operator()(tInfoHolderImp* holder) const noexcept
{
    holder->m_content.reset();
    // No more wait than the manager would keep in memory.
    if (s_spares.count >= GVZMemoryManager::instance().pageOutLimit()) {
        delete holder;
        return;
    }
    holder->m_nextSpare = std::exchange(s_spares.first, holder);
    ++s_spares.count;
}

} // namespace GVZCore
