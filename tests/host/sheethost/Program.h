#pragma once

#include "support/Files.h"

#include <sys/types.h>

namespace SheetHostTest {

struct Outcome
{
    /// -1 when a signal ended the program.
    int status;
    std::string out;
    std::string err;
};

/// A run of the real sheethost, whose output gathers in files of `folder`.
class Program
{
public:
    /// Standard error goes to `errorDevice` instead, if that is given.
    Program(const TestSupport::TempFolder& folder, std::vector<std::string> arguments,
            const std::optional<std::string>& password = {}, const char* errorDevice = nullptr);
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    /// Kills a program that has not been waited for.
    ~Program();

    void interrupt() const;
    Outcome wait();

private:
    std::filesystem::path m_out;
    std::filesystem::path m_err;
    pid_t m_process = 0;
};

/// A pseudo-terminal for a program to write to.
class Terminal
{
public:
    Terminal();
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;
    ~Terminal();

    const char* device() const;
    /// All that was shown, once it contains `text` or the program has closed the terminal.
    const std::string& readUntil(std::string_view text);

private:
    int m_master;
    std::string m_shown;
};

} // namespace SheetHostTest
