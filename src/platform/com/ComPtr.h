#pragma once

#include "platform/com/Unknown.h"

#include <concepts>
#include <cstddef>
#include <utility>

/// Holds one reference to a COM object, or nothing. The pointer is always null before the object is released, so the
/// object's destruction may look at it.
template <class T>
class CComPtr
{
public:
    CComPtr() noexcept = default;
    CComPtr(std::nullptr_t) noexcept {}
    /// Adds a reference of its own.
    CComPtr(T* object) : m_object(object)
    {
        if (m_object)
            m_object->AddRef();
    }
    CComPtr(const CComPtr& other) : CComPtr(other.m_object) {}
    CComPtr(CComPtr&& other) noexcept : m_object(other.detach()) {}
    template <class U>
        requires std::convertible_to<U*, T*>
    CComPtr(CComPtr<U> other) noexcept : m_object(other.detach())
    {}
    CComPtr& operator=(CComPtr other) noexcept
    {
        std::swap(m_object, other.m_object);
        return *this;
    }
    ~CComPtr() { reset(); }

    /// Takes over a reference that the caller holds.
    static CComPtr adopt(T* object) noexcept
    {
        CComPtr held;
        held.m_object = object;
        return held;
    }

    T* get() const noexcept { return m_object; }
    T* operator->() const noexcept { return m_object; }
    T& operator*() const noexcept { return *m_object; }
    explicit operator bool() const noexcept { return m_object != nullptr; }
    bool operator==(const CComPtr&) const noexcept = default;

    void reset() noexcept
    {
        if (T* object = detach())
            object->Release();
    }
    /// Hands the reference to the caller.
    [[nodiscard]] T* detach() noexcept { return std::exchange(m_object, nullptr); }
    /// Lets go of what is held, and serves as an out pointer.
    T** put() noexcept
    {
        reset();
        return &m_object;
    }

    /// The body of a getter: `*out` receives a reference of its own, or null. What it held is not looked at.
    template <class U>
    HRESULT copyTo(U** out) const
    {
        if (!out)
            return E_POINTER;
        *out = CComPtr(*this).detach();
        return S_OK;
    }
    /// Assigns as to a smart pointer: `*out` receives a reference of its own, then what it held is released.
    template <class U>
    void assignTo(U** out) const
    {
        CComPtr<U>::adopt(std::exchange(*out, CComPtr(*this).detach())).reset();
    }

    /// Another interface of the object; null without an object, or when it does not offer that one.
    template <class U>
    CComPtr<U> as() const
    {
        void* other = nullptr;
        if (!m_object || FAILED(m_object->QueryInterface(U::kIID, &other)))
            return nullptr;
        return CComPtr<U>::adopt(static_cast<U*>(other));
    }

private:
    T* m_object = nullptr;
};

/// CComPtr::as() for a borrowed pointer, which may be null.
template <class U, class T>
CComPtr<U> queryInterface(T* object)
{
    return CComPtr<T>(object).template as<U>();
}
