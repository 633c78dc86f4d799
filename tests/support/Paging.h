/*
 * Puts a strategy of its own, with itself as the adapter, in place of the one that was attached.
 * Its overrides count, fail or alter calls as the public fields say, and pass the others to the
 * previous strategy's adapter. The destructor attaches the previous strategy again, so nested
 * spies must go in reverse order.
 */
#pragma once

#include "gvzcore/Exception.h"
#include "gvzcore/paging/MemoryManager.h"
#include "gvzcore/paging/PagingStrategy.h"

#include <cstddef>

namespace TestSupport {

/// While it lives, paging goes through this to the real store, so that a test can watch it, break it and choose its
/// limits. Make it before the objects that it is to see, and before starting threads.
class PagingSpy final : public GVZCore::GVZPagingAdapter
{
public:
    explicit PagingSpy(std::size_t pageOutLimit = GVZCore::GVZMemoryManager::kPageOutLimit,
                       std::size_t keepLimit = GVZCore::GVZMemoryManager::kKeepLimit)
    {
        m_strategy.setPageOutLimit(pageOutLimit);
        m_strategy.setKeepLimit(keepLimit);
        // Attached last, so that the limits already hold when paging starts to use the strategy.
        GVZCore::GVZMemoryManager::instance().attachStrategy(m_strategy);
    }
    PagingSpy(const PagingSpy&) = delete;
    PagingSpy& operator=(const PagingSpy&) = delete;
    ~PagingSpy() override { GVZCore::GVZMemoryManager::instance().attachStrategy(m_previous); }

    void load(std::int32_t key, std::vector<char>& bytes) override
    {
        ++loads;
        m_previous.adapter().load(key, bytes);
        // Shortens only the bytes handed back; the stored record stays whole.
        if (bytes.size() > cutLoadsTo)
            bytes.resize(cutLoadsTo);
    }
    std::int32_t save(const std::vector<char>& bytes, std::int32_t key) override
    {
        // With savesAllowed = 2 the third save throws before it reaches the store, and saves stays
        // at 2.
        if (saves >= savesAllowed)
            throw GVZCore::GVZIOException(u"Insertion failed");
        ++saves;
        lastRecord = bytes;
        return lastKey = m_previous.adapter().save(bytes, key);
    }
    void begin() override { m_previous.adapter().begin(); }
    void commit() override
    {
        // Thrown before the call is passed on, so the store does not commit.
        if (failCommits)
            throw GVZCore::GVZIOException(u"Insertion failed");
        ++commits;
        m_previous.adapter().commit();
    }
    void rollback() override { m_previous.adapter().rollback(); }
    void discard(std::int32_t key) noexcept override { m_previous.adapter().discard(key); }

    static constexpr std::size_t kUnlimited = static_cast<std::size_t>(-1);

    std::size_t savesAllowed = kUnlimited;
    std::size_t cutLoadsTo = kUnlimited;
    bool failCommits = false;

    std::size_t loads = 0;
    std::size_t saves = 0;
    std::size_t commits = 0;
    std::int32_t lastKey = 0;
    std::vector<char> lastRecord;

private:
    // Read before the constructor's body attaches m_strategy. Afterwards it would be the spy's own
    // strategy, and forwarded calls would come back here without end.
    GVZCore::GVZPagingStrategyBase& m_previous = GVZCore::GVZMemoryManager::instance().strategy();
    GVZCore::GVZNruStrategy m_strategy{*this};
};

} // namespace TestSupport
