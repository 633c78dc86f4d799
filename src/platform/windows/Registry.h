#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The registry is the text file evarncore/registry in the user's configuration folder ($XDG_CONFIG_HOME, or ~/.config):
//
//     [HKEY_CURRENT_USER\Software\Maker]
//     =sz:the default value
//     Count=dword:1
//
// Every call reads the file anew, and a change replaces it whole under a lock, so any thread or process may call.
// Texts are UTF-8 of one line. Names are compared without regard to ASCII case.

using LSTATUS = std::int32_t;
inline constexpr LSTATUS ERROR_SUCCESS = 0;
inline constexpr LSTATUS ERROR_FILE_NOT_FOUND = 2;
inline constexpr LSTATUS ERROR_ACCESS_DENIED = 5;
inline constexpr LSTATUS ERROR_INVALID_PARAMETER = 87;
inline constexpr LSTATUS ERROR_MORE_DATA = 234;
inline constexpr LSTATUS ERROR_KEY_HAS_CHILDREN = 1020;

enum RegistryType : std::uint32_t
{
    REG_NONE = 0,
    REG_SZ = 1,
    REG_EXPAND_SZ = 2,
    REG_DWORD = 4,
};

struct RegistryValue
{
    RegistryType type = REG_NONE;
    /// A REG_DWORD in decimal.
    std::string text;

    bool operator==(const RegistryValue&) const = default;
};

/// The full path of a key, which holds nothing open.
using HKEY = std::string;
inline constexpr std::string_view HKEY_CLASSES_ROOT = "HKEY_CLASSES_ROOT";
inline constexpr std::string_view HKEY_CURRENT_USER = "HKEY_CURRENT_USER";

inline HKEY subKey(std::string_view parent, std::string_view path)
{
    return HKEY(parent).append("\\").append(path);
}

/// Whether the registry takes two names, of keys or of values, for the same: it ignores the case of ASCII letters.
bool IsSameRegistryName(std::string_view a, std::string_view b) noexcept;

/// Succeeds when the key exists.
LSTATUS RegOpenKey(const HKEY& key);
/// Makes the key and those above it, where they are missing.
LSTATUS RegCreateKey(const HKEY& key);
/// Refuses a key that has subkeys with ERROR_KEY_HAS_CHILDREN.
LSTATUS RegDeleteKey(const HKEY& key);
LSTATUS RegDeleteTree(const HKEY& key);

/// The empty name stands for a key's default value.
LSTATUS SHRegGetValue(const HKEY& key, std::string_view name, RegistryValue& value);
/// Makes the key where it is missing. Refuses a type other than REG_SZ, REG_EXPAND_SZ and REG_DWORD with
/// ERROR_INVALID_PARAMETER.
LSTATUS RegSetValue(const HKEY& key, std::string_view name, const RegistryValue& value);
LSTATUS RegDeleteValue(const HKEY& key, std::string_view name);
