/*
 * Runs the real sheethost as a child process and collects what it prints, and gives tests a
 * pseudo-terminal to show it on. Construction starts the program at once, with its output bound to
 * files or a device; wait() reaps it and reads the files back. A zero m_process marks a program
 * that has been reaped.
 */
#include "host/sheethost/Program.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdlib>
#include <system_error>
#include <utility>

namespace SheetHostTest {

Program::Program(const TestSupport::TempFolder& folder, std::vector<std::string> arguments,
                 const std::optional<std::string>& password, const char* errorDevice)
    : m_out(folder.path() / "stdout"), m_err(folder.path() / "stderr")
{
    // The spawn opens standard error without O_CREAT, as it may be a device, so the file must
    // exist by then.
    folder.write("stderr", "");
    // The child inherits this process's environment, so a password left from an earlier run has to
    // be removed.
    if (password)
        setenv("GVZ_PASSWORD", password->c_str(), 1);
    else
        unsetenv("GVZ_PASSWORD");

    arguments.insert(arguments.begin(), SHEETHOST_PROGRAM);
    std::vector<char*> pointers;
    // The pointers refer into the strings, so `arguments` must not change from here on.
    for (std::string& argument : arguments)
        pointers.push_back(argument.data());
    pointers.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, m_out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorDevice ? errorDevice : m_err.c_str(),
                                     O_WRONLY | O_NOCTTY, 0);
    const int failure = posix_spawn(&m_process, SHEETHOST_PROGRAM, &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failure != 0)
        throw std::system_error(failure, std::generic_category(), SHEETHOST_PROGRAM);
}

Program::~Program()
{
    if (m_process != 0) {
        kill(m_process, SIGKILL);
        waitpid(m_process, nullptr, 0);
    }
}

void Program::interrupt() const
{
    // Must come before wait(): given a process number of 0, kill() signals the caller's own group.
    kill(m_process, SIGINT);
}

Outcome Program::wait()
{
    int status = 0;
    waitpid(std::exchange(m_process, 0), &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, TestSupport::readFile(m_out), TestSupport::readFile(m_err)};
}

Terminal::Terminal() : m_master(posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC))
{
    if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0)
        throw std::system_error(errno, std::generic_category(), "pseudo-terminal");
}

Terminal::~Terminal()
{
    close(m_master);
}

const char* Terminal::device() const
{
    return ptsname(m_master);
}

const std::string& Terminal::readUntil(std::string_view text)
{
    std::array<char, 256> block;
    // The search covers everything gathered so far, so text split between two reads is still
    // found.
    while (m_shown.find(text) == std::string::npos) {
        const ssize_t count = read(m_master, block.data(), block.size());
        if (count <= 0)
            break;
        m_shown.append(block.data(), static_cast<std::size_t>(count));
    }
    return m_shown;
}

} // namespace SheetHostTest
