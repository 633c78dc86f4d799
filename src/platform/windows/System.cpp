#include "platform/windows/System.h"

#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace {

thread_local LCID t_locale = LOCALE_USER_DEFAULT;

} // namespace

std::uint32_t GetLastError() noexcept
{
    return static_cast<std::uint32_t>(errno);
}

std::uint32_t GetCurrentThreadId() noexcept
{
    return static_cast<std::uint32_t>(gettid());
}

SYSTEMTIME GetLocalTime() noexcept
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    const auto word = [](auto value) { return static_cast<std::uint16_t>(value); };
    return {word(local.tm_year + 1900), word(local.tm_mon + 1), word(local.tm_mday),          word(local.tm_hour),
            word(local.tm_min),         word(local.tm_sec),     word(now.tv_nsec / 1'000'000)};
}

LCID GetThreadLocale() noexcept
{
    return t_locale;
}

void SetThreadLocale(LCID locale) noexcept
{
    t_locale = locale;
}
