/*
 * Serves reads and seeks from a block of memory until a stream is chained, which then answers in
 * its place. The position stays between zero and the block's size, which the subtractions here
 * rely on.
 */
#include "gvzcore/io/BufferInputStream.h"

#include "gvzcore/io/ReadFully.h"

#include <algorithm>

namespace GVZCore {

GVZBufferInputStream::GVZBufferInputStream(const void* block, std::size_t bytes) noexcept
    : m_block(static_cast<const char*>(block), block ? bytes : 0)
{}

// The span must view the member, not the emptied parameter; this works because m_ownedBlock is
// declared, and so initialized, before m_block.
GVZBufferInputStream::GVZBufferInputStream(std::vector<char> block) noexcept
    : m_ownedBlock(std::move(block)), m_block(m_ownedBlock)
{}

std::size_t GVZBufferInputStream::available() const
{
    return m_chained ? m_chained->available() : m_block.size() - m_position;
}

std::size_t GVZBufferInputStream::read(void* buffer, std::size_t bytes)
{
    if (m_chained)
        return readWithin(*m_chained, buffer, bytes);
    const std::size_t count = std::min(bytes, m_block.size() - m_position);
    std::copy_n(m_block.data() + m_position, count, static_cast<char*>(buffer));
    m_position += count;
    return count;
}

std::int32_t GVZBufferInputStream::seek(SeekOrigin origin, std::int32_t offset)
{
    if (m_chained)
        return m_chained->seek(origin, offset);
    const auto size = static_cast<std::int64_t>(m_block.size());
    const auto before = static_cast<std::int64_t>(m_position);
    const std::int64_t base = origin == SeekOrigin::kStart ? 0 : origin == SeekOrigin::kCurrent ? before : size;
    // The sum is 64-bit, so it cannot overflow before clamping. From position 4, an offset of -6
    // gives -2, hence 0, and the call returns 4.
    m_position = static_cast<std::size_t>(std::clamp<std::int64_t>(base + offset, 0, size));
    return static_cast<std::int32_t>(before);
}

void GVZBufferInputStream::chainInputStream(MaybeOwned<GVZInputStream> stream) noexcept
{
    // The block's position is kept, so unchaining resumes where reading had stopped.
    m_chained = std::move(stream);
}

} // namespace GVZCore
