#include "platform/com/DllModule.h"

#include "platform/com/Activation.h"
#include "platform/com/TypeLibrary.h"
#include "platform/windows/Library.h"
#include "platform/windows/NativeText.h"
#include "platform/windows/System.h"

namespace {

constexpr int kFirstTypeLibrary = 1;

/// What is registered must not depend on who registers it.
template <class Action>
HRESULT inSystemLocale(Action action) noexcept
{
    const LCID callers = GetThreadLocale();
    SetThreadLocale(LOCALE_SYSTEM_DEFAULT);
    const HRESULT result = resultOf(action);
    SetThreadLocale(callers);
    return result;
}

} // namespace

HRESULT DllModule::GetGITPtr(IGlobalInterfaceTable** table)
{
    if (!table)
        return E_POINTER;
    const std::scoped_lock lock(m_tableLock);
    const HRESULT result = m_table ? S_OK : createInstance(CLSID_StdGlobalInterfaceTable, m_table);
    return FAILED(result) ? result : m_table.copyTo(table);
}

bool DllModule::DllMain(std::uint32_t reason) noexcept
{
    if (reason == DLL_PROCESS_ATTACH || reason == DLL_PROCESS_DETACH)
        m_initialized = reason == DLL_PROCESS_ATTACH;
    return true; // the module's lock needs no initialisation that could fail
}

HRESULT DllModule::DllGetClassObject(void** object) const noexcept
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    return m_initialized ? CLASS_E_CLASSNOTAVAILABLE : E_UNEXPECTED;
}

HRESULT DllModule::DllRegisterServer() const noexcept
{
    return inSystemLocale([this] {
        throwIfFailed(registrar().StringRegister(resource("REGISTRY", m_registryScript)));
        const std::u16string path = GetModuleFileNameW(m_resources.data());
        if (path.empty())
            throw ComError(TYPE_E_CANTLOADLIBRARY); // a type library recorded without its file could not be loaded
        const NativePath module(path.c_str());
        return RegisterTypeLib(resource("TYPELIB", kFirstTypeLibrary), module.c_str());
    });
}

HRESULT DllModule::DllUnregisterServer() const noexcept
{
    return inSystemLocale([this] {
        throwIfFailed(UnRegisterTypeLib(resource("TYPELIB", kFirstTypeLibrary)));
        return registrar().StringUnregister(resource("REGISTRY", m_registryScript));
    });
}

std::string_view DllModule::resource(std::string_view type, int id) const
{
    for (const ModuleResource& candidate : m_resources) {
        if (candidate.type == type && candidate.id == id)
            return candidate.text;
    }
    throw ComError(HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
}

Registrar DllModule::registrar() const
{
    Registrar prepared;
    AddCommonRGSReplacements(prepared);
    return prepared;
}
