#pragma once

#include "gvzcore/Memory.h"
#include "gvzcore/io/Stream.h"

#include <span>
#include <string_view>
#include <vector>

namespace GVZCore {

/// Collects bytes in memory. With a chained stream it passes them on when it is full, flushed or destroyed; only
/// flush() can report that this failed. A write that fails leaves the bytes held as they were.
class GVZBufferOutputStream : public GVZOutputStream
{
public:
    static constexpr std::size_t kDefaultCapacity = 16384;
    static constexpr std::int32_t kNoMaximum = -1;

    /// Grows by doubling, up to a positive `maximum`, and throws GVZIOException for a write that would not fit in it.
    /// The first block is no larger than the maximum either.
    explicit GVZBufferOutputStream(std::size_t initialCapacity = kDefaultCapacity, std::int32_t maximum = kNoMaximum,
                                   MaybeOwned<GVZOutputStream> chained = {}) noexcept;
    /// Fills a borrowed block and never grows: a write takes what fits, and throws GVZIOException when nothing does.
    explicit GVZBufferOutputStream(std::span<char> block) noexcept;
    ~GVZBufferOutputStream() override;

    void flush() override;
    std::size_t write(const void* data, std::size_t count) override;

    virtual std::size_t bytes() const { return m_used; }
    /// A copy of the bytes held.
    virtual std::vector<char> buffer() const;
    /// The bytes held, valid until the next write; null before the first.
    virtual const void* rawBuffer() const { return m_block.data(); }
    std::string_view view() const noexcept { return {m_block.data(), m_used}; }

private:
    std::size_t space() const noexcept { return m_block.size() - m_used; }
    void passOn();
    void resize(std::size_t capacity, const tAllocationFailure& failure);

    std::unique_ptr<char[]> m_storage;
    std::span<char> m_block;
    std::size_t m_used = 0;
    std::size_t m_initialCapacity = 0; // 0 for a borrowed block
    std::int32_t m_maximum = kNoMaximum;
    MaybeOwned<GVZOutputStream> m_chained;
};

} // namespace GVZCore
