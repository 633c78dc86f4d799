#pragma once

#include <memory>
#include <string>

struct FreeLibrary
{
    void operator()(void* library) const noexcept;
};

/// A library that was loaded at run time, or none. Frees itself.
using HMODULE = std::unique_ptr<void, FreeLibrary>;

/// Loads exactly this file. A bare name, which would be looked for along a search path, is refused.
HMODULE LoadLibraryW(const char16_t* path) noexcept;
void* GetProcAddress(const HMODULE& library, const char* name) noexcept;

/// Whether a library of this file name is part of the process. Loads and runs nothing.
bool IsModuleLoaded(const char16_t* name) noexcept;

/// The full path of the library that holds `address`, or for null of the host's executable; empty on failure, and
/// when no wide text names that file.
std::u16string GetModuleFileNameW(const void* address);
