#include "evarncore/crash/Minidump.h"

#include "gvzcore/ansi/String.h"
#include "platform/windows/DebugOutput.h"
#include "platform/windows/NamedMutex.h"
#include "platform/windows/NativeText.h"
#include "platform/windows/System.h"
#include "platform/windows/TempPath.h"

#include <atomic>
#include <utility>

namespace {

constexpr std::string_view kMutexName = "_ZrUtil_Minidump_";
constexpr std::chrono::milliseconds kMutexPatience{1000};
constexpr std::u16string_view kDbgHelpName = u"DBGHELP.DLL";
constexpr const char* kNotWriting = "MINIDUMP: Not writing MINIDUMP...\n";

// In this model a thread's first access allocates nothing, which matters when that access is in a signal handler.
[[gnu::tls_model("initial-exec")]] thread_local MiniDump* t_dump = nullptr;

/// The dump mutex while a write of this process holds it, with the thread of that write. A host's handler that recovers
/// from a fault inside the writing by a long jump leaves the write with the mutex held; its thread knows that it was
/// left once it is outside of it again, as no write of a thread can begin inside another: the thread's translator is
/// suspended while it writes. Once that thread has ended, any other may let the mutex go.
class HeldMutex
{
public:
    /// Holds what `mutex` has acquired until this object ends, or its thread is seen to have left it.
    explicit HeldMutex(NamedMutex& mutex) noexcept
    {
        s_socket = mutex.detach();
        s_holder = GetCurrentThreadId();
    }
    HeldMutex(const HeldMutex&) = delete;
    HeldMutex& operator=(const HeldMutex&) = delete;
    ~HeldMutex() { releaseFromThisThread(); }

    /// Lets the mutex go if this thread's write holds it, for a caller that is outside of any write of this thread.
    static void releaseFromThisThread() noexcept
    {
        // Only this thread sets its own number, and no other can take the mutex until it is let go.
        if (s_holder != GetCurrentThreadId())
            return;
        s_holder = 0;
        NamedMutex::release(s_socket.exchange(-1));
    }

    /// Lets the mutex go if the thread whose write holds it has ended. Takes no lock and keeps errno, for a signal
    /// handler.
    static void releaseFromEndedThread() noexcept
    {
        std::uint32_t holder = s_holder.load();
        if (holder == 0 || holder == GetCurrentThreadId() || !HasThreadEnded(holder))
            return;
        // Of the threads that find it ended, one lets it go.
        if (s_holder.compare_exchange_strong(holder, 0))
            NamedMutex::release(s_socket.exchange(-1));
    }

private:
    static inline std::atomic<std::uint32_t> s_holder{0};
    static inline std::atomic<int> s_socket{-1};
};

/// Text that is built in place, without allocating or locking, so that a signal handler may build it. What does not
/// fit is left out.
template <class Char, std::size_t kCapacity>
class FixedText
{
public:
    FixedText& operator<<(std::string_view text) noexcept
    {
        for (const char c : text)
            put(static_cast<Char>(c));
        return *this;
    }

    /// At least `digits` digits.
    FixedText& number(std::uint32_t value, std::uint32_t base = 10, int digits = 1) noexcept
    {
        std::array<char, 32> reversed{};
        std::size_t count = 0;
        for (; (value != 0 || static_cast<int>(count) < digits) && count < reversed.size(); value /= base)
            reversed[count++] = "0123456789abcdef"[value % base];
        while (count > 0)
            put(static_cast<Char>(reversed[--count]));
        return *this;
    }

    std::basic_string_view<Char> view() const noexcept { return {m_text.data(), m_length}; }
    const Char* c_str() const noexcept { return m_text.data(); }

private:
    void put(Char c) noexcept
    {
        if (m_length + 1 < kCapacity)
            m_text[m_length++] = c;
    }

