#pragma once

#include "platform/com/ComPtr.h"
#include "platform/com/Registrar.h"

#include <atomic>
#include <mutex>
#include <span>

inline constexpr std::uint32_t DLL_PROCESS_DETACH = 0;
inline constexpr std::uint32_t DLL_PROCESS_ATTACH = 1;

/// Data that is built into a library.
struct ModuleResource
{
    std::string_view type;
    int id;
    std::string_view text;
};

inline constexpr CLSID CLSID_StdGlobalInterfaceTable = guidOf("{00000323-0000-0000-C000-000000000046}");

/// Only handed on, so none of its operations is declared.
struct IGlobalInterfaceTable : IUnknown
{
    COM_INTERFACE(IGlobalInterfaceTable, IUnknown, "{00000146-0000-0000-C000-000000000046}");
};

/// What stands behind the entry points of an in-process server that serves no class. Any thread may call it.
class DllModule
{
public:
    /// `resources` lie in the server's library. Registration runs the "REGISTRY" resource `registryScript` and records
    /// the first "TYPELIB" resource.
    DllModule(std::span<const ModuleResource> resources, int registryScript) noexcept
        : m_resources(resources), m_registryScript(registryScript)
    {}
    virtual ~DllModule() = default;

    /// Each answers the new count.
    virtual std::int32_t Lock() noexcept { return ++m_locks; }
    virtual std::int32_t Unlock() noexcept { return --m_locks; }
    virtual std::int32_t GetLockCount() const noexcept { return m_locks; }
    /// Makes the table on the first call, and keeps it.
    virtual HRESULT GetGITPtr(IGlobalInterfaceTable** table);
    virtual void AddCommonRGSReplacements(Registrar& registrar) const = 0;

    bool DllMain(std::uint32_t reason) noexcept;
    HRESULT DllGetClassObject(void** object) const noexcept;
    HRESULT DllCanUnloadNow() const noexcept { return GetLockCount() == 0 ? S_OK : S_FALSE; }
    HRESULT DllRegisterServer() const noexcept;
    HRESULT DllUnregisterServer() const noexcept;

private:
    std::string_view resource(std::string_view type, int id) const;
    Registrar registrar() const;

    std::span<const ModuleResource> m_resources;
    int m_registryScript;
    std::atomic<bool> m_initialized = false;
    std::atomic<std::int32_t> m_locks = 0;
    std::mutex m_tableLock;
    CComPtr<IGlobalInterfaceTable> m_table;
};
