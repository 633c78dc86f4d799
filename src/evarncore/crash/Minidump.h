#pragma once

#include "platform/dbghelp/DbgHelp.h"
#include "platform/windows/Library.h"
#include "platform/windows/Registry.h"
#include "platform/windows/StructuredException.h"

#include <array>
#include <optional>
#include <string>

/// What a crash on the loader thread is thrown as.
struct Minidump_Exception
{
    /// GetLastError() after the attempt to write a dump.
    std::uint32_t lastError = 0;
    /// The structured exception, such as EXCEPTION_ACCESS_VIOLATION.
    std::uint32_t code = 0;
    /// The terminated path of the dump, cut to fit; empty when no dump file was tried.
    std::array<char16_t, MAX_PATH> path{};
};

/// A crash dump of one thread, made ready on that thread before it may fault and written when it does. A fault may
/// come while this thread holds the allocator's lock or another of the C library, so the settings are read, DbgHelp is
/// loaded and the path is laid out beforehand, and writing makes only async-signal-safe calls. Dumps of all processes
/// are serialised by a mutex, which is held while one is written; a host's handler that leaves the writing by a long
/// jump leaves it held until that thread writes again or one of its ScopedTranslators ends. Whatever goes wrong is told
/// to the debugger output when the fault comes, and ends the attempt.
///
/// The settings are under HKEY_CURRENT_USER\Software\Brenmoor\GVZ Common\Debug. Their folders are used as prefixes,
/// with no separator added. A folder that names no file as it stands (a NUL inside it, bytes that are not UTF-8), or a
/// temporary folder too long to be known, writes no dump rather than one somewhere else.
class MiniDump
{
public:
    /// Reads the settings, and loads DbgHelp when dumps are enabled.
    MiniDump();
    MiniDump(const MiniDump&) = delete;
    MiniDump& operator=(const MiniDump&) = delete;
    virtual ~MiniDump() = default;

    /// Writes a dump of the fault, which only its owner can read, if "Enable Minidump" was the number 1.
    void write(const EXCEPTION_POINTERS& pointers) noexcept;
    /// The terminated path of the file that write() tried; empty when it tried none.
    const char16_t* path() const noexcept { return m_tried ? m_path.data() : u""; }

    /// The translator for a ScopedSeTranslator: writes a dump with the thread's ScopedTranslator, if it has one, and
    /// throws Minidump_Exception either way. It returns when `pointers` cannot be read, and after the dump when the
    /// fault is in foreign code, which ends the process unless the host's handler does otherwise.
    static void translateStructuredException(std::uint32_t code, EXCEPTION_POINTERS* pointers);

    /// While it lives, a fault of the thread that made it is thrown as Minidump_Exception, and dumped as the settings
    /// say.
    class ScopedTranslator;

private:
    static constexpr std::size_t kLongestPath = 4095;

    void loadDbgHelp();
    void layOutPath();
    static LSTATUS _regGetValue(std::string_view name, std::size_t maxBytes, RegistryValue& value);
    static bool _isVistaOrLater() noexcept;

    bool m_enabled = false;
    HMODULE m_dbgHelp;
    decltype(&MiniDumpWriteDump) m_writeDump = nullptr; // null when no dump can be written
    std::u16string m_dbgHelpPath;                       // empty when none could be tried
    bool m_dbgHelpTooLong = false;
    const char* m_dbgHelpProblem = nullptr;
    const char* m_pathProblem = nullptr;
    std::int32_t m_timeBias = 0;
    std::array<char16_t, kLongestPath + 1> m_path{}; // the folder and the product word, then the whole path
    std::size_t m_prefixLength = 0;
    bool m_tried = false;
};

class MiniDump::ScopedTranslator
{
public:
    /// Never throws, as a load that starts short of memory must still fail only itself.
    ScopedTranslator() noexcept;
    ScopedTranslator(const ScopedTranslator&) = delete;
    ScopedTranslator& operator=(const ScopedTranslator&) = delete;
    ~ScopedTranslator();

private:
    /// None when there was no memory to read the settings: a fault is then thrown without a dump.
    static std::optional<MiniDump> readied() noexcept;

    std::optional<MiniDump> m_dump;
    MiniDump* m_previous;
    ScopedSeTranslator m_translator;
};
