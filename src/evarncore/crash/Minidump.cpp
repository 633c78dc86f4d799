#include "evarncore/crash/Minidump.h"

#include "gvzcore/Exception.h"
#include "gvzcore/ansi/String.h"
#include "platform/windows/DebugOutput.h"
#include "platform/windows/NativeText.h"
#include "platform/windows/System.h"
#include "platform/windows/TempPath.h"

#include <cstdio>

namespace {

constexpr std::string_view kMutexName = "_ZrUtil_Minidump_";
constexpr std::chrono::milliseconds kMutexPatience{1000};
constexpr std::u16string_view kDbgHelpName = u"DBGHELP.DLL";

HKEY settingsKey()
{
    return subKey(HKEY_CURRENT_USER, R"(Software\Brenmoor\GVZ Common\Debug)");
}

void reportFailedCall(const char* what)
{
    std::array<char, 96> line;
    std::snprintf(line.data(), line.size(), "MINIDUMP: Error in %s: %u\n", what, GetLastError());
    OutputDebugStringA(line.data());
}

/// With its closing separator; null stands for the host's executable.
std::u16string folderOfModule(const void* address)
{
    const std::u16string path = GetModuleFileNameW(address);
    return path.substr(0, path.rfind(u'/') + 1);
}

/// The product is told by a library that comes with it, which must not be run just to find out.
std::u16string productWord()
{
    constexpr const char16_t* kLibrary = u"Quillsted.dll";
    const bool present = IsModuleLoaded(kLibrary) ||
                         CreateFileW((folderOfModule(nullptr) + kLibrary).c_str(), GENERIC_READ, OPEN_EXISTING);
    return present ? u"Quillsted" : u"Tarnwell";
}

/// The version, the time and the thread.
std::u16string nameSuffix()
{
    const SYSTEMTIME now = GetLocalTime();
    std::array<char, 96> text;
    std::snprintf(text.data(), text.size(), ".7.0.0.928_%4.4hu_%2.2hu_%2.2hu_%2.2hu_%2.2hu_%2.2hu_%4.4hu__%x",
                  now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond, now.wMilliseconds,
                  GetCurrentThreadId());
    return wideFromNative(text.data());
}

std::u16string temporaryFolder()
{
    std::array<char16_t, MAX_PATH> folder{};
    return {folder.data(), GetTempPathW(MAX_PATH, folder.data())};
}

} // namespace

MiniDump::MiniDump(const EXCEPTION_POINTERS* exceptionPointers)
    : m_exceptionPointers(exceptionPointers), m_mutex(kMutexName)
{
    if (!m_mutex)
        reportFailedCall("::CreateMutex()");
    else if (!m_mutex.acquire(kMutexPatience))
        OutputDebugStringA("MINIDUMP: Failed to acquire global mutex - abandoning...\n");
    else
        loadDbgHelp();
}

void MiniDump::loadDbgHelp()
{
    constexpr std::size_t kSettingBytes = 4095;
    constexpr std::size_t kLongestFolder = 2035;

    RegistryValue setting;
    std::u16string folder;
    if (_regGetValue("DbgHelp Path", kSettingBytes, setting) == ERROR_SUCCESS && setting.type != REG_DWORD)
        folder = wideFromNative(setting.text);

    const bool tooLong = folder.size() > kLongestFolder;
    const std::u16string name =
        (folder.empty() || tooLong ? folderOfModule(&kDbgHelpName) : folder).append(kDbgHelpName);
    if (tooLong) {
        OutputDebugStringA("MINIDUMP: DbgHelp.dll path exceeds 2048 characters\n");
    } else {
        OutputDebugStringA("MINIDUMP: Loading... ");
        OutputDebugStringW(name.c_str());
    }

    m_dbgHelp = LoadLibraryW(name.c_str());
    m_writeDump = reinterpret_cast<decltype(m_writeDump)>(GetProcAddress(m_dbgHelp, "MiniDumpWriteDump"));
    if (!m_dbgHelp) {
        OutputDebugStringA("MINIDUMP: Failed to load DbgHelp.dll\n");
    } else if (!m_writeDump) {
        OutputDebugStringA("MINIDUMP: Could not resolve 'MiniDumpWriteDump' entry-point inside DbgHelp.dll\n");
        m_dbgHelp.reset();
    }
}

void MiniDump::write()
{
    constexpr std::size_t kFolderBytes = 8190;
    constexpr std::size_t kLongestPath = 4095;

    if (!m_writeDump) {
        OutputDebugStringA("MINIDUMP: Not writing MINIDUMP...\n");
        return;
    }
    OutputDebugStringA("MINIDUMP: Writing MINIDUMP...\n");
    RegistryValue enable;
    if (_regGetValue("Enable Minidump", sizeof(std::uint32_t), enable) != ERROR_SUCCESS || enable.type != REG_DWORD ||
        GVZCore::GVZString::StringToInt(enable.text) != 1) {
        OutputDebugStringA("MINIDUMP: Not writing MINIDUMP... (invalid or missing registry value)\n");
        return;
    }

    RegistryValue folder;
    if (_regGetValue("Minidump Path", kFolderBytes, folder) != ERROR_SUCCESS || folder.type != REG_SZ ||
        folder.text.empty())
        _regGetValue("Log Path", kFolderBytes, folder);
    m_path = wideFromNative(folder.text);
    if (m_path.empty())
        m_path = _isVistaOrLater() ? temporaryFolder() : folderOfModule(nullptr);

    const std::u16string name = productWord() + nameSuffix() + u".dmp";
    if (m_path.size() + name.size() > kLongestPath) {
        OutputDebugStringA("MINIDUMP: Minidump file and path greater than 4096 characters ... aborting minidump.\n");
        return;
    }
    m_path += name;
    writeFile();
    OutputDebugStringA("MINIDUMP: Finished writing MINIDUMP.\n");
}

void MiniDump::writeFile()
{
    FileHandle file = CreateFileW(m_path.c_str(), GENERIC_WRITE, CREATE_NEW);
    if (!file)
        reportFailedCall("creating MiniDump file");
    else if (!m_writeDump(file, {GetCurrentThreadId(), m_exceptionPointers}))
        reportFailedCall("::MiniDumpWriteDump()");
}

void MiniDump::translateStructuredException(std::uint32_t code, EXCEPTION_POINTERS* pointers)
{
    if (IsBadReadPtr(pointers, sizeof *pointers)) {
        OutputDebugStringA("Bad exception pointer passed for exception reason");
        return;
    }
    Minidump_Exception crash;
    crash.code = code;
    GVZCore::ignoringFailure([&] {
        MiniDump dump(pointers);
        dump.write();
        crash.lastError = GetLastError();
        dump.m_path.copy(crash.path.data(), crash.path.size() - 1);
    });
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
