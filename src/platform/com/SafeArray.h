#pragma once

#include "platform/com/Variant.h"

#include <cstdint>
#include <memory>
#include <span>

struct SAFEARRAYBOUND
{
    std::uint32_t cElements;
    std::int32_t lLbound;
};

/// An automation array, for one thread at a time. Only vectors of variants can be made here.
struct SAFEARRAY
{
    std::uint16_t cDims;
    std::uint32_t cbElements;
    std::uint32_t cLocks;
    void* pvData;
    SAFEARRAYBOUND rgsabound[1];
};

/// A vector of empty variants; null for another type than VT_VARIANT, and when memory is short.
SAFEARRAY* SafeArrayCreateVector(VARTYPE type, std::int32_t lowerBound, std::uint32_t count) noexcept;
/// Clears the elements and frees the array; DISP_E_ARRAYISLOCKED while somebody has access to it.
HRESULT SafeArrayDestroy(SAFEARRAY* array) noexcept;
/// Locks the array and gives its elements, until SafeArrayUnaccessData().
HRESULT SafeArrayAccessData(SAFEARRAY* array, void** data) noexcept;
HRESULT SafeArrayUnaccessData(SAFEARRAY* array) noexcept;

struct SafeArrayDeleter
{
    void operator()(SAFEARRAY* array) const noexcept { SafeArrayDestroy(array); }
};
using SafeArrayPtr = std::unique_ptr<SAFEARRAY, SafeArrayDeleter>;

/// Keeps a vector of variants locked while it lives. Throws ComError when the array cannot be locked.
class SafeArrayAccess
{
public:
    explicit SafeArrayAccess(SAFEARRAY* array) : m_array(array) { throwIfFailed(SafeArrayAccessData(array, &m_data)); }
    SafeArrayAccess(const SafeArrayAccess&) = delete;
    SafeArrayAccess& operator=(const SafeArrayAccess&) = delete;
    ~SafeArrayAccess() { SafeArrayUnaccessData(m_array); }

    std::span<VARIANT> elements() const noexcept
    {
        return {static_cast<VARIANT*>(m_data), m_array->rgsabound[0].cElements};
    }

private:
    SAFEARRAY* m_array;
    void* m_data = nullptr;
};