    std::array<Char, kCapacity> m_text{};
    std::size_t m_length = 0;
};

HKEY settingsKey()
{
    return subKey(HKEY_CURRENT_USER, R"(Software\Brenmoor\GVZ Common\Debug)");
}

void reportFailedCall(std::string_view what) noexcept
{
    const std::uint32_t error = GetLastError();
    FixedText<char, 96> line;
    line << "MINIDUMP: Error in " << what << ": ";
    line.number(error) << "\n";
    OutputDebugStringA(line.c_str());
}

/// With its closing separator; null stands for the host's executable. Empty when it is not known.
std::u16string folderOfModule(const void* address)
{
    const std::u16string path = GetModuleFileNameW(address);
    return path.substr(0, path.rfind(u'/') + 1);
}

/// The product is told by a library that comes with it, which must not be run just to find out.
std::u16string_view productWord()
{
    constexpr const char16_t* kLibrary = u"Quillsted.dll";
    const bool present = IsModuleLoaded(kLibrary) ||
                         CreateFileW((folderOfModule(nullptr) + kLibrary).c_str(), GENERIC_READ, OPEN_EXISTING);
    return present ? u"Quillsted" : u"Tarnwell";
}

/// The version, the time, the thread and the extension.
FixedText<char16_t, 64> nameSuffix(std::int32_t timeBias) noexcept
{
    const SYSTEMTIME now = GetLocalTime(timeBias);
    FixedText<char16_t, 64> text;
    text << ".7.0.0.928_";
    text.number(now.wYear, 10, 4) << "_";
    for (const std::uint16_t part : {now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond})
        text.number(part, 10, 2) << "_";
    text.number(now.wMilliseconds, 10, 4) << "__";
    text.number(GetCurrentThreadId(), 16) << ".dmp";
    return text;
}

std::u16string temporaryFolder()
{
    std::array<char16_t, MAX_PATH> folder{};
    return {folder.data(), GetTempPathW(MAX_PATH, folder.data())};
}

} // namespace

MiniDump::MiniDump()
{
    RegistryValue enable;
    m_enabled = _regGetValue("Enable Minidump", sizeof(std::uint32_t), enable) == ERROR_SUCCESS &&
                enable.type == REG_DWORD && GVZCore::GVZString::StringToInt(enable.text) == 1;
    if (!m_enabled)
        return;
    loadDbgHelp();
    if (m_writeDump)
        layOutPath();
}

void MiniDump::loadDbgHelp()
{
    constexpr std::size_t kSettingBytes = 4095;
    constexpr std::size_t kLongestFolder = 2035;

    RegistryValue setting;
    std::optional<std::u16string> folder = u"";
    if (_regGetValue("DbgHelp Path", kSettingBytes, setting) == ERROR_SUCCESS && setting.type != REG_DWORD)
        folder = wideFromNativePath(setting.text);
    if (!folder) {
        m_dbgHelpProblem = "MINIDUMP: Failed to load DbgHelp.dll\n";
        return;
    }

    m_dbgHelpTooLong = folder->size() > kLongestFolder;
    m_dbgHelpPath =
        (folder->empty() || m_dbgHelpTooLong ? folderOfModule(&kDbgHelpName) : *folder).append(kDbgHelpName);
    m_dbgHelp = LoadLibraryW(m_dbgHelpPath.c_str());
    m_writeDump = reinterpret_cast<decltype(m_writeDump)>(GetProcAddress(m_dbgHelp, "MiniDumpWriteDump"));
    if (!m_dbgHelp) {
        m_dbgHelpProblem = "MINIDUMP: Failed to load DbgHelp.dll\n";
    } else if (!m_writeDump) {
        m_dbgHelpProblem = "MINIDUMP: Could not resolve 'MiniDumpWriteDump' entry-point inside DbgHelp.dll\n";
        m_dbgHelp.reset();
    }
}

void MiniDump::layOutPath()
{
    constexpr std::size_t kFolderBytes = 8190;

    RegistryValue setting;
    if (_regGetValue("Minidump Path", kFolderBytes, setting) != ERROR_SUCCESS || setting.type != REG_SZ ||
        setting.text.empty())
        _regGetValue("Log Path", kFolderBytes, setting);
    std::optional<std::u16string> folder = wideFromNativePath(setting.text);
    if (!folder) {
        m_pathProblem = "MINIDUMP: Minidump path is not a valid path ... aborting minidump.\n";
        return;
    }
    if (folder->empty())
        folder = _isVistaOrLater() ? temporaryFolder() : folderOfModule(nullptr);
    // Without a folder the dump would go to whatever the working folder is.
    if (folder->empty()) {
        m_pathProblem = "MINIDUMP: No folder is known for the MINIDUMP ... aborting minidump.\n";
        return;
    }

    const std::u16string prefix = folder->append(productWord());
    if (prefix.size() > kLongestPath) {
        m_pathProblem = "MINIDUMP: Minidump file and path greater than 4096 characters ... aborting minidump.\n";
        return;
    }
    m_prefixLength = prefix.copy(m_path.data(), prefix.size());
    m_timeBias = GetLocalTimeBias();
}

