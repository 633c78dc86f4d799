#pragma once

#include "platform/com/Color.h"

#include <algorithm>

/// A colour that stands out against `paper`: half the range lighter for a dark one, and darker for a light one.
constexpr COLORREF contrastColorOf(COLORREF paper) noexcept
{
    // One step short of the opposite, which a swap in the other direction may be about to claim.
    if (paper == RGB(0, 0, 0))
        return RGB(254, 255, 255);
    if (paper == RGB(255, 255, 255))
        return RGB(1, 0, 0);

    constexpr int kHalf = 128;
    const int mean = (GetRValue(paper) + GetGValue(paper) + GetBValue(paper)) / 3;
    const auto moved = [step = mean < kHalf ? kHalf : -kHalf](int channel) {
        return static_cast<std::uint8_t>(std::clamp(channel + step, 0, 255));
    };
    return RGB(moved(GetRValue(paper)), moved(GetGValue(paper)), moved(GetBValue(paper)));
}
