#pragma once

#include <cstdlib>
#include <new>
#include <optional>

// Replaces the allocation functions, to count allocations and to make one fail. Include it in one source of a program.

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

[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    if (TestSupport::failingAllocation == TestSupport::allocations) {
        TestSupport::failingAllocation.reset();
        return nullptr;
    }
    ++TestSupport::allocations;
    TestSupport::allocatedBytes += size;
    return std::malloc(size ? size : 1);
}

void* operator new(std::size_t size)
{
    void* block = operator new(size, std::nothrow);
    return block ? block : throw std::bad_alloc();
}

[[gnu::noinline]] void operator delete(void* block) noexcept
{
    TestSupport::releases += block != nullptr;
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    operator delete(block);
}
