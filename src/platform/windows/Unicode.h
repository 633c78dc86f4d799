#pragma once

#include <cstddef>
#include <string_view>

// The steps between UTF-16 and UTF-8 that every layer shares. Each hands its output to `put`, unit by unit.
namespace Unicode {

inline constexpr char32_t kFirstSupplementary = 0x10000;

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

/// The length of the well-formed sequence that `text` begins with, or 0 when it begins with none. A prefix of one that
/// the end of the text cuts off counts as `text.size() + 1`. Half of a surrogate pair in three bytes is well formed.
constexpr std::size_t sequenceLength(std::string_view text) noexcept
{
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned lead = byte(0);
    if (lead < 0x80)
        return 1;
    // The second byte's range is narrower after some leads, which rules out overlong forms and points beyond the last.
    const std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                               : lead >= 0xE0 && lead <= 0xEF ? 3
                               : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                              : 0;
    const unsigned lowest = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
    const unsigned highest = lead == 0xF4 ? 0x8F : 0xBF;
    for (std::size_t at = 1; at < length; ++at) {
        if (at == text.size())
            return text.size() + 1;
        if (byte(at) < (at == 1 ? lowest : 0x80) || byte(at) > (at == 1 ? highest : 0xBF))
            return 0;
    }
    return length;
}

/// Never gives more units than there are bytes. A byte that begins no well-formed sequence stands alone for the
/// character of its value, so that it never takes the next character with it; a sequence that the end of the text
/// cuts off gives nothing. No byte beyond the text is read.
template <class Put>
constexpr void decodeUTF8(std::string_view text, Put&& put)
{
    for (std::size_t at = 0; at < text.size();) {
        const std::string_view rest = text.substr(at);
        const std::size_t length = sequenceLength(rest);
        if (length > rest.size())
            return;
        const char32_t lead = static_cast<unsigned char>(rest[0]);
        if (length <= 1) {
            put(static_cast<char16_t>(lead));
            ++at;
            continue;
        }
        char32_t point = lead & (0x7FU >> length);
        for (std::size_t i = 1; i < length; ++i)
            point = (point << 6) | (static_cast<unsigned char>(rest[i]) & 0x3FU);
        at += length;

        if (point >= kFirstSupplementary) {
            put(static_cast<char16_t>(0xD800 + ((point - kFirstSupplementary) >> 10)));
            put(static_cast<char16_t>(0xDC00 + (point & 0x3FF)));
        } else {
            put(static_cast<char16_t>(point));
        }
    }
}

} // namespace Unicode