void MiniDump::write(const EXCEPTION_POINTERS& pointers) noexcept
{
    // A thread may fault again while it lives: each fault tells only of its own attempt.
    m_tried = false;
    if (!m_enabled) {
        OutputDebugStringA("MINIDUMP: Writing MINIDUMP...\n");
        OutputDebugStringA("MINIDUMP: Not writing MINIDUMP... (invalid or missing registry value)\n");
        return;
    }
    HeldMutex::releaseFromThisThread();
    HeldMutex::releaseFromEndedThread();
    NamedMutex mutex(kMutexName);
    if (!mutex) {
        reportFailedCall("::CreateMutex()");
        OutputDebugStringA(kNotWriting);
        return;
    }
    if (!mutex.acquire(kMutexPatience)) {
        OutputDebugStringA("MINIDUMP: Failed to acquire global mutex - abandoning...\n");
        OutputDebugStringA(kNotWriting);
        return;
    }
    const HeldMutex held(mutex);
    if (m_dbgHelpTooLong) {
        OutputDebugStringA("MINIDUMP: DbgHelp.dll path exceeds 2048 characters\n");
    } else if (!m_dbgHelpPath.empty()) {
        OutputDebugStringA("MINIDUMP: Loading... ");
        OutputDebugStringW(m_dbgHelpPath.c_str());
    }
    OutputDebugStringA(m_dbgHelpProblem);
    if (!m_writeDump) {
        OutputDebugStringA(kNotWriting);
        return;
    }

    OutputDebugStringA("MINIDUMP: Writing MINIDUMP...\n");
    const auto suffix = nameSuffix(m_timeBias);
    if (m_pathProblem || m_prefixLength + suffix.view().size() > kLongestPath) {
        OutputDebugStringA(m_pathProblem ? m_pathProblem
                                         : "MINIDUMP: Minidump file and path greater than 4096 characters ... "
                                           "aborting minidump.\n");
        return;
    }
    m_path[m_prefixLength + suffix.view().copy(m_path.data() + m_prefixLength, suffix.view().size())] = u'\0';
    m_tried = true;

    FileHandle file = CreateFileW(m_path.data(), GENERIC_WRITE, CREATE_NEW);
    if (!file)
        reportFailedCall("creating MiniDump file");
    else if (!m_writeDump(file, {GetCurrentThreadId(), &pointers}))
        reportFailedCall("::MiniDumpWriteDump()");
    CloseHandle(file);
    OutputDebugStringA("MINIDUMP: Finished writing MINIDUMP.\n");
}

void MiniDump::translateStructuredException(std::uint32_t code, EXCEPTION_POINTERS* pointers)
{
    if (IsBadReadPtr(pointers, sizeof *pointers)) {
        OutputDebugStringA("Bad exception pointer passed for exception reason");
        return;
    }
    Minidump_Exception crash;
    crash.code = code;
    if (MiniDump* dump = t_dump) {
        dump->write(*pointers);
        crash.lastError = GetLastError();
        std::u16string_view(dump->path()).copy(crash.path.data(), crash.path.size() - 1);
    } else {
        OutputDebugStringA(kNotWriting);
    }
    // Throwing allocates, and unwinding would leave held whatever lock the foreign code holds.
    if (pointers->ExceptionRecord->InForeignCode) {
        OutputDebugStringA("MINIDUMP: The fault is outside this library, which cannot go on\n");
        return;
    }
    throw Minidump_Exception(crash);
}

/// `value` is empty after a failure. Text counts as the wide characters that it takes, with its terminator.
LSTATUS MiniDump::_regGetValue(std::string_view name, std::size_t maxBytes, RegistryValue& value)
{
    LSTATUS status = SHRegGetValue(settingsKey(), name, value);
    if (status == ERROR_SUCCESS && value.type != REG_DWORD &&
        (wideFromNative(value.text).size() + 1) * sizeof(char16_t) > maxBytes)
        status = ERROR_MORE_DATA;
    if (status != ERROR_SUCCESS)
        value = {};
    return status;
}

bool MiniDump::_isVistaOrLater() noexcept
{
    constexpr std::uint32_t kVista = 6;
    const OSVERSIONINFOW version = GetVersionExW();
    return version.dwPlatformId == VER_PLATFORM_WIN32_NT && version.dwMajorVersion >= kVista;
}

MiniDump::ScopedTranslator::ScopedTranslator() noexcept
    : m_dump(readied()),
      m_previous(std::exchange(t_dump, m_dump ? &*m_dump : nullptr)),
      m_translator(&MiniDump::translateStructuredException)
{}

std::optional<MiniDump> MiniDump::ScopedTranslator::readied() noexcept
{
    try {
        return std::optional<MiniDump>(std::in_place);
    } catch (...) {
        return std::nullopt;
    }
}

MiniDump::ScopedTranslator::~ScopedTranslator()
{
    t_dump = m_previous;
    HeldMutex::releaseFromThisThread();
}
