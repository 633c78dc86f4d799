#pragma once

#include "platform/com/Result.h"
#include "platform/windows/Registry.h"

#include <map>
#include <string>
#include <string_view>

inline constexpr HRESULT DISP_E_EXCEPTION = static_cast<HRESULT>(0x80020009);

constexpr HRESULT HRESULT_FROM_WIN32(LSTATUS status) noexcept
{
    return status == ERROR_SUCCESS ? S_OK : static_cast<HRESULT>(0x80070000 | status);
}

/// Runs registry scripts:
///
///     HKCR { NoRemove Folder { 'Key' = s 'default value' { val Name = s '%REPLACED%' } } }
///
/// A script that is malformed, or names an unknown replacement, is DISP_E_EXCEPTION and changes nothing.
class Registrar
{
public:
    void AddReplacement(std::string name, std::string text) { m_replacements[std::move(name)] = std::move(text); }

    HRESULT StringRegister(std::string_view script) const { return run(script, true); }
    /// Removes the script's values and keys, but no key that is marked NoRemove or holds somebody else's subkeys.
    HRESULT StringUnregister(std::string_view script) const { return run(script, false); }

private:
    HRESULT run(std::string_view script, bool registering) const;
    std::string replaced(std::string_view script) const;

    std::map<std::string, std::string, std::less<>> m_replacements;
};
