#include "gvzcore/zip/ZipSource.h"

#include "gvzcore/io/ReadFully.h"

#include <algorithm>
#include <limits>

namespace GVZCore {

std::uint64_t ZipSource::size()
{
    const std::scoped_lock lock(m_mutex);
    m_stream->seek(SeekOrigin::kStart, 0);
    return m_stream->available();
}

std::size_t ZipSource::readAt(std::uint64_t position, std::span<std::uint8_t> buffer)
{
    const std::scoped_lock lock(m_mutex);

    // Offsets are signed and 32 bits wide, so the upper half of a large archive is reached in steps.
    constexpr std::uint64_t kLongestStep = std::numeric_limits<std::int32_t>::max();
    SeekOrigin origin = SeekOrigin::kStart;
    do {
        const std::uint64_t step = std::min(position, kLongestStep);
        m_stream->seek(origin, static_cast<std::int32_t>(step));
        origin = SeekOrigin::kCurrent;
        position -= step;
    } while (position != 0);

    return readFully(*m_stream, {reinterpret_cast<char*>(buffer.data()), buffer.size()});
}

} // namespace GVZCore
