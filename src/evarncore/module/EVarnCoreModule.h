#pragma once

#include "platform/com/DllModule.h"

/// The library as a COM server. It serves no class: hosts use the exported factories.
class CEVarnCoreModule final : public DllModule
{
public:
    /// Also the id of the type library.
    static constexpr std::string_view kAppID = "{6A3A9A35-66F5-46BB-9610-78D36E7FDC03}";

    /// The one instance, which lives from loading to unloading.
    static CEVarnCoreModule& instance() noexcept;

    CEVarnCoreModule() noexcept;

    void AddCommonRGSReplacements(Registrar& registrar) const override;
};

extern "C" {
/// Runs by itself when the library is loaded and unloaded.
int DllMain(void* instance, std::uint32_t reason, void* reserved) noexcept;
HRESULT DllGetClassObject(const CLSID& clsid, const IID& iid, void** object) noexcept;
HRESULT DllCanUnloadNow() noexcept;
/// Records the AppID and the type library.
HRESULT DllRegisterServer() noexcept;
HRESULT DllUnregisterServer() noexcept;
}
