#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

inline constexpr std::uint32_t EXCEPTION_ACCESS_VIOLATION = 0xC0000005;
inline constexpr std::uint32_t EXCEPTION_IN_PAGE_ERROR = 0xC0000006;
inline constexpr std::uint32_t EXCEPTION_ILLEGAL_INSTRUCTION = 0xC000001D;
inline constexpr std::uint32_t EXCEPTION_INT_DIVIDE_BY_ZERO = 0xC0000094;

struct EXCEPTION_RECORD
{
    std::uint32_t ExceptionCode;
    int Signal;
    const void* FaultAddress;
    /// The faulting instruction lies in the C library, the allocator or the dynamic loader, which may hold a lock, the
    /// allocator's or the loader's among them, that an exception would leave held. No exception may be thrown for such
    /// a fault, and nothing may allocate.
    bool InForeignCode;
};

/// A fault of the calling thread, valid while its translator runs.
struct EXCEPTION_POINTERS
{
    const EXCEPTION_RECORD* ExceptionRecord;
    /// The processor's state as the system saved it.
    const void* ContextRecord;
};

/// While it lives, a fault of the thread that made it calls `translator`, which throws in its place. The translator
/// runs in a signal handler: it may call only async-signal-safe functions until it throws, and must return instead for
/// a fault in foreign code (EXCEPTION_RECORD::InForeignCode). If the translator returns, or faults itself, the fault
/// goes on to the host's handler, as those of all other threads do. When the last one in the process is gone, so are
/// our signal handlers, but for one that the host has installed its own over: that one stays, with the library that
/// holds it, for the host's handler to hand faults on to. The thread gets its signal mask and stack back.
///
/// The exception can leave only code that expects one at that instruction: code built with -fnon-call-exceptions, and
/// outside any noexcept function.
class ScopedSeTranslator
{
public:
    using Translator = void (*)(std::uint32_t code, EXCEPTION_POINTERS* pointers);

    explicit ScopedSeTranslator(Translator translator) noexcept;
    ScopedSeTranslator(const ScopedSeTranslator&) = delete;
    ScopedSeTranslator& operator=(const ScopedSeTranslator&) = delete;
    ~ScopedSeTranslator();

private:
    class ThreadSetup;

    Translator m_previous;
    std::unique_ptr<ThreadSetup> m_setup;
};

/// Whether any of the bytes cannot be read. It finds out without faulting.
bool IsBadReadPtr(const void* address, std::size_t bytes) noexcept;
