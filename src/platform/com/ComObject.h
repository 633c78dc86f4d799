#pragma once

#include "platform/com/ComPtr.h"

#include <atomic>
#include <cstddef>
#include <type_traits>

/// How many objects that derive from ComObject are alive in the process. Back at its earlier value after a tear-down,
/// it shows that no reference was left.
std::size_t liveComObjects() noexcept;

/// The reference count of a ComObject, which any thread may change. It starts at one.
class ComReferenceCount
{
public:
    ComReferenceCount() noexcept;
    ~ComReferenceCount();

    std::uint32_t add() noexcept { return m_count.fetch_add(1, std::memory_order_relaxed) + 1; }
    std::uint32_t release() noexcept { return m_count.fetch_sub(1, std::memory_order_acq_rel) - 1; }

private:
    std::atomic<std::uint32_t> m_count{1};
};

/// Implements IUnknown for an object that offers `Interfaces` and those that they extend. Where several extend the
/// same one, the first serves it. Make objects with makeComObject(); the last Release() deletes them.
template <class... Interfaces>
class ComObject : public Interfaces...
{
public:
    HRESULT QueryInterface(const IID& iid, void** object) final
    {
        if (!object)
            return E_POINTER;
        if (!((*object = find<Interfaces>(this, iid)) || ...))
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }

    std::uint32_t AddRef() final { return m_references.add(); }

    std::uint32_t Release() final
    {
        const std::uint32_t left = m_references.release();
        if (left == 0)
            delete this;
        return left;
    }

protected:
    ComObject() = default;
    virtual ~ComObject() = default;

private:
    template <class Interface>
    static void* find(Interface* self, const IID& iid) noexcept
    {
        if (iid == Interface::kIID)
            return self;
        if constexpr (std::is_void_v<typename Interface::Base>)
            return nullptr;
        else
            return find<typename Interface::Base>(self, iid);
    }

    ComReferenceCount m_references;
};

/// Makes an object, held by the pointer returned. Throws std::bad_alloc.
template <class T, class... Args>
CComPtr<T> makeComObject(Args&&... args)
{
    return CComPtr<T>::adopt(new T(std::forward<Args>(args)...));
}
