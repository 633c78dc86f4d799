#include "platform/windows/Console.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

namespace {

// How the child process ends.
constexpr int kNoted = 7;         // and the default is back for a second interrupt
constexpr int kLeftAlone = 5;     // and the disposition is as it was
constexpr int kNotedNotReset = 1; // but a second interrupt would not end the process
constexpr int kLeftOtherwise = 2; // but the disposition changed

TEST(DeferInterrupts, NotesAnInterruptOnlyWhereTheProcessWouldHaveHeededIt)
{
    // A program that a shell starts in the background finds interrupts ignored, and must go on ignoring them.
    const struct
    {
        const char* name;
        void (*disposition)(int);
        int exitCode;
    } cases[] = {
        {"by default", SIG_DFL, kNoted},
        {"ignored", SIG_IGN, kLeftAlone},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const auto interrupt = [&row] {
            signal(SIGINT, row.disposition);
            deferInterrupts();
            raise(SIGINT);
            struct sigaction now = {};
            sigaction(SIGINT, nullptr, &now);
            if (interruptRequested())
                _exit(now.sa_handler == SIG_DFL ? kNoted : kNotedNotReset);
            _exit(now.sa_handler == row.disposition ? kLeftAlone : kLeftOtherwise);
        };
        EXPECT_EXIT(interrupt(), testing::ExitedWithCode(row.exitCode), "");
    }
}

} // namespace
