#pragma once

#include "gvzcore/paging/PagingAdapter.h"

#include <cstddef>

namespace GVZCore {

class GVZMemoryManager;

/// Decides which objects leave memory, and names the store that they go to. The manager calls it under its lock.
class GVZPagingStrategyBase
{
public:
    virtual ~GVZPagingStrategyBase() = default;

    /// More records are in use than the page-out limit allows.
    virtual void apply(GVZMemoryManager& manager) = 0;
    /// Less than half of the keep limit is in use.
    virtual void shrink(GVZMemoryManager& manager) = 0;

    /// Paging starts when more records than this are in use.
    std::size_t pageOutLimit() const noexcept { return m_pageOutLimit; }
    /// How many stay in use afterwards.
    std::size_t keepLimit() const noexcept { return m_keepLimit; }
    GVZPagingAdapter& adapter() const noexcept { return m_adapter; }

    // Each moves the other limit as far as needed to keep them in order, and takes effect at once. With a manager
    // attached, hold its lock while other threads may be paging.
    void setPageOutLimit(std::size_t limit);
    void setKeepLimit(std::size_t limit);

protected:
    /// Borrows the store.
    GVZPagingStrategyBase(std::size_t pageOutLimit, std::size_t keepLimit, GVZPagingAdapter& adapter) noexcept;

private:
    friend class GVZMemoryManager;

    void setLimits(std::size_t pageOutLimit, std::size_t keepLimit);

    GVZMemoryManager* m_manager = nullptr;
    std::size_t m_pageOutLimit;
    std::size_t m_keepLimit;
    GVZPagingAdapter& m_adapter;
};

/// Pages out what has not been used recently, in one transaction. A batch that fails leaves every object in memory.
class GVZNruStrategy final : public GVZPagingStrategyBase
{
public:
    static constexpr std::size_t kDefaultPageOutLimit = 10240;
    static constexpr std::size_t kDefaultKeepLimit = 5120;

    explicit GVZNruStrategy(GVZPagingAdapter& adapter) noexcept;

    void apply(GVZMemoryManager& manager) override;
    void shrink(GVZMemoryManager& /*manager*/) override {}
};

} // namespace GVZCore
