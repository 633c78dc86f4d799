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
