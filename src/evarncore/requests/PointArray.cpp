/*
 * Reads and writes a point in the caller's own array of variants, where element 0 names the space
 * and the values follow. settleSpace() must run first, because space() reads element 0 as an
 * unsigned number, and read() and write() depend on space() for how many values to touch.
 */
#include "evarncore/requests/PointArray.h"

#include "evarncore/requests/CoordinateSpaces.h"

#include <algorithm>

namespace {

SAFEARRAY* arrayBehind(const VARIANT* variant)
{
    constexpr VARTYPE kReferenceToVariants = VT_BYREF | VT_ARRAY | VT_VARIANT;
    constexpr std::uint32_t kFewestElements = 3;
    SAFEARRAY* array = variant && variant->vt == kReferenceToVariants && variant->pparray ? *variant->pparray : nullptr;
    // The variant's type is only what the caller says of the array; the size of its elements is what the array holds.
    if (!array || array->cDims != 1 || array->cbElements != sizeof(VARIANT) ||
        array->rgsabound[0].cElements < kFewestElements)
        throw ComError(E_INVALIDARG);
    return array;
}

} // namespace

// arrayBehind() throws before m_access is made, so an array that does not pass is never locked.
PointArray::PointArray(const VARIANT* variant) : m_access(arrayBehind(variant)) {}

void PointArray::settleSpace()
{
    VARIANT& first = m_access.elements().front();
    throwIfFailed(VariantChangeType(&first, &first, 0, VT_UI4));
}

std::int32_t PointArray::space() const
{
    const std::uint32_t number = m_access.elements().front().ulVal;
    // Element 0 is taken by the space, hence "<=": a model point needs 4 elements, the others 3.
    if (number > static_cast<std::uint32_t>(CoordinateSpace::kK2d) ||
        m_access.elements().size() <= dimensionsOf(static_cast<CoordinateSpace>(number)))
        throw ComError(E_INVALIDARG);
    return static_cast<std::int32_t>(number);
}

PointArray::Values PointArray::read() const
{
    // Starts at zero, so the third value of a point with two dimensions is 0.
    Values values{};
    std::ranges::transform(valueElements(), values.begin(), [](const VARIANT& element) {
        // Converts into a copy, which leaves the caller's element with its own type.
        CComVariant number;
        throwIfFailed(VariantChangeType(&number, &element, 0, VT_R8));
        return number.dblVal;
    });
    return values;
}

void PointArray::write(const Values& values)
{
    // Goes by the array's elements, so a third value is not written outside model space.
    auto value = values.begin();
    for (VARIANT& element : valueElements()) {
        const CComVariant number(*value++);
        throwIfFailed(VariantCopy(&element, &number));
    }
}

std::span<VARIANT> PointArray::valueElements() const
{
    return m_access.elements().subspan(1, dimensionsOf(static_cast<CoordinateSpace>(space())));
}
