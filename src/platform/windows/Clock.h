#pragma once

#include <chrono>
#include <cstdint>

/// The reading of a monotonic high-resolution counter.
inline std::uint64_t QueryPerformanceCounter() noexcept
{
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}
