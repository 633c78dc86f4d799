#include "gvzcore/ansi/String.h"

#include "gvzcore/Memory.h"
#include "platform/windows/Unicode.h"

#include <algorithm>
#include <cstring>

namespace GVZCore {
namespace {

constexpr const char16_t* kNoHeapBuffer = u"Failed to allocate new heap buffer";

int indexOrNone(std::size_t position) noexcept
{
    return position == std::u16string_view::npos ? -1 : static_cast<int>(position);
}

std::u16string decoded(std::string_view utf8)
{
    std::u16string text;
    allocating(u"Failed to allocate decoding buffer", [&] { text.resize(utf8.size()); });
    char16_t* end = text.data();
    Unicode::decodeUTF8(utf8, [&end](char16_t unit) { *end++ = unit; });
    text.erase(end - text.data());
    return text;
}

} // namespace

GVZString::GVZString(const char* utf8) : GVZString(std::string_view(utf8 ? utf8 : "")) {}

GVZString::GVZString(std::string_view utf8) : m_text(decoded(utf8)) {}

GVZString::GVZString(const char16_t* text) : GVZString(viewOf(text)) {}

GVZString::GVZString(std::u16string_view text)
    : m_text(allocating(kNoHeapBuffer, [text] { return std::u16string(text); }))
{}

GVZString::GVZString(const GVZString& other) : GVZString(std::u16string_view(other.m_text))
{
    m_fixedASCII = other.m_fixedASCII;
}

GVZString& GVZString::operator=(const GVZString& other)
{
    if (this != &other) {
        allocating(kNoHeapBuffer, [&] { m_text = other.m_text; });
        m_fixedASCII = other.m_fixedASCII;
    }
    return *this;
}

void GVZString::destroy() noexcept
{
    std::u16string().swap(m_text);
    m_fixedASCII = false;
}

void GVZString::append(const GVZString& other)
{
    if (m_fixedASCII)
        refuseFixedASCII();
    allocating(kNoHeapBuffer, [&] { m_text += other.view(); });
}

void GVZString::_store(const void* data, std::size_t bytes, bool decodeUTF8, bool fixedASCII)
{
    if (decodeUTF8 && fixedASCII)
        throw GVZInvalidArgumentException(u"Usage of these parameters cannot be combined.");

    std::u16string text;
    if (decodeUTF8) {
        text = decoded({static_cast<const char*>(data), bytes});
    } else if (bytes != 0) {
        allocating(kNoHeapBuffer, [&] { text.resize(fixedASCII ? bytes : (bytes + 1) / sizeof(char16_t)); });
        if (fixedASCII)
            std::copy_n(static_cast<const unsigned char*>(data), bytes, text.begin());
        else
            std::memcpy(text.data(), data, bytes);
    }
    m_text = std::move(text);
    m_fixedASCII = fixedASCII && !empty();
}

void GVZString::_append(const void* data, std::size_t bytes, bool decodeUTF8)
{
    GVZString tail;
    tail._store(data, bytes, decodeUTF8);
    append(tail);
}

std::string GVZString::toUTF8() const
{
    if (m_fixedASCII)
        return getUTF8();
    return allocating(u"Failed to allocate buffer", [this] {
        std::string utf8;
        utf8.reserve(chars());
        for (std::u16string_view rest = m_text; !rest.empty();)
            Unicode::encodeUTF8(Unicode::takeCodePoint(rest), [&utf8](char byte) { utf8 += byte; });
        return utf8;
    });
}

std::string GVZString::getUTF8() const
{
    std::string utf8;
    const std::size_t size = m_fixedASCII ? bytes() : EncodeUTF8(m_text.data(), bytes(), nullptr, 0);
    allocating(u"Failed to allocate buffer", [&] { utf8.resize(size); });
    getUTF8(utf8.data(), size + 1);
    return utf8;
}

std::size_t GVZString::getUTF8(char* buffer, std::size_t size) const
{
    if (empty())
        return 0;
    if (!buffer || size == 0)
        throw GVZInvalidArgumentException(u"No output buffer provided");
    if (!m_fixedASCII)
        return EncodeUTF8(m_text.data(), bytes(), buffer, size);

    const auto part = std::u16string_view(m_text).substr(0, size);
    std::ranges::transform(part, buffer, [](char16_t byte) { return static_cast<char>(byte); });
    return part.size();
}

GVZString GVZString::substring(std::size_t start, std::size_t count) const
{
    const std::u16string_view text = view();
    if (start >= text.size())
        throw GVZInvalidArgumentException(u"Invalid starting position");
    return allocating(u"Failed to allocate buffer", [&] { return std::u16string(text.substr(start, count)); });
}

int GVZString::findFirst(char16_t c) const
{
    return indexOrNone(view().find(c));
}

bool GVZString::operator==(const char16_t* text) const noexcept
{
    return !m_fixedASCII && m_text == viewOf(text);
}

int GVZString::Find(const char16_t* text, char16_t c, int offset, bool reverse)
{
    if (offset < 0)
        throw GVZInvalidArgumentException(u"iOffset must be greater than or equal to zero.");
    const std::u16string_view all = viewOf(text);
    const auto skipped = static_cast<std::size_t>(offset);
    if (skipped >= all.size())
        return -1;
    return indexOrNone(reverse ? all.rfind(c, all.size() - skipped - 1) : all.find(c, skipped));
}

int GVZString::Find(const char16_t* text, const char16_t* substring) noexcept
{
    return viewOf(substring).empty() ? -1 : indexOrNone(viewOf(text).find(substring));
}

int GVZString::FindFirst(const char16_t* text, char16_t c) noexcept
{
    return indexOrNone(viewOf(text).find(c));
}

int GVZString::FindLast(const char16_t* text, char16_t c) noexcept
{
    return indexOrNone(viewOf(text).rfind(c));
}

void GVZString::refuseFixedASCII(const std::source_location& where)
{
    throw GVZNotImplementedException(u"This method is not available for fixed ASCII strings.", where);
}

} // namespace GVZCore
