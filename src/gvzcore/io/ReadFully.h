#pragma once

#include "gvzcore/Exception.h"
#include "gvzcore/io/Stream.h"

#include <span>

namespace GVZCore {

/// Delivers up to `bytes` bytes as stream.read() does. A stream that says it delivered more than that has failed, for
/// its count cannot bound what the caller takes from `buffer`: throws GVZIOException.
inline std::size_t readWithin(GVZInputStream& stream, void* buffer, std::size_t bytes)
{
    const std::size_t count = stream.read(buffer, bytes);
    if (count > bytes)
        throw GVZIOException(u"File read error");
    return count;
}

/// Reads until `buffer` is full or the stream has ended, and returns how many bytes that gave. Throws as readWithin().
inline std::size_t readFully(GVZInputStream& stream, std::span<char> buffer)
{
    std::size_t filled = 0;
    while (filled < buffer.size()) {
        const std::size_t count = readWithin(stream, buffer.data() + filled, buffer.size() - filled);
        if (count == 0)
            break;
        filled += count;
    }
    return filled;
}

} // namespace GVZCore
