/*
 * Keeps a list of swaps under the overlay's own mutex, with one entry for each source colour.
 */
#include "renderer/Overlay.h"

#include <algorithm>

void EVarnOverlay::SwapColors(std::uint32_t from, std::uint32_t to)
{
    const std::scoped_lock lock(m_mutex);
    // Swapping 1 to 2 and then 1 to 3 leaves the single entry 1 to 3.
    const auto earlier = std::ranges::find(m_swaps, from, &EVarnColorSwap::from);
    if (earlier != m_swaps.end())
        earlier->to = to;
    else
        m_swaps.push_back({from, to});
}

void EVarnOverlay::RestoreColors(bool)
{
    const std::scoped_lock lock(m_mutex);
    m_swaps.clear();
}

std::vector<EVarnColorSwap> EVarnOverlay::GetColorSwaps() const
{
    const std::scoped_lock lock(m_mutex);
    return m_swaps;
}
