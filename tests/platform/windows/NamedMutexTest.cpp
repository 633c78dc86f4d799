#include "platform/windows/NamedMutex.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

/// The lowest number under which the process holds a socket; -1 when it holds none.
int lowestSocket()
{
    int lowest = -1;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc/self/fd")) {
        std::error_code closedMeanwhile;
        const int descriptor = std::stoi(entry.path().filename());
        if (fs::read_symlink(entry.path(), closedMeanwhile).native().starts_with("socket:") &&
            (lowest < 0 || descriptor < lowest))
            lowest = descriptor;
    }
    return lowest;
}

// A host that has closed its standard descriptors may still write to its output and read its input, on another thread
// while the mutex is held: its socket must not answer to their numbers.
TEST(NamedMutex, KeepsItsSocketOffTheStandardDescriptorsThatTheHostHasClosed)
{
    const auto holdWithTheStandardDescriptorsClosed = [] {
        for (const int standard : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
            close(standard);
        const NamedMutex mutex("_NamedMutexTest_");
        const int socket = lowestSocket();
        _exit(mutex && socket >= 0 ? socket : EXIT_FAILURE);
    };
    EXPECT_EXIT(
        holdWithTheStandardDescriptorsClosed(),
        [](int status) { return WIFEXITED(status) && WEXITSTATUS(status) > STDERR_FILENO; }, "");
}

} // namespace
