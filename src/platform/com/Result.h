#pragma once

#include <cstdint>
#include <exception>
#include <new>
#include <utility>

/// How an operation ended. Negative values are failures.
using HRESULT = std::int32_t;

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001);
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002);
inline constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003);
inline constexpr HRESULT E_ABORT = static_cast<HRESULT>(0x80004004);
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005);
inline constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFF);
inline constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000E);
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057);
inline constexpr HRESULT DISP_E_TYPEMISMATCH = static_cast<HRESULT>(0x80020005);
inline constexpr HRESULT DISP_E_OVERFLOW = static_cast<HRESULT>(0x8002000A);
inline constexpr HRESULT DISP_E_ARRAYISLOCKED = static_cast<HRESULT>(0x8002000D);
inline constexpr HRESULT CLASS_E_NOAGGREGATION = static_cast<HRESULT>(0x80040110);
inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = static_cast<HRESULT>(0x80040111);
inline constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154);

constexpr bool SUCCEEDED(HRESULT result) noexcept
{
    return result >= 0;
}

constexpr bool FAILED(HRESULT result) noexcept
{
    return result < 0;
}

/// A failure from a place that cannot return one, such as the constructor of a CComBSTR.
class ComError : public std::exception
{
public:
    explicit ComError(HRESULT result) noexcept : m_result(result) {}
    HRESULT result() const noexcept { return m_result; }
    const char* what() const noexcept override { return "COM call failed"; }

private:
    HRESULT m_result;
};

inline void throwIfFailed(HRESULT result)
{
    if (FAILED(result))
        throw ComError(result);
}

/// Runs `action`, which returns an HRESULT, and lets no exception out: a ComError gives its result, std::bad_alloc
/// E_OUTOFMEMORY, and anything else E_FAIL.
///
///     return resultOf([&] { ...; return S_OK; });
template <class Action>
HRESULT resultOf(Action&& action) noexcept
{
    try {
        return std::forward<Action>(action)();
    } catch (const ComError& error) {
        return error.result();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_FAIL;
    }
}

/// The body of a getter: stores `value` through an out pointer, or answers E_POINTER for a null one.
template <class T, class Value>
HRESULT returnValue(T* out, const Value& value)
{
    if (!out)
        return E_POINTER;
    *out = value;
    return S_OK;
}
