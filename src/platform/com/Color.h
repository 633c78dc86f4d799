#pragma once

#include "platform/com/Result.h"

#include <cstdint>

/// 0x00BBGGRR.
using COLORREF = std::uint32_t;
/// A COLORREF, or with a top byte that is not zero a reference to a palette or to a colour of the desktop.
using OLE_COLOR = std::uint32_t;

constexpr COLORREF RGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue) noexcept
{
    return COLORREF{red} | COLORREF{green} << 8 | COLORREF{blue} << 16;
}

constexpr std::uint8_t GetRValue(COLORREF color) noexcept
{
    return static_cast<std::uint8_t>(color);
}

constexpr std::uint8_t GetGValue(COLORREF color) noexcept
{
    return static_cast<std::uint8_t>(color >> 8);
}

constexpr std::uint8_t GetBValue(COLORREF color) noexcept
{
    return static_cast<std::uint8_t>(color >> 16);
}

/// Turns 0x00BBGGRR into 0x00RRGGBB, and back.
constexpr std::uint32_t exchangeRedAndBlue(std::uint32_t color) noexcept
{
    return RGB(GetBValue(color), GetGValue(color), GetRValue(color));
}

/// Resolves a plain or a palette-relative colour. There are no palettes and no desktop here, so an index into either
/// is E_INVALIDARG.
constexpr HRESULT OleTranslateColor(OLE_COLOR color, void* /*palette*/, COLORREF* translated) noexcept
{
    constexpr std::uint32_t kChannels = 0x00FFFFFF;
    constexpr std::uint32_t kPaletteRelative = 0x02000000;
    if (color & ~(kChannels | kPaletteRelative))
        return E_INVALIDARG;
    if (translated)
        *translated = color & kChannels;
    return S_OK;
}
