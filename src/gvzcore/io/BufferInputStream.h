#pragma once

#include "gvzcore/Memory.h"
#include "gvzcore/io/Stream.h"

#include <span>
#include <vector>

namespace GVZCore {

/// Reads a block of memory or, once a stream is chained, forwards everything to that. Filters derive from it.
class GVZBufferInputStream : public GVZInputStream
{
public:
    GVZBufferInputStream() = default;
    /// Borrows the block, which must outlive the stream.
    GVZBufferInputStream(const void* block, std::size_t bytes) noexcept;
    /// Owns the block.
    explicit GVZBufferInputStream(std::vector<char> block) noexcept;

    std::size_t available() const override;
    std::size_t read(void* buffer, std::size_t bytes) override;
    /// Positions outside the block are clamped to it.
    std::int32_t seek(SeekOrigin origin, std::int32_t offset) override;

    /// Replaces the chained stream; null unchains it. A filter that keeps state starts afresh here.
    virtual void chainInputStream(MaybeOwned<GVZInputStream> stream) noexcept;

protected:
    GVZInputStream* chainedStream() const noexcept { return m_chained.get(); }

private:
    std::vector<char> m_ownedBlock;
    std::span<const char> m_block;
    std::size_t m_position = 0;
    MaybeOwned<GVZInputStream> m_chained;
};

} // namespace GVZCore
