#pragma once

#include <cstddef>
#include <cstdint>

namespace GVZCore {

enum class SeekOrigin : int
{
    kStart = 0,
    kCurrent = 1,
    kEnd = 2,
};

/// A source of bytes, used by one thread at a time. Failures are GVZExceptions.
class GVZInputStream
{
public:
    virtual ~GVZInputStream() = default;

    /// The bytes left. A filtering stream only estimates: rely on no more than zero or not.
    virtual std::size_t available() const = 0;
    /// Delivers up to `bytes` bytes and returns how many; 0 for a real request means the end.
    virtual std::size_t read(void* buffer, std::size_t bytes) = 0;
    /// Moves, and returns the position held before. A stream that cannot seek throws GVZNotImplementedException.
    virtual std::int32_t seek(SeekOrigin origin, std::int32_t offset) = 0;
};

/// A sink of bytes, used by one thread at a time. Failures are GVZExceptions.
class GVZOutputStream
{
public:
    virtual ~GVZOutputStream() = default;

    /// Passes everything held on towards the final sink.
    virtual void flush() = 0;
    /// Returns how many of the bytes were taken.
    virtual std::size_t write(const void* buffer, std::size_t bytes) = 0;
};

} // namespace GVZCore
