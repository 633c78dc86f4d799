#pragma once

#include "platform/com/ComPtr.h"

#include <functional>

inline constexpr std::uint32_t CLSCTX_INPROC_SERVER = 1;

/// S_OK for a thread's first call and S_FALSE for further ones; each is paired with a CoUninitialize(). Objects are
/// free-threaded here, so nothing else depends on it.
HRESULT CoInitialize(void* reserved) noexcept;
void CoUninitialize() noexcept;

/// Keeps COM initialised on the calling thread while it lives.
class ComInitialization
{
public:
    ComInitialization() noexcept { CoInitialize(nullptr); }
    ComInitialization(const ComInitialization&) = delete;
    ComInitialization& operator=(const ComInitialization&) = delete;
    ~ComInitialization() { CoUninitialize(); }
};

/// Serves a class to the whole process while it lives. Of several registrations of one class the latest serves, so a
/// test can put an object of its own, or a failure, in place of the host's.
class ClassRegistration
{
public:
    /// Called on any thread. It fails by throwing (see resultOf()), or with E_OUTOFMEMORY by returning null.
    using Factory = std::function<CComPtr<IUnknown>()>;

    ClassRegistration(const CLSID& clsid, Factory factory);
    ClassRegistration(const ClassRegistration&) = delete;
    ClassRegistration& operator=(const ClassRegistration&) = delete;
    ~ClassRegistration();
};

/// Makes an object of a registered class, from any thread; REGDB_E_CLASSNOTREG for any other class.
HRESULT CoCreateInstance(const CLSID& clsid, IUnknown* outer, std::uint32_t context, const IID& iid, void** object);

/// CoCreateInstance() in process, into a smart pointer, which is null after a failure.
template <class T>
HRESULT createInstance(const CLSID& clsid, CComPtr<T>& object)
{
    void* made = nullptr;
    const HRESULT result = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, T::kIID, &made);
    object = CComPtr<T>::adopt(static_cast<T*>(made));
    return result;
}
