#include "platform/windows/Console.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

namespace {

TEST(DeferInterrupts, NotesAnInterruptOnlyWhereTheProcessWouldHaveHeededIt)
{
    // A program that a shell starts in the background finds interrupts ignored, and must go on ignoring them.
    const struct
    {
        const char* name;
        void (*disposition)(int);
        int exitCode; // 7 when the interrupt was noted, 5 when it was left alone
    } cases[] = {
        {"by default", SIG_DFL, 7},
        {"ignored", SIG_IGN, 5},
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
                _exit(now.sa_handler == SIG_DFL ? 7 : 1);
            _exit(now.sa_handler == row.disposition ? 5 : 2);
        };
        EXPECT_EXIT(interrupt(), testing::ExitedWithCode(row.exitCode), "");
    }
}

} // namespace
