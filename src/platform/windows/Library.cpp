#include "platform/windows/Library.h"

#include "platform/windows/Descriptors.h"
#include "platform/windows/NativeText.h"

#include <dlfcn.h>
#include <link.h>

#include <array>
#include <cinttypes>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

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

namespace {

/// The file that the system mapped at `address`, as the system names it; empty when it is not known.
std::string mappedFile(const void* address)
{
    std::istringstream maps(readWholeFile("/proc/self/maps"));
    const auto wanted = reinterpret_cast<std::uintptr_t>(address);
    for (std::string line; std::getline(maps, line);) {
        std::uintptr_t start = 0;
        std::uintptr_t end = 0;
        int name = 0;
        if (std::sscanf(line.c_str(), "%" SCNxPTR "-%" SCNxPTR " %*s %*s %*s %*s %n", &start, &end, &name) >= 2 &&
            name > 0 && start <= wanted && wanted < end)
            return line.substr(static_cast<std::size_t>(name));
    }
    return {};
}

} // namespace

std::u16string GetModuleFileNameW(const void* address)
{
    Dl_info module{};
    if (address && dladdr(address, &module) == 0)
        return {};
    // The loader keeps a relative name as it was given, which the working folder of today would misread. The file is
    // looked for at the library's base, where its first page lies: zeroed data may lie in pages that no file backs.
    const std::string named = !address                                       ? "/proc/self/exe"
                              : module.dli_fname && *module.dli_fname == '/' ? module.dli_fname
                                                                             : mappedFile(module.dli_fbase);
    std::array<char, PATH_MAX> path{};
    if (named.empty() || !realpath(named.c_str(), path.data()))
        return {};
    return wideFromNativePath(path.data()).value_or(u"");
}
