#pragma once

#include "gvzcore/io/Stream.h"

#include <span>

namespace GVZCore {

/// Reads until `buffer` is full or the stream has ended, and returns how many bytes that gave.
inline std::size_t readFully(GVZInputStream& stream, std::span<char> buffer)
{
    std::size_t filled = 0;
    while (filled < buffer.size()) {
        const std::size_t count = stream.read(buffer.data() + filled, buffer.size() - filled);
        if (count == 0)
            break;
        filled += count;
    }
    return filled;
}

} // namespace GVZCore
