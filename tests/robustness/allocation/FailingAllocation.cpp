/*
 * Stands between the process and its allocator. A request made while a failure is armed goes
 * through refuses(), which numbers it and decides; what is not refused goes to the allocator
 * beneath. The guard object holds nothing itself and only sets the variables of this file, which
 * is why two cannot overlap. operator new takes its blocks from beneath directly and not through
 * malloc, so one request is numbered once.
 */
#include "robustness/allocation/FailingAllocation.h"

#include "robustness/support/Visit.h"

#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <new>
#include <string_view>

// The allocator beneath is the address sanitizer's where there is one, and else the C library's.
// NOLINTBEGIN(bugprone-reserved-identifier)
extern "C" {
// Weak, so these are null in a build without the sanitizer, and the callers test them before use.
[[gnu::weak]] void* __interceptor_malloc(std::size_t);
[[gnu::weak]] void* __interceptor_realloc(void*, std::size_t);
void* __libc_malloc(std::size_t);
void* __libc_realloc(void*, std::size_t);
}
// NOLINTEND(bugprone-reserved-identifier)

// The C allocator is called before the sanitizers are ready.
#define UNINSTRUMENTED __attribute__((no_sanitize("address", "undefined")))

namespace {

// Constant initial values, so an allocation made before any constructor has run already finds the
// failure unarmed.
bool armed = false;
bool lasting = false;
std::size_t failing = 0;
std::atomic<std::size_t> seen = 0;
std::atomic<bool> firstWasC = false;
std::atomic<std::ptrdiff_t> live = 0;

/// These end the process when they are refused memory for a new thread.
bool isRuntime(const void* code) noexcept
{
    // Where no module is found the name stays empty and matches nothing, so the caller counts as
    // ordinary code. "/libc.so" matches a path ending in /libc.so.6, but not libstdc++.so.6.
    Dl_info module{};
    const std::string_view name = dladdr(code, &module) ? module.dli_fname : "";
    return std::ranges::any_of(std::array{"/libc.so", "/ld-", "san.so"},
                               [&](const char* part) { return name.find(part) != std::string_view::npos; });
}

/// `caller` is null for operator new.
bool refuses(const void* caller) noexcept
{
    // Before the count, so that exempt work does not shift which allocation is the n-th.
    if (Robustness::Bookkeeping::active())
        return false;
    // With failing = 3, requests 1 and 2 pass, 3 is refused, and 4 onwards only if the shortage
    // lasts. A runtime's request takes a number too, but passes.
    const std::size_t n = ++seen;
    if (n < failing || (n > failing && !lasting) || (caller && isRuntime(caller)))
        return false;
    if (n == failing)
        firstWasC = caller != nullptr;
    return true;
}

UNINSTRUMENTED void* takeBlock(std::size_t size) noexcept
{
    return __interceptor_malloc ? __interceptor_malloc(size) : __libc_malloc(size);
}

} // namespace

extern "C" UNINSTRUMENTED void* malloc(std::size_t size) noexcept
{
    // The return address must be taken here, where it points into the code that called malloc.
    return armed && refuses(__builtin_return_address(0)) ? nullptr : takeBlock(size);
}

extern "C" UNINSTRUMENTED void* realloc(void* block, std::size_t size) noexcept
{
    if (armed && refuses(__builtin_return_address(0)))
        return nullptr;
    // A refusal above leaves the old block untouched and still the caller's, as realloc promises.
    return __interceptor_realloc ? __interceptor_realloc(block, size) : __libc_realloc(block, size);
}

[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    void* block = armed && refuses(nullptr) ? nullptr : takeBlock(size);
    // A refused request adds nothing, just as deleting null takes nothing off.
    live += block != nullptr;
    return block;
}

void* operator new(std::size_t size)
{
    void* block = operator new(size, std::nothrow);
    return block ? block : throw std::bad_alloc();
}

[[gnu::noinline]] void operator delete(void* block) noexcept
{
    live -= block != nullptr;
    std::free(block);
}

// The sanitizer brings its own version of each other form, which would not lead to those above.

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return operator new(size, std::nothrow);
}

void* operator new[](std::size_t size)
{
    return operator new(size);
}

void operator delete(void* block, std::size_t) noexcept
{
    operator delete(block);
}

void operator delete(void* block, const std::nothrow_t&) noexcept
{
    operator delete(block);
}

void operator delete[](void* block) noexcept
{
    operator delete(block);
}

void operator delete[](void* block, std::size_t) noexcept
{
    operator delete(block);
}

namespace Robustness {

FailingAllocation::FailingAllocation(std::size_t n, Shortage shortage) noexcept
{
    failing = n;
    lasting = shortage == Shortage::kLasting;
    seen = 0;
    firstWasC = false;
    // Armed last, when the count and the settings are those of this failure.
    armed = true;
}

FailingAllocation::~FailingAllocation()
{
    armed = false;
}

bool FailingAllocation::struck() const noexcept
{
    // The count runs on past the n-th, hence not an equality.
    return seen >= failing;
}

bool FailingAllocation::struckC() const noexcept
{
    return firstWasC;
}

std::ptrdiff_t liveBlocks() noexcept
{
    return live;
}

} // namespace Robustness
