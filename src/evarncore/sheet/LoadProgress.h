#pragma once

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>

/// How far a load has come, in bytes. The loader's thread writes it while the host's thread reads.
class LoadProgress
{
public:
    void setTotal(std::uint64_t bytes) noexcept { m_total = bytes; }
    void setCount(std::uint32_t bytes) noexcept { m_count = bytes; }

    /// Rounded up. The total is what the package claims, so it may be missing or too small: that gives 0 or 100.
    std::uint32_t percent() const noexcept
    {
        constexpr double kComplete = 100;
        const auto total = static_cast<double>(m_total);
        if (total == 0)
            return 0;
        return static_cast<std::uint32_t>(std::min(std::ceil(m_count / total * kComplete), kComplete));
    }

private:
    std::atomic<std::uint64_t> m_total = 0;
    std::atomic<std::uint32_t> m_count = 0;
};
