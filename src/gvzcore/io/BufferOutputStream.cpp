/*
 * Gathers written bytes in one contiguous block, which is either the stream's own and able to
 * grow, or borrowed and of fixed size. An m_initialCapacity of 0 marks the borrowed kind. write()
 * appends at m_used, and passOn() hands the held bytes to the chained stream and brings m_used
 * back to 0.
 */
#include "gvzcore/io/BufferOutputStream.h"

#include <algorithm>

namespace GVZCore {

// A request for 16384 with a maximum of 1000 starts at 1000. The block itself is allocated by the
// first write, so construction cannot fail.
GVZBufferOutputStream::GVZBufferOutputStream(std::size_t initialCapacity, std::int32_t maximum,
                                             MaybeOwned<GVZOutputStream> chained) noexcept
    : m_initialCapacity(maximum > 0 ? std::min(initialCapacity, static_cast<std::size_t>(maximum)) : initialCapacity),
      m_maximum(maximum),
      m_chained(std::move(chained))
{}

GVZBufferOutputStream::GVZBufferOutputStream(std::span<char> block) noexcept : m_block(block) {}

GVZBufferOutputStream::~GVZBufferOutputStream()
{
    ignoringFailure([this] { GVZBufferOutputStream::flush(); });
}

void GVZBufferOutputStream::flush()
{
    if (m_chained && m_block.data()) {
        passOn();
        m_chained->flush();
    }
}

std::size_t GVZBufferOutputStream::write(const void* data, std::size_t count)
{
    if (m_initialCapacity == 0) {
        if (!m_block.data())
            throw GVZNullPointerException(u"No buffer provided");
        if (count > 0 && space() == 0)
            throw GVZIOException(u"Buffer full");
        // With 2 bytes free, a write of 5 takes 2 and the next one throws.
        count = std::min(count, space());
    } else {
        if (!m_storage)
            resize(m_initialCapacity, u"Failed to allocate buffer");
        // Passing on comes before growing, so with a chained stream the block grows only for a
        // write larger than the whole block.
        if (count > space() && m_chained)
            passOn();
        if (count > space()) {
            const std::size_t needed = count + m_used;
            // With 10000 of 16384 bytes held and no chained stream, 10000 more need 20000: the new
            // block gets 40000, or 30000 under a maximum of 30000.
            std::size_t capacity = 2 * std::max(needed, m_block.size());
            if (m_maximum > 0) {
                const auto maximum = static_cast<std::size_t>(m_maximum);
                if (needed > maximum)
                    throw GVZIOException(u"Cannot resize stream buffer - exceeded requested maximum");
                capacity = std::min(capacity, maximum);
            }
            resize(capacity, u"Failed to resize buffer");
        }
    }
    std::copy_n(static_cast<const char*>(data), count, m_block.data() + m_used);
    m_used += count;
    return count;
}

std::vector<char> GVZBufferOutputStream::buffer() const
{
    return allocating(u"Failed to allocate new buffer",
                      [this] { return std::vector<char>(m_block.data(), m_block.data() + m_used); });
}

void GVZBufferOutputStream::passOn()
{
    // The chained stream may take only part. Moving the rest to the front each round keeps just
    // the unsent bytes if a later round throws.
    while (m_used > 0) {
        const std::size_t taken = m_chained->write(m_block.data(), m_used);
        if (taken == 0)
            throw GVZIOException(u"Buffer full");
        std::copy(m_block.data() + taken, m_block.data() + m_used, m_block.data());
        m_used -= taken;
    }
}

void GVZBufferOutputStream::resize(std::size_t capacity, const tAllocationFailure& failure)
{
    // The old block is released only after the new one is filled, so a failed allocation changes
    // nothing.
    auto storage = allocating(failure, [capacity] { return std::make_unique_for_overwrite<char[]>(capacity); });
    std::copy_n(m_block.data(), m_used, storage.get());
    m_storage = std::move(storage);
    m_block = {m_storage.get(), capacity};
}

} // namespace GVZCore
