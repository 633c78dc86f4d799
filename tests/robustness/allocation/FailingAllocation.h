#pragma once

#include <cstddef>

// This program replaces operator new and the C allocator, through which expat, zlib and SQLite allocate.
namespace Robustness {

enum class Shortage
{
    kPassing, ///< one allocation fails
    kLasting, ///< and every one after it
};

/// While it lives, the n-th allocation of the process fails, counting from 1. One at a time. Bookkeeping is exempt, and
/// so is what the C library and the sanitizers allocate for themselves.
class FailingAllocation
{
public:
    FailingAllocation(std::size_t n, Shortage shortage) noexcept;
    FailingAllocation(const FailingAllocation&) = delete;
    FailingAllocation& operator=(const FailingAllocation&) = delete;
    ~FailingAllocation();

    /// False while fewer than n were asked for, which ends a sweep.
    bool struck() const noexcept;
    /// Whether it was a call of the C allocator that failed first.
    bool struckC() const noexcept;
};

/// The blocks that operator new has given out and that have not come back.
std::ptrdiff_t liveBlocks() noexcept;

} // namespace Robustness
