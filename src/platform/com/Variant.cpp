#include "platform/com/Variant.h"

#include "platform/windows/Rounding.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace {

/// Whether a number in the form that from_chars reads, which lies beyond the range of doubles, lies above it rather
/// than below. That far out only the sign of the power of ten of its first significant digit counts.
bool aboveTheRange(std::string_view number) noexcept
{
    constexpr int kFarOut = 1 << 20;
    const std::size_t mark = std::min(number.find_first_of("eE"), number.size());
    std::string_view mantissa = number.substr(0, mark);
    if (mantissa.starts_with('-'))
        mantissa.remove_prefix(1);
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t whole = mantissa.substr(0, point).find_first_not_of('0');
    const std::size_t fraction = std::min(point + 1, mantissa.size());
    int power =
        whole < point
            ? static_cast<int>(point - whole)
            : -static_cast<int>(std::min(mantissa.find_first_not_of('0', fraction), mantissa.size()) - fraction);

    std::string_view exponent = number.substr(std::min(mark + 1, number.size()));
    const bool negative = exponent.starts_with('-');
    if (negative || exponent.starts_with('+'))
        exponent.remove_prefix(1);
    int magnitude = 0;
    for (const char digit : exponent)
        magnitude = std::min(magnitude * 10 + (digit - '0'), kFarOut);
    power += negative ? -magnitude : magnitude;
    return power > 0;
}

/// The double nearest to the number that `text` is, or an infinity for one beyond the largest double.
std::optional<double> numberIn(std::u16string_view text) noexcept
{
    text.remove_prefix(std::min(text.find_first_not_of(u' '), text.size()));
    text = text.substr(0, text.find_last_not_of(u' ') + 1);
    const bool positive = text.starts_with(u'+');
    if (positive)
        text.remove_prefix(1);
    // from_chars also takes "inf" and "nan", and a '-' after the '+' that was taken off: none of them is a number.
    const std::u16string_view mantissa = text.substr(!positive && text.starts_with(u'-') ? 1 : 0);
    if (mantissa.empty() || !(mantissa.front() == u'.' || (mantissa.front() >= u'0' && mantissa.front() <= u'9')))
        return std::nullopt;

    std::array<char, 512> narrow{};
    if (text.size() > narrow.size())
        return std::nullopt;
    char* end = std::ranges::transform(text, narrow.data(), [](char16_t c) {
                    return c < 0x80 ? static_cast<char>(c) : '?';
                }).out;
    double value = 0;
    const RoundingMode nearest(FE_TONEAREST);
    const auto [stop, error] = std::from_chars(narrow.data(), end, value);
    if (stop != end || (error != std::errc() && error != std::errc::result_out_of_range))
        return std::nullopt;
    // Out of range, from_chars leaves the value alone: the number is too large for any type, or nearest to zero.
    if (error == std::errc::result_out_of_range) {
        const std::string_view written(narrow.data(), end);
        value = std::copysign(aboveTheRange(written) ? HUGE_VAL : 0.0, written.starts_with('-') ? -1.0 : 1.0);
    }
    return value;
}

std::optional<double> numberIn(const VARIANT& variant) noexcept
{
    switch (variant.vt) {
    case VT_EMPTY:
        return 0;
    case VT_I2:
        return variant.iVal;
    case VT_BOOL:
        return variant.boolVal;
    case VT_I4:
        return variant.lVal;
    case VT_UI4:
        return variant.ulVal;
    case VT_R4:
        return variant.fltVal;
    case VT_R8:
        return variant.dblVal;
    case VT_BSTR:
        return numberIn(bstrView(variant.bstrVal));
    default:
        return std::nullopt;
    }
}

/// The nearest integer, a half going to the even one. The rounding mode of the thread is the host's, so none of this
/// depends on it.
double nearestOrEven(double value) noexcept
{
    constexpr double kHalf = 0.5;
    if (std::fabs(value - std::trunc(value)) == kHalf)
        return 2 * std::round(value / 2);
    return std::round(value);
}

template <class Integer>
HRESULT roundInto(Integer& target, double value) noexcept
{
    const double rounded = nearestOrEven(value);
    if (!(rounded >= std::numeric_limits<Integer>::min() && rounded <= std::numeric_limits<Integer>::max()))
        return DISP_E_OVERFLOW;
    target = static_cast<Integer>(rounded);
    return S_OK;
}

HRESULT storeNumber(VARIANT& target, VARTYPE type, double value) noexcept
{
    target.vt = type;
    switch (type) {
    case VT_R8:
        target.dblVal = value;
        return S_OK;
    case VT_I4:
        return roundInto(target.lVal, value);
    case VT_UI4:
        return roundInto(target.ulVal, value);
    default:
        return DISP_E_TYPEMISMATCH;
    }
}

} // namespace

void VariantInit(VARIANT* variant) noexcept
{
    *variant = {};
}

HRESULT VariantClear(VARIANT* variant) noexcept
{
    if (!variant)
        return E_INVALIDARG;
    if (variant->vt == VT_BSTR)
        SysFreeString(variant->bstrVal);
    VariantInit(variant);
    return S_OK;
}

HRESULT VariantCopy(VARIANT* target, const VARIANT* source) noexcept
{
    if (!target || !source)
        return E_INVALIDARG;
    VARIANT copy = *source;
    if (source->vt == VT_BSTR && source->bstrVal && FAILED(returnText(&copy.bstrVal, bstrView(source->bstrVal))))
        return E_OUTOFMEMORY;
    VariantClear(target);
    *target = copy;
    return S_OK;
}

HRESULT VariantChangeType(VARIANT* target, const VARIANT* source, std::uint16_t, VARTYPE type) noexcept
{
    if (source && source->vt == (VT_BYREF | VT_VARIANT))
        source = source->pvarVal;
    if (!target || !source)
        return E_INVALIDARG;
    const std::optional<double> number = numberIn(*source);
    if (!number)
        return DISP_E_TYPEMISMATCH;
    // No text that reads as an infinity is taken, so one is a number beyond the largest double.
    if (source->vt == VT_BSTR && std::isinf(*number))
        return DISP_E_OVERFLOW;
    VARIANT converted{};
    const HRESULT result = storeNumber(converted, type, *number);
    return FAILED(result) ? result : VariantCopy(target, &converted);
}

CComVariant::CComVariant(std::int32_t value) noexcept : VARIANT{.vt = VT_I4, .lVal = value} {}

CComVariant::CComVariant(float value) noexcept : VARIANT{.vt = VT_R4, .fltVal = value} {}

CComVariant::CComVariant(double value) noexcept : VARIANT{.vt = VT_R8, .dblVal = value} {}

CComVariant::CComVariant(std::u16string_view text) : VARIANT{.vt = VT_BSTR, .bstrVal = CComBSTR(text).detach()} {}

CComVariant::CComVariant(const VARIANT& other) : VARIANT{}
{
    throwIfFailed(VariantCopy(this, &other));
}

CComVariant& CComVariant::operator=(const CComVariant& other)
{
    throwIfFailed(VariantCopy(this, &other));
    return *this;
}

CComVariant CComVariant::byReference(void* object)
{
    return CComVariant(VARIANT{.vt = VT_BYREF, .byref = object});
}
