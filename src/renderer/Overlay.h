#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

/// Draw `from` as `to`; both are 0xAARRGGBB.
struct EVarnColorSwap
{
    std::uint32_t from;
    std::uint32_t to;

    bool operator==(const EVarnColorSwap&) const = default;
};

/// A plane of drawing with colours of its own. Any thread may use it.
class EVarnOverlay
{
public:
    /// Takes the place of an earlier swap of `from`.
    void SwapColors(std::uint32_t from, std::uint32_t to);
    /// Undoes every swap. An overlay has no colour mode for the flag to reset.
    void RestoreColors(bool resetMode);
    std::vector<EVarnColorSwap> GetColorSwaps() const;

private:
    mutable std::mutex m_mutex;
    std::vector<EVarnColorSwap> m_swaps;
};
