#include "platform/windows/NativeText.h"

#include <algorithm>
#include <bit>

namespace {

constexpr char32_t kHighSurrogate = 0xD800;
constexpr char32_t kLowSurrogate = 0xDC00;
constexpr char32_t kSurrogateMask = 0x3FF;
constexpr char32_t kFirstSupplementary = 0x10000;
constexpr char32_t kLastCharacter = 0x10FFFF;
constexpr char16_t kReplacement = 0xFFFD;
constexpr std::size_t kLongestSequence = 4;

bool isSurrogate(char32_t unit, char32_t kind)
{
    return (unit & ~kSurrogateMask) == kind;
}

bool isContinuation(char byte)
{
    return (byte & 0xC0) == 0x80;
}

char* encode(char32_t c, char* out)
{
    const int continuations = (c >= 0x80) + (c >= 0x800) + (c >= kFirstSupplementary);
    constexpr std::array<char32_t, kLongestSequence> kLead{0x00, 0xC0, 0xE0, 0xF0};
    *out++ = static_cast<char>(kLead[continuations] | c >> 6 * continuations);
    for (int i = continuations - 1; i >= 0; --i)
        *out++ = static_cast<char>(0x80 | (c >> 6 * i & 0x3F));
    return out;
}

/// Takes one character off the front of `text`.
char32_t decode(std::string_view& text)
{
    const auto lead = static_cast<unsigned char>(text.front());
    const std::size_t length = std::countl_one(lead);
    text.remove_prefix(1);
    if (length == 0)
        return lead;
    const std::string_view rest = text.substr(0, length - 1);
    if (length == 1 || length > kLongestSequence || rest.size() != length - 1 ||
        !std::ranges::all_of(rest, isContinuation))
        return kReplacement;

    char32_t c = lead & (0x7F >> length);
    for (const char byte : rest)
        c = c << 6 | (byte & 0x3F);
    text.remove_prefix(rest.size());
    return c > kLastCharacter ? kReplacement : c;
}

} // namespace

NativePath::NativePath(const char16_t* text) noexcept
{
    char* out = m_bytes.data();
    for (; text && *text; ++text) {
        if (out >= m_bytes.data() + kCapacity - kLongestSequence) {
            out = m_bytes.data();
            break;
        }
        char32_t c = *text;
        if (isSurrogate(c, kHighSurrogate) && isSurrogate(text[1], kLowSurrogate))
            c = kFirstSupplementary + ((c & kSurrogateMask) << 10 | (*++text & kSurrogateMask));
        out = encode(c, out);
    }
    *out = '\0';
}

std::u16string wideFromNative(std::string_view text)
{
    std::u16string wide;
    while (!text.empty()) {
        const char32_t c = decode(text);
        if (c < kFirstSupplementary) {
            wide += static_cast<char16_t>(c);
        } else {
            wide += static_cast<char16_t>(kHighSurrogate | (c - kFirstSupplementary) >> 10);
            wide += static_cast<char16_t>(kLowSurrogate | (c & kSurrogateMask));
        }
    }
    return wide;
}
