#pragma once

#include <cstddef>
#include <optional>

// What support/Allocations.h counts and fails. One source of a program includes that; the others may read these.

namespace TestSupport {

inline thread_local std::size_t allocations = 0;
inline thread_local std::size_t releases = 0;
/// What the granted allocations asked for, in bytes.
inline thread_local std::size_t allocatedBytes = 0;
/// The value of `allocations` at which the next one fails, once.
inline thread_local std::optional<std::size_t> failingAllocation;

/// Runs `action`, whose allocation after the first `granted` ones fails, and answers whether it got that far. What it
/// throws because of that is dropped.
template <class Action>
bool failsAllocation(std::size_t granted, Action action)
{
    failingAllocation = allocations + granted;
    try {
        action();
    } catch (...) {
        if (failingAllocation) {
            failingAllocation.reset();
            throw;
        }
    }
    const bool failed = !failingAllocation;
    failingAllocation.reset();
    return failed;
}

} // namespace TestSupport
