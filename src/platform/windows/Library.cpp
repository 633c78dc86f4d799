#include "platform/windows/Library.h"

#include "platform/windows/NativeText.h"

#include <dlfcn.h>
#include <link.h>

#include <array>
#include <climits>
#include <cstdlib>
#include <cstring>

void FreeLibrary::operator()(void* library) const noexcept
{
    dlclose(library);
}

HMODULE LoadLibraryW(const char16_t* path) noexcept
{
    const NativePath native(path);
    return HMODULE(std::strchr(native.c_str(), '/') ? dlopen(native.c_str(), RTLD_NOW | RTLD_LOCAL) : nullptr);
}

void* GetProcAddress(const HMODULE& library, const char* name) noexcept
{
    return library ? dlsym(library.get(), name) : nullptr;
}

bool IsModuleLoaded(const char16_t* name) noexcept
{
    NativePath wanted(name);
    const auto matches = [](dl_phdr_info* module, std::size_t, void* data) -> int {
        const std::string_view path = module->dlpi_name;
        return path.substr(path.rfind('/') + 1) == static_cast<const NativePath*>(data)->c_str();
    };
    return dl_iterate_phdr(matches, &wanted) != 0;
}

std::u16string GetModuleFileNameW(const void* address)
{
    Dl_info module{};
    if (address && dladdr(address, &module) == 0)
        return {};
    std::array<char, PATH_MAX> path{};
    if (!realpath(address ? module.dli_fname : "/proc/self/exe", path.data()))
        return {};
    return wideFromNativePath(path.data()).value_or(u"");
}
