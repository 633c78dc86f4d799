#include "platform/windows/System.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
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

bool HasThreadEnded(std::uint32_t threadId) noexcept
{
    const int saved = errno;
    const bool ended = tgkill(getpid(), static_cast<pid_t>(threadId), 0) != 0 && errno == ESRCH;
    errno = saved;
    return ended;
}

std::int32_t GetLocalTimeBias() noexcept
{
    const std::time_t now = std::time(nullptr);
    tm local{};
    return localtime_r(&now, &local) ? static_cast<std::int32_t>(local.tm_gmtoff) : 0;
}

SYSTEMTIME GetLocalTime(std::int32_t bias) noexcept
{
    namespace chrono = std::chrono;
    const auto now = chrono::system_clock::now() + chrono::seconds(bias);
    const auto day = chrono::floor<chrono::days>(now);
    const chrono::year_month_day date(day);
    const chrono::hh_mm_ss time(chrono::floor<chrono::milliseconds>(now - day));
    const auto word = [](auto value) { return static_cast<std::uint16_t>(value); };
    return {word(static_cast<int>(date.year())),
            word(static_cast<unsigned>(date.month())),
            word(static_cast<unsigned>(date.day())),
            word(time.hours().count()),
            word(time.minutes().count()),
            word(time.seconds().count()),
            word(time.subseconds().count())};
}

LCID GetThreadLocale() noexcept
{
    return t_locale;
}

void SetThreadLocale(LCID locale) noexcept
{
    t_locale = locale;
}
