/*
 * Reads a file through an attached descriptor while tracking the position and the bytes left
 * itself. Reads update both figures; a seek recomputes the position and drops the bytes left,
 * which available() works out again from the file's size when next asked.
 */
#include "gvzcore/io/FileInputStream.h"

#include "gvzcore/Memory.h"
#include "gvzcore/io/StandardFileDescriptor.h"

#include <algorithm>

namespace GVZCore {

std::unique_ptr<GVZFileInputStream> GVZFileInputStream::Open(const GVZFile& file)
{
    auto stream = allocate<GVZFileInputStream>(u"Failed to allocate input stream");
    auto descriptor = allocate<GVZStandardFileDescriptor>(u"Failed to allocate new standard file descriptor", file,
                                                          GENERIC_READ, OPEN_EXISTING);
    // Opened before it is attached, because attach() asks for the size at once.
    descriptor->open();
    stream->attach(std::move(descriptor));
    return stream;
}

void GVZFileInputStream::attach(std::unique_ptr<GVZFileDescriptor> descriptor)
{
    if (!descriptor)
        throw GVZInvalidArgumentException(u"No file provided");
    // Asked first, so that if size() throws, the stream keeps its former descriptor and position.
    m_available = descriptor->size();
    m_position = 0;
    m_descriptor = std::move(descriptor);
}

std::size_t GVZFileInputStream::available() const
{
    GVZFileDescriptor& descriptor = attached();
    if (!m_available) {
        const std::size_t size = descriptor.size();
        // A position past the end gives 0: at 150 in a file of 100 bytes, min() limits the
        // subtraction to 100.
        m_available = size - std::min<std::uint64_t>(size, m_position);
    }
    return *m_available;
}

std::size_t GVZFileInputStream::read(void* buffer, std::size_t bytes)
{
    const std::size_t count = attached().read(buffer, bytes);
    m_position += count;
    if (m_available)
        *m_available -= std::min(count, *m_available); // the file may have grown
    return count;
}

std::int32_t GVZFileInputStream::seek(SeekOrigin origin, std::int32_t offset)
{
    GVZFileDescriptor& descriptor = attached();
    // The descriptor moves first, so a refused seek leaves m_position as it was.
    const std::int32_t before = descriptor.seek(origin, offset);
    const std::uint64_t base = origin == SeekOrigin::kStart     ? 0
                               : origin == SeekOrigin::kCurrent ? m_position
                                                                : descriptor.size();
    // A negative offset wraps in unsigned arithmetic and still lands right: 100 with an offset of
    // -30 gives 70.
    m_position = base + offset; // the descriptor refuses a move to before the start
    m_available.reset();
    return before;
}

GVZFileDescriptor& GVZFileInputStream::attached(const std::source_location& where) const
{
    if (!m_descriptor)
        throw GVZInvalidArgumentException(u"No file currently attached", where);
    return *m_descriptor;
}

} // namespace GVZCore
