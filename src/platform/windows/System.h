#pragma once

#include <cstdint>

// What the system tells of itself and of the calling thread.

/// Why the thread's last platform call failed: its errno.
std::uint32_t GetLastError() noexcept;
std::uint32_t GetCurrentThreadId() noexcept;
/// Whether the thread of this process that had the id has ended. Takes no lock and keeps errno, so a signal handler
/// may call it.
bool HasThreadEnded(std::uint32_t threadId) noexcept;

struct SYSTEMTIME
{
    std::uint16_t wYear, wMonth, wDay, wHour, wMinute, wSecond, wMilliseconds;
};
/// How many seconds local time is ahead of UTC now. Reads the time zone, which may allocate.
std::int32_t GetLocalTimeBias() noexcept;
/// The local time now, for a bias that was read before. Takes no lock and allocates nothing, so a signal handler may
/// call it.
SYSTEMTIME GetLocalTime(std::int32_t bias) noexcept;

inline constexpr std::uint32_t VER_PLATFORM_WIN32_NT = 2;
struct OSVERSIONINFOW
{
    std::uint32_t dwMajorVersion, dwPlatformId;
};
/// The release whose behaviour this layer follows.
constexpr OSVERSIONINFOW GetVersionExW() noexcept
{
    return {10, VER_PLATFORM_WIN32_NT};
}

/// The language in which a thread looks up resources. It has no bearing on the C locale, which is the host's.
using LCID = std::uint32_t;
inline constexpr LCID LOCALE_USER_DEFAULT = 0x400;
inline constexpr LCID LOCALE_SYSTEM_DEFAULT = 0x800;
LCID GetThreadLocale() noexcept;
void SetThreadLocale(LCID locale) noexcept;
