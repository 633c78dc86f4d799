#pragma once

#include <array>
#include <chrono>
#include <string_view>

/// A mutex that every process of the machine reaches by its name. It is released when this object or its process
/// ends, and leaves no file behind. Neither making it nor taking it allocates, and each makes only async-signal-safe
/// calls, so a thread may use one after a fault.
class NamedMutex
{
public:
    /// The room for a name in a socket address, past its leading NUL; a longer name is cut there.
    static constexpr std::size_t kMaxNameBytes = 107;

    explicit NamedMutex(std::string_view name) noexcept;
    NamedMutex(const NamedMutex&) = delete;
    NamedMutex& operator=(const NamedMutex&) = delete;
    ~NamedMutex();

    /// False when the mutex could not be made; GetLastError() tells why.
    explicit operator bool() const noexcept { return m_socket >= 0; }

    /// Takes the mutex, once; false when it did not come free in time.
    bool acquire(std::chrono::milliseconds patience) noexcept;

    /// Hands over the descriptor that holds the mutex, which this object then leaves alone: for a holder that may be
    /// left by a long jump, which would never end this object, to keep where it can still let the mutex go with
    /// release(). -1 when the mutex could not be made.
    int detach() noexcept;
    /// Lets go of the mutex that a descriptor from detach() holds, and of the descriptor. Async-signal-safe.
    static void release(int descriptor) noexcept;

private:
    std::array<char, kMaxNameBytes> m_name{};
    int m_socket;
};
