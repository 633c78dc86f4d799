#pragma once

#include "platform/com/Bstr.h"
#include "platform/com/Unknown.h"

#include <cstdint>
#include <string_view>

using VARIANT_BOOL = std::int16_t;
inline constexpr VARIANT_BOOL VARIANT_TRUE = -1;
inline constexpr VARIANT_BOOL VARIANT_FALSE = 0;

constexpr VARIANT_BOOL variantBool(bool value) noexcept
{
    return value ? VARIANT_TRUE : VARIANT_FALSE;
}

using VARTYPE = std::uint16_t;
inline constexpr VARTYPE VT_EMPTY = 0;
inline constexpr VARTYPE VT_I2 = 2;
inline constexpr VARTYPE VT_I4 = 3;
inline constexpr VARTYPE VT_R4 = 4;
inline constexpr VARTYPE VT_R8 = 5;
inline constexpr VARTYPE VT_BSTR = 8;
inline constexpr VARTYPE VT_BOOL = 11;
inline constexpr VARTYPE VT_VARIANT = 12;
inline constexpr VARTYPE VT_UI4 = 19;
inline constexpr VARTYPE VT_ARRAY = 0x2000;
/// Alone, an untyped pointer in `byref`.
inline constexpr VARTYPE VT_BYREF = 0x4000;

struct SAFEARRAY;

/// A value with its type. It owns a VT_BSTR text; what it holds by reference, arrays included, it only borrows.
struct VARIANT
{
    VARTYPE vt;
    union {
        void* byref;
        std::int16_t iVal;
        std::int32_t lVal;
        std::uint32_t ulVal;
        float fltVal;
        double dblVal;
        VARIANT_BOOL boolVal;
        BSTR bstrVal;
        SAFEARRAY** pparray; ///< VT_BYREF | VT_ARRAY | VT_VARIANT
        VARIANT* pvarVal;    ///< VT_BYREF | VT_VARIANT
    };
};

/// Makes uninitialised memory an empty variant.
void VariantInit(VARIANT* variant) noexcept;
/// Frees what the variant owns and leaves it empty.
HRESULT VariantClear(VARIANT* variant) noexcept;
/// Replaces the value of `target`, which is left alone on failure.
HRESULT VariantCopy(VARIANT* target, const VARIANT* source) noexcept;
/// Converts a number, a flag, nothing (0) or a text that is a number with "." as its separator, to VT_R8, VT_I4 or
/// VT_UI4. Halves round to the even integer. `target` may be `source`, and is left alone on failure
/// (DISP_E_TYPEMISMATCH, DISP_E_OVERFLOW).
HRESULT VariantChangeType(VARIANT* target, const VARIANT* source, std::uint16_t flags, VARTYPE type) noexcept;

/// A VARIANT that clears itself. Making or copying a text throws ComError(E_OUTOFMEMORY) when memory is short.
class CComVariant : public VARIANT
{
public:
    CComVariant() noexcept : VARIANT{} {}
    explicit CComVariant(std::int32_t value) noexcept;
    explicit CComVariant(float value) noexcept;
    explicit CComVariant(double value) noexcept;
    explicit CComVariant(std::u16string_view text);
    explicit CComVariant(const VARIANT& other);
    CComVariant(const CComVariant& other) : CComVariant(static_cast<const VARIANT&>(other)) {}
    CComVariant& operator=(const CComVariant& other);
    ~CComVariant() { VariantClear(this); }

    /// A VT_BYREF variant that borrows `object`. Whoever reads it casts back to exactly the type given here.
    static CComVariant byReference(void* object);
};

/// The object of a VT_BYREF variant; null for any other type.
template <class T>
T* referencedObject(const VARIANT& variant) noexcept
{
    return variant.vt == VT_BYREF ? static_cast<T*>(variant.byref) : nullptr;
}
