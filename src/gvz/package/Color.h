#pragma once

#include "gvz/package/Attributes.h"
#include "gvzcore/ansi/NumberText.h"

#include <cstdint>

// A "color" attribute: red, green and blue as decimal numbers, which the model packs as 0x00RRGGBB.
namespace GVZToolkit {

/// Each number counts with its low eight bits, and a missing one as 0.
inline std::uint32_t parseColor(std::string_view text) noexcept
{
    const auto channel = [&text] { return static_cast<std::uint32_t>(GVZString::StringToInt(takeWord(text))) & 0xFF; };
    const std::uint32_t red = channel();
    const std::uint32_t green = channel();
    return red << 16 | green << 8 | channel();
}

inline GVZString colorText(std::uint32_t color)
{
    return decimalText(color >> 16 & 0xFF) + u" " + decimalText(color >> 8 & 0xFF) + u" " + decimalText(color & 0xFF);
}

} // namespace GVZToolkit
