/*
 * Allocates, measures, compares and frees BSTRs. Each is a single char16_t array that holds a byte
 * count, the text and a final zero, and callers get a pointer to just past the count.
 * SysFreeString() and SysStringLen() step back over that prefix, so a non-null pointer must come
 * from allocateText().
 */
#include "platform/com/Bstr.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>

namespace {

using ByteCount = std::uint32_t;
constexpr std::size_t kPrefixUnits = sizeof(ByteCount) / sizeof(char16_t);
// The prefix counts bytes in 32 bits, which limits a text to 2,147,483,647 code units.
constexpr std::size_t kMaxLength = std::numeric_limits<ByteCount>::max() / sizeof(char16_t);

BSTR allocateText(const char16_t* text, std::size_t length) noexcept
{
    if (length > kMaxLength)
        return nullptr;
    // The trailing () zeroes the block, which supplies the terminator, and the whole text when
    // none is passed. "abc" takes 2 + 3 + 1 units, and its prefix says 6.
    char16_t* block = new (std::nothrow) char16_t[kPrefixUnits + length + 1]();
    if (!block)
        return nullptr;
    const auto bytes = static_cast<ByteCount>(length * sizeof(char16_t));
    std::memcpy(block, &bytes, sizeof bytes);
    if (text)
        std::copy_n(text, length, block + kPrefixUnits);
    return block + kPrefixUnits;
}

} // namespace

BSTR SysAllocString(const char16_t* text) noexcept
{
    return text ? allocateText(text, std::u16string_view(text).size()) : nullptr;
}

BSTR SysAllocStringLen(const char16_t* text, std::uint32_t length) noexcept
{
    return allocateText(text, length);
}

void SysFreeString(BSTR text) noexcept
{
    if (text)
        delete[] (text - kPrefixUnits);
}

std::uint32_t SysStringLen(const char16_t* text) noexcept
{
    ByteCount bytes = 0;
    if (text)
        std::memcpy(&bytes, text - kPrefixUnits, sizeof bytes);
    return bytes / ByteCount{sizeof(char16_t)};
}

HRESULT VarBstrCmp(BSTR left, BSTR right, std::uint32_t, std::uint32_t) noexcept
{
    // Compares whole lengths, so zeros inside the text count, and null equals empty.
    const int order = bstrView(left).compare(bstrView(right));
    if (order == 0)
        return VARCMP_EQ;
    return order < 0 ? VARCMP_LT : VARCMP_GT;
}

CComBSTR::CComBSTR(const char16_t* text)
{
    if (text)
        throwIfFailed(returnText(&m_text, text));
}

CComBSTR::CComBSTR(std::u16string_view text)
{
    throwIfFailed(returnText(&m_text, text));
}

CComBSTR::CComBSTR(const CComBSTR& other)
{
    // Null is copied as null; returnText() would turn it into an allocated empty text.
    if (other.m_text)
        throwIfFailed(returnText(&m_text, other.view()));
}

HRESULT returnText(BSTR* out, std::u16string_view text) noexcept
{
    if (!out)
        return E_POINTER;
    *out = allocateText(text.data(), text.size());
    return *out ? S_OK : E_OUTOFMEMORY;
}
