/*
 * Passes diagnostics to a process-wide listener or to standard error. Wide text is cut into narrow
 * pieces that take the same path.
 */
#include "platform/windows/DebugOutput.h"

#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <tuple>

namespace {

constexpr char16_t kLastASCII = 0x7F;

std::atomic<DebugOutputListener> g_listener;

} // namespace

void OutputDebugStringA(const char* text) noexcept
{
    if (!text)
        return;
    const int lastError = errno;
    // Loaded once, so a concurrent exchange cannot make it null between test and call.
    if (const DebugOutputListener listener = g_listener)
        listener(text);
    else if (std::getenv("GVZ_DEBUG_OUTPUT"))
        std::ignore = ::write(STDERR_FILENO, text, std::strlen(text));
    errno = lastError;
}

void OutputDebugStringW(const char16_t* text) noexcept
{
    while (text && *text) {
        std::array<char, 512> piece{};
        // Stops at 511 characters, which leaves the last zero as terminator.
        for (std::size_t i = 0; *text && i + 1 < piece.size(); ++i, ++text)
            piece[i] = *text <= kLastASCII ? static_cast<char>(*text) : '?';
        OutputDebugStringA(piece.data());
    }
}

DebugOutputListener SetDebugOutputListener(DebugOutputListener listener) noexcept
{
    return g_listener.exchange(listener);
}
