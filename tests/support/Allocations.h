#pragma once

#include "support/AllocationCounts.h"

#include <cstdlib>
#include <new>

// Replaces the allocation functions, to count allocations and to make one fail. Include it in one source of a program.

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
