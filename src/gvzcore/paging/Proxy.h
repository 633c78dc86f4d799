#pragma once

#include "gvzcore/Exception.h"
#include "gvzcore/paging/MemoryManager.h"

#include <memory>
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
template <class T, class Archive>
class GVZProxy
{
public:
    GVZProxy() = default;
    GVZProxy(const GVZProxy& source) { m_holder.copy(source.m_holder); }
    GVZProxy& operator=(const GVZProxy&) = delete;

    template <class Reader>
    auto read(Reader&& reader) const
    {
        const auto lock = GVZMemoryManager::instance().lock();
        return reader(std::as_const(m_holder.access()));
    }

    template <class Writer>
    auto write(Writer&& writer)
    {
        const auto lock = GVZMemoryManager::instance().lock();
        T& content = m_holder.access();
        m_holder.markDirty();
        return writer(content);
    }

    /// write() for tear-down, which has nobody to report to: it also works while the store cannot be written.
    template <class Writer>
    auto writeBeyondLimit(Writer&& writer)
    {
        const auto lock = GVZMemoryManager::instance().lock();
        ignoringFailure([&] { m_holder.access(); });
        if (!m_holder.isPagedIn())
            m_holder.pageIn(&GVZMemoryManager::acquireBeyondLimit);
        return write(writer);
    }

    bool isPagedIn() const
    {
        const auto lock = GVZMemoryManager::instance().lock();
        return m_holder.isPagedIn();
    }

private:
    using Acquire = GVZMemoryManager::tRecord* (GVZMemoryManager::*)();

    class tInfoHolderImp final : public GVZMemoryManager::tInfoHolderBase
    {
    public:
        tInfoHolderImp() = default;
        tInfoHolderImp(const tInfoHolderImp&) = delete;
        tInfoHolderImp& operator=(const tInfoHolderImp&) = delete;

        bool isPagedIn() const override { return m_record != nullptr; }

        void pageOut() override
        {
            store();
            m_key = m_record->archiveKey;
            release();
        }

        void pageIn() override { pageIn(&GVZMemoryManager::acquireInfoHolder); }

        void pageIn(Acquire acquire)
        {
            auto content = std::make_unique<T>();
            if (m_key != kNoArchiveKey)
                Archive::load(GVZMemoryManager::instance().adapter(), m_key, *content);
            attach(std::move(content), acquire);
        }

        /// The store has no delete: what it holds of the object is just never read again.
        ~tInfoHolderImp() override
        {
            if (!m_everAttached)
                return;
            const auto lock = GVZMemoryManager::instance().lock();
            if (isPagedIn())
                release();
        }

        void store() override
        {
            if (m_record->dirty)
                m_record->archiveKey =
                    Archive::save(GVZMemoryManager::instance().adapter(), content(), m_record->archiveKey);
        }

        T& access()
        {
            if (isPagedIn())
                m_record->accessStamp = GVZMemoryManager::instance().nextAccessStamp();
            else
                pageIn();
            return content();
        }

        void markDirty() noexcept { m_record->dirty = true; }

        void copy(tInfoHolderImp& source)
        {
            const auto lock = GVZMemoryManager::instance().lock();
            if (source.m_everAttached)
                attach(std::make_unique<T>(source.access()), &GVZMemoryManager::acquireInfoHolder);
        }

    private:
        T& content() const noexcept { return *static_cast<T*>(m_record->content); }

        void attach(std::unique_ptr<T> content, Acquire acquire)
        {
            GVZMemoryManager& manager = GVZMemoryManager::instance();
            m_record = (manager.*acquire)();
            m_record->archiveKey = m_key;
            m_record->dirty = m_key == kNoArchiveKey;
            m_record->accessStamp = manager.nextAccessStamp();
            m_record->content = content.release();
            m_record->holder = this;
            m_everAttached = true;
        }

        void release()
        {
            const std::unique_ptr<T> freed(&content());
            GVZMemoryManager::instance().releaseInfoHolder(std::exchange(m_record, nullptr));
        }

        GVZMemoryManager::tRecord* m_record = nullptr; // null unless paged in
        std::int32_t m_key = kNoArchiveKey;            // where the object lies while it is paged out
        bool m_everAttached = false;                   // until then there need not even be a manager
    };

    mutable tInfoHolderImp m_holder;
};

} // namespace GVZCore
