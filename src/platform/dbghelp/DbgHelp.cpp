/*
 * Writes a crash report as text, line by line, through a Dump that borrows the caller's open file.
 * MiniDumpWriteDump puts down the process and exception facts first, then the registers taken from
 * the saved context, and the backtrace last. A stack too damaged to walk therefore costs only the
 * end of the report. Every line goes through Dump::line, whose memory of a failure becomes the
 * final result.
 */
#include "platform/dbghelp/DbgHelp.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <ucontext.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <span>

namespace {

/// Writes lines without allocating, since the heap may be what is broken. It remembers a failure.
class Dump
{
public:
    explicit Dump(FileHandle& file) noexcept : m_file(file) {}

    template <class... Args>
    void line(const char* format, Args... args) noexcept
    {
        std::array<char, 1024> text;
        // Cuts a line at 1023 characters and always terminates it, so strlen below stays inside
        // the array.
        std::snprintf(text.data(), text.size(), format, args...);
        std::size_t written = 0;
        // Once a write has failed, the short circuit skips all later ones, and the flag never
        // turns true again.
        m_complete = m_complete && WriteFile(m_file, text.data(), std::strlen(text.data()), &written) &&
                     WriteFile(m_file, "\n", 1, &written);
    }

    bool complete() const noexcept { return m_complete; }

private:
    FileHandle& m_file;
    bool m_complete = true;
};

void writeRegisters(Dump& dump, const mcontext_t& processor)
{
#if defined(__x86_64__)
    // The order is that of the indices in gregs, so a name must not be moved. Entries of gregs
    // after the flags are left out.
    constexpr std::array kNames{"r8",  "r9",  "r10", "r11", "r12", "r13", "r14", "r15", "rdi",
                                "rsi", "rbp", "rbx", "rdx", "rax", "rcx", "rsp", "rip", "rflags"};
    for (std::size_t i = 0; i < kNames.size(); ++i)
        dump.line("  %s: 0x%016llx", kNames[i], processor.gregs[i]);
#elif defined(__aarch64__)
    for (std::size_t i = 0; i < std::size(processor.regs); ++i)
        dump.line("  x%zu: 0x%016llx", i, processor.regs[i]);
    dump.line("  sp: 0x%016llx\n  pc: 0x%016llx", processor.sp, processor.pc);
#else
#error "The registers of this processor are not known"
#endif
}

void writeBacktrace(Dump& dump)
{
    // Of a deeper stack, the outermost frames are missing.
    std::array<void*, 128> frames;
    for (void* address : std::span(frames.data(), backtrace(frames.data(), frames.size()))) {
        Dl_info module{};
        if (dladdr(address, &module) == 0) {
            dump.line("  %p", address);
            continue;
        }
        // Counted from where the module is loaded, so it stays comparable between runs: base
        // 0x7f0000400000 and address 0x7f0000401234 give +0x1234.
        const auto offset = static_cast<char*>(address) - static_cast<char*>(module.dli_fbase);
        dump.line("  %s+0x%tx %s", module.dli_fname, offset, module.dli_sname ? module.dli_sname : "");
    }
}

/// The first backtrace of a process loads the unwinder, which allocates: that must be over before a fault.
[[gnu::constructor]] void loadTheUnwinder() noexcept
{
    void* frame = nullptr;
    backtrace(&frame, 1);
}

} // namespace

bool MiniDumpWriteDump(FileHandle& file, const MINIDUMP_EXCEPTION_INFORMATION& exception) noexcept
{
    // The exception pointers, their record and their context must not be null.
    const EXCEPTION_RECORD& record = *exception.ExceptionPointers->ExceptionRecord;
    Dump dump(file);
    dump.line("process: %d\nthread: %u", getpid(), exception.ThreadId);
    dump.line("exception: 0x%08X\nsignal: %d", record.ExceptionCode, record.Signal);
    dump.line("address: 0x%016zx", reinterpret_cast<std::uintptr_t>(record.FaultAddress));
    dump.line("%s", "registers:");
    writeRegisters(dump, static_cast<const ucontext_t*>(exception.ExceptionPointers->ContextRecord)->uc_mcontext);
    dump.line("%s", "backtrace:");
    writeBacktrace(dump);
    return dump.complete();
}
