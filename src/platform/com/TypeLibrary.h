#pragma once

#include "platform/com/Result.h"

#include <string_view>

inline constexpr HRESULT TYPE_E_CANTLOADLIBRARY = static_cast<HRESULT>(0x80029C4A);

// A type library is kept as its IDL text. Text that declares no library is TYPE_E_CANTLOADLIBRARY.

/// Records the library under HKEY_CLASSES_ROOT\TypeLib, with the path of the module that holds it, and each of its
/// interfaces under HKEY_CLASSES_ROOT\Interface.
HRESULT RegisterTypeLib(std::string_view idl, std::string_view modulePath) noexcept;
/// Removes those records, where they are present. Other versions of the library, and interfaces that another library
/// or version registered since, stay as they are.
HRESULT UnRegisterTypeLib(std::string_view idl) noexcept;
