#pragma once

#include "platform/dbghelp/DbgHelp.h"
#include "platform/windows/Library.h"
#include "platform/windows/NamedMutex.h"
#include "platform/windows/Registry.h"

#include <array>
#include <string>

/// What a crash on the loader thread is thrown as.
struct Minidump_Exception
{
    /// GetLastError() after the attempt to write a dump.
    std::uint32_t lastError = 0;
    /// The structured exception, such as EXCEPTION_ACCESS_VIOLATION.
    std::uint32_t code = 0;
    /// The terminated path of the dump, cut to fit; empty when dumps are off.
    std::array<char16_t, MAX_PATH> path{};
};

/// One attempt to write a crash dump, on the thread that crashed. It holds a mutex that is shared by all processes for
/// as long as it lives. Whatever goes wrong is told to the debugger output and ends the attempt.
///
/// The settings are under HKEY_CURRENT_USER\Software\Brenmoor\GVZ Common\Debug. Their folders are used as prefixes,
/// with no separator added.
class MiniDump
{
public:
    explicit MiniDump(const EXCEPTION_POINTERS* exceptionPointers);
    virtual ~MiniDump() = default;

    /// Writes a dump, which only its owner can read, if "Enable Minidump" is the number 1.
    void write();

    /// The translator for a ScopedSeTranslator: tries to write a dump, and throws Minidump_Exception either way. It
    /// returns only when `pointers` cannot be read.
    static void translateStructuredException(std::uint32_t code, EXCEPTION_POINTERS* pointers);

private:
    void loadDbgHelp();
    void writeFile();
    static LSTATUS _regGetValue(std::string_view name, std::size_t maxBytes, RegistryValue& value);
    static bool _isVistaOrLater() noexcept;

    const EXCEPTION_POINTERS* m_exceptionPointers;
    NamedMutex m_mutex;
    HMODULE m_dbgHelp;
    decltype(&MiniDumpWriteDump) m_writeDump = nullptr; // null when no dump can be written
    std::u16string m_path;
};
