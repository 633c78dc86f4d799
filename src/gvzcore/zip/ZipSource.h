#pragma once

#include "gvzcore/Memory.h"
#include "gvzcore/io/Stream.h"

#include <mutex>
#include <span>

namespace GVZCore {

/// The bytes of an archive, read by position. Any number of threads may share it. What the stream throws passes.
class ZipSource
{
public:
    explicit ZipSource(MaybeOwned<GVZInputStream> stream) noexcept : m_stream(std::move(stream)) {}

    std::uint64_t size();
    /// Fills `buffer` from `position`, and returns how far it got before the bytes ended.
    std::size_t readAt(std::uint64_t position, std::span<std::uint8_t> buffer);

private:
    std::mutex m_mutex;
    MaybeOwned<GVZInputStream> m_stream;
};

} // namespace GVZCore
