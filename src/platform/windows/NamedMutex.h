#pragma once

#include <chrono>
#include <string>

/// A mutex that every process of the machine reaches by its name. It is released when this object or its process
/// ends, and leaves no file behind.
class NamedMutex
{
public:
    explicit NamedMutex(std::string_view name);
    NamedMutex(const NamedMutex&) = delete;
    NamedMutex& operator=(const NamedMutex&) = delete;
    ~NamedMutex();

    /// False when the mutex could not be made; GetLastError() tells why.
    explicit operator bool() const noexcept { return m_socket >= 0; }

    /// Takes the mutex, once; false when it did not come free in time.
    bool acquire(std::chrono::milliseconds patience) noexcept;

private:
    std::string m_name;
    int m_socket;
};
