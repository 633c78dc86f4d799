#include "platform/com/SafeArray.h"

SAFEARRAY* SafeArrayCreateVector(VARTYPE type, std::int32_t lowerBound, std::uint32_t count) noexcept
{
    if (type != VT_VARIANT)
        return nullptr;
    std::unique_ptr<VARIANT[]> elements(new (std::nothrow) VARIANT[count]());
    if (!elements)
        return nullptr;
    auto* array = new (std::nothrow) SAFEARRAY{1, sizeof(VARIANT), 0, nullptr, {{count, lowerBound}}};
    if (array)
        array->pvData = elements.release();
    return array;
}

HRESULT SafeArrayDestroy(SAFEARRAY* array) noexcept
{
    if (!array)
        return S_OK;
    if (array->cLocks > 0)
        return DISP_E_ARRAYISLOCKED;
    const std::unique_ptr<SAFEARRAY> owned(array);
    const std::unique_ptr<VARIANT[]> elements(static_cast<VARIANT*>(array->pvData));
    for (VARIANT& element : std::span(elements.get(), array->rgsabound[0].cElements))
        VariantClear(&element);
    return S_OK;
}

HRESULT SafeArrayAccessData(SAFEARRAY* array, void** data) noexcept
{
    if (!array || !data)
        return E_INVALIDARG;
    ++array->cLocks;
    *data = array->pvData;
    return S_OK;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY* array) noexcept
{
    if (!array)
        return E_INVALIDARG;
    if (array->cLocks == 0)
        return E_UNEXPECTED;
    --array->cLocks;
    return S_OK;
}
