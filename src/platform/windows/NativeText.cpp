#include "platform/windows/NativeText.h"

#include "platform/windows/Unicode.h"

NativePath::NativePath(const char16_t* text) noexcept
{
    std::size_t length = 0;
    for (std::u16string_view rest = text ? text : u""; !rest.empty() && length < kCapacity;) {
        Unicode::encodeUTF8(Unicode::takeCodePoint(rest), [&](char byte) {
            if (length < kCapacity)
                m_bytes[length++] = byte;
        });
    }
    m_bytes[length < kCapacity ? length : 0] = '\0';
}

std::u16string wideFromNative(std::string_view text)
{
    std::u16string wide;
    Unicode::decodeUTF8(text, [&](char16_t unit) { wide += unit; });
    return wide;
}

std::optional<std::u16string> wideFromNativePath(std::string_view path)
{
    std::u16string wide = wideFromNative(path);
    // The bytes that NativePath makes of it.
    std::string again;
    for (std::u16string_view rest = wide; !rest.empty();)
        Unicode::encodeUTF8(Unicode::takeCodePoint(rest), [&](char byte) { again += byte; });
    if (path.find('\0') != std::string_view::npos || again != path)
        return std::nullopt;
    return wide;
}
