/*
 * Keeps the library's one module object and forwards the COM entry points to it. Loading builds
 * g_module and then g_attachment, which reports the attach; unloading reports the detach before
 * the module goes. The constructor hands DllModule the embedded resources and the number of the
 * registry script among them.
 */
#include "evarncore/module/EVarnCoreModule.h"

#include <array>

namespace {

constexpr int kProjectName = 100;
constexpr int kRegistryScript = 101;

constexpr std::string_view kRegistryScriptText =
#include "EVarnCore.rgs.inc"
    ;
constexpr std::string_view kTypeLibraryText =
#include "EVarnCore.idl.inc"
    ;

constexpr std::array<ModuleResource, 4> kResources{{
    {"REGISTRY", kRegistryScript, kRegistryScriptText},
    {"TYPELIB", 1, kTypeLibraryText},
    {"STRING", kProjectName, "EVarnCore"},
    {"MANIFEST", 2, R"(<requestedExecutionLevel level="asInvoker"/>)"},
}};

/// Calls DllMain when the library is loaded and when it is unloaded.
struct Attachment
{
    Attachment() noexcept { DllMain(this, DLL_PROCESS_ATTACH, nullptr); }
    ~Attachment() { DllMain(this, DLL_PROCESS_DETACH, nullptr); }
};

// The module is the library's first static object and the last to go.
[[gnu::init_priority(101)]] CEVarnCoreModule g_module;
// Without a priority of its own it is built after g_module and destroyed before it, so both
// DllMain calls meet a live module.
const Attachment g_attachment;

} // namespace

CEVarnCoreModule& CEVarnCoreModule::instance() noexcept
{
    return g_module;
}

// The table is constexpr, so it is ready even for g_module's early construction.
CEVarnCoreModule::CEVarnCoreModule() noexcept : DllModule(kResources, kRegistryScript) {}

void CEVarnCoreModule::AddCommonRGSReplacements(Registrar& registrar) const
{
    registrar.AddReplacement("APPID", std::string(kAppID));
}

int DllMain(void*, std::uint32_t reason, void*) noexcept
{
    return g_module.DllMain(reason);
}

HRESULT DllGetClassObject(const CLSID&, const IID&, void** object) noexcept
{
    return g_module.DllGetClassObject(object);
}

HRESULT DllCanUnloadNow() noexcept
{
    return g_module.DllCanUnloadNow();
}

HRESULT DllRegisterServer() noexcept
{
    return g_module.DllRegisterServer();
}

HRESULT DllUnregisterServer() noexcept
{
    return g_module.DllUnregisterServer();
}
