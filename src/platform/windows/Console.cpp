#include "platform/windows/Console.h"

#include <unistd.h>

#include <atomic>
#include <csignal>

namespace {

std::atomic<bool> g_interrupted = false;
static_assert(std::atomic<bool>::is_always_lock_free, "A signal handler writes it");

void noteInterrupt(int /*signal*/)
{
    g_interrupted = true;
}

} // namespace

bool isTerminal(std::FILE* stream) noexcept
{
    return isatty(fileno(stream)) == 1;
}

void deferInterrupts() noexcept
{
    // A shell starts a program in the background with interrupts ignored, as they are meant for the foreground.
    struct sigaction current = {};
    if (sigaction(SIGINT, nullptr, &current) != 0 || current.sa_handler != SIG_IGN) {
        struct sigaction action = {};
        action.sa_handler = noteInterrupt;
        action.sa_flags = static_cast<int>(SA_RESTART | SA_RESETHAND);
        sigaction(SIGINT, &action, nullptr);
    }
    std::signal(SIGPIPE, SIG_IGN);
}

bool interruptRequested() noexcept
{
    return g_interrupted;
}
