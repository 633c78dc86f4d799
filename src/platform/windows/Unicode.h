#pragma once

#include <cstddef>
#include <string_view>

// The steps between UTF-16 and UTF-8 that every layer shares. Each hands its output to `put`, unit by unit.
namespace Unicode {

inline constexpr char32_t kFirstSupplementary = 0x10000;
inline constexpr char32_t kLastCodePoint = 0x10FFFF;

constexpr bool isHighSurrogate(char32_t unit) noexcept
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

constexpr bool isLowSurrogate(char32_t unit) noexcept
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

/// Takes the first code point off text that is not empty. Half a pair stands for itself.
constexpr char32_t takeCodePoint(std::u16string_view& text) noexcept
{
    const char32_t first = text.front();
    text.remove_prefix(1);
    if (!isHighSurrogate(first) || text.empty() || !isLowSurrogate(text.front()))
        return first;
    const char32_t second = text.front();
    text.remove_prefix(1);
    return kFirstSupplementary + ((first - 0xD800) << 10) + (second - 0xDC00);
}

template <class Put>
constexpr void encodeUTF8(char32_t point, Put&& put)
{
    if (point < 0x80) {
        put(static_cast<char>(point));
        return;
    }
    const int continuations = point < 0x800 ? 1 : point < kFirstSupplementary ? 2 : 3;
    put(static_cast<char>((0xFF80U >> continuations) | (point >> (6 * continuations))));
    for (int left = continuations - 1; left >= 0; --left)
        put(static_cast<char>(0x80 | ((point >> (6 * left)) & 0x3F)));
}

/// Never gives more units than there are bytes. Whatever starts no longer sequence counts as the lead of two bytes.
template <class Put>
constexpr void decodeUTF8(std::string_view text, Put&& put)
{
    for (std::size_t at = 0; at < text.size();) {
        const char32_t lead = static_cast<unsigned char>(text[at]);
        if (lead < 0x80) {
            put(static_cast<char16_t>(lead));
            ++at;
            continue;
        }
        const std::size_t length = (lead & 0xF8) == 0xF0 ? 4 : (lead & 0xF0) == 0xE0 ? 3 : 2;
        if (length > text.size() - at)
            return;
        char32_t point = lead & (0x7FU >> length);
        for (std::size_t i = 1; i < length; ++i)
            point = (point << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3FU);
        at += length;

        if (point >= kFirstSupplementary && point <= kLastCodePoint) {
            put(static_cast<char16_t>(0xD800 + ((point - kFirstSupplementary) >> 10)));
            put(static_cast<char16_t>(0xDC00 + (point & 0x3FF)));
        } else {
            put(static_cast<char16_t>(point));
        }
    }
}

} // namespace Unicode
