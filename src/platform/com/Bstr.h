#pragma once

#include "platform/com/Result.h"

#include <cstdint>
#include <string_view>
#include <utility>

/// Automation text: terminated UTF-16 with its length stored in front. Null counts as the empty text. One that comes
/// back through an out pointer is the caller's to free; one that is passed in is borrowed for the call.
using BSTR = char16_t*;

/// Null for null text, and when memory is short.
BSTR SysAllocString(const char16_t* text) noexcept;
/// Copies `length` code units, zeros included; without `text` they are all zero. Null when memory is short.
BSTR SysAllocStringLen(const char16_t* text, std::uint32_t length) noexcept;
void SysFreeString(BSTR text) noexcept;
std::uint32_t SysStringLen(const char16_t* text) noexcept;

/// The whole of a BSTR.
inline std::u16string_view bstrView(const char16_t* text) noexcept
{
    return text ? std::u16string_view(text, SysStringLen(text)) : u"";
}

inline constexpr std::uint32_t LOCALE_USER_DEFAULT = 0x400;
inline constexpr HRESULT VARCMP_LT = 0;
inline constexpr HRESULT VARCMP_EQ = 1;
inline constexpr HRESULT VARCMP_GT = 2;

/// Compares by code unit, whatever the locale and the flags.
HRESULT VarBstrCmp(BSTR left, BSTR right, std::uint32_t locale, std::uint32_t flags) noexcept;

/// Owns a BSTR, which may be null. Making or copying one throws ComError(E_OUTOFMEMORY) when memory is short.
class CComBSTR
{
public:
    CComBSTR() noexcept = default;
    /// Null text gives a null BSTR.
    explicit CComBSTR(const char16_t* text);
    /// Never null.
    explicit CComBSTR(std::u16string_view text);
    CComBSTR(const CComBSTR& other);
    CComBSTR(CComBSTR&& other) noexcept : m_text(other.detach()) {}
    CComBSTR& operator=(CComBSTR other) noexcept
    {
        std::swap(m_text, other.m_text);
        return *this;
    }
    ~CComBSTR() { SysFreeString(m_text); }

    BSTR get() const noexcept { return m_text; }
    std::u16string_view view() const noexcept { return bstrView(m_text); }
    bool empty() const noexcept { return view().empty(); }

    /// Hands the text to the caller.
    [[nodiscard]] BSTR detach() noexcept { return std::exchange(m_text, nullptr); }
    /// Frees what is held, and serves as an out pointer.
    BSTR* put() noexcept
    {
        SysFreeString(detach());
        return &m_text;
    }

private:
    BSTR m_text = nullptr;
};

/// The body of a getter: `*out` receives a new copy of `text`. E_POINTER or E_OUTOFMEMORY otherwise.
HRESULT returnText(BSTR* out, std::u16string_view text) noexcept;
