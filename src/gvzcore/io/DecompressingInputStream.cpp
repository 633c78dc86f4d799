/*
 * Inflates a source stream on demand, with all working state held in Decoder. A read first drains
 * the overflow block, then inflates straight into the caller's buffer, and finally inflates a
 * little ahead into the overflow block. Compressed bytes reach the inflater through the input
 * block, which refill() loads from the source. The first exception thrown by a read is stored, and
 * later calls to read() or available() rethrow it.
 */
#include "gvzcore/io/DecompressingInputStream.h"

#include "gvzcore/Memory.h"
#include "gvzcore/io/ReadFully.h"
#include "gvzcore/zip/Inflater.h"

#include <algorithm>
#include <exception>

namespace GVZCore {
namespace {

constexpr std::size_t kInputBytes = 32768;
constexpr std::size_t kOverflowBytes = 16384;

using Block = std::unique_ptr<std::uint8_t[]>;

std::span<std::uint8_t> ensure(Block& block, std::size_t bytes, const tAllocationFailure& failure)
{
    // Allocates on first use only. The size is not stored with the block, so each block must be
    // requested with the same size every time.
    if (!block)
        block = allocating(failure, [&] { return std::make_unique_for_overwrite<std::uint8_t[]>(bytes); });
    return {block.get(), bytes};
}

/// Where inflated bytes go.
enum class Target
{
    kCaller,
    kOverflow,
};

[[noreturn]] void throwZlibError(int result, Target target, const std::source_location& where)
{
    // Damaged data gets its own exception type whichever target was being filled. For the other
    // errors the target decides how specific the message is.
    if (result == Z_DATA_ERROR)
        throw GVZZlibDataException(u"ZLIB data error occured", where);
    if (target == Target::kOverflow)
        throw GVZIOException(u"Unexpected ZLIB error occured during inflation!", where);
    switch (result) {
    case Z_BUF_ERROR:
        throw GVZIOException(u"ZLIB buffer error occured", where);
    case Z_MEM_ERROR:
        throw GVZIOException(u"ZLIB memory error occured", where);
    case Z_STREAM_ERROR:
        throw GVZIOException(u"ZLIB stream error occured", where);
    default:
        throw GVZIOException(u"Unexpected ZLIB error occured", where);
    }
}

} // namespace

class GVZDecompressingInputStream::Decoder
{
public:
    explicit Decoder(std::unique_ptr<GVZInputStream> source) noexcept : m_source(std::move(source)) {}

    bool ready() const noexcept { return static_cast<bool>(m_inflater); }

    std::size_t available() const
    {
        if (m_failure)
            std::rethrow_exception(m_failure);
        // After a successful read of at least one byte was asked for, either the overflow holds
        // bytes or the data has ended, so the source's estimate is used only before that.
        return !m_overflow.empty() || m_ended ? m_overflow.size() : m_source->available();
    }

    std::size_t read(std::span<std::uint8_t> output, const std::source_location& where)
    {
        if (m_failure)
            std::rethrow_exception(m_failure);
        try {
            return deliver(output, where);
        } catch (...) {
            // What this read had produced is lost, so carrying on would skip bytes.
            m_failure = std::current_exception();
            throw;
        }
    }

private:
    std::size_t deliver(std::span<std::uint8_t> output, const std::source_location& where)
    {
        // A first read of 100 bytes inflates 100 for the caller and up to 16384 ahead, so the next
        // 163 such reads are plain copies. A read of 20000 looks ahead by 1 byte; the next one
        // copies that byte and inflates the other 19999 in place.
        std::size_t produced = std::min(output.size(), m_overflow.size());
        std::copy_n(m_overflow.begin(), produced, output.begin());
        m_overflow = m_overflow.subspan(produced);
        produced += inflateInto(output.subspan(produced), Target::kCaller, where);

        // Staying ahead lets available() tell whether more is to come. Small requests are then served from the
        // overflow block; for large ones a single byte will do, and the rest goes straight to the caller.
        if (m_overflow.empty() && !m_ended && !output.empty()) {
            const auto block = ensure(m_overflowBlock, kOverflowBytes, {u"Failed to allocate buffer", where});
            const auto ahead = output.size() < block.size() ? block : block.first(1);
            m_overflow = ahead.first(inflateInto(ahead, Target::kOverflow, where));
        }
        return produced;
    }

    /// Falls short of filling `output` only at the end of the data.
    std::size_t inflateInto(std::span<std::uint8_t> output, Target target, const std::source_location& where)
    {
        // run() shortens both spans by what it consumed and produced, so the count is the original
        // size less what remains.
        const std::size_t room = output.size();
        while (!output.empty() && !m_ended) {
            const int result = m_inflater.run(m_input, output);
            if (result == Z_STREAM_END) {
                // A source that verifies its bytes does so at its end, and damage can fake ours.
                while (refill(where)) {
                }
                m_ended = true;
            } else if (result == Z_BUF_ERROR && m_input.empty()) {
                // zlib returns Z_BUF_ERROR when it can make no progress. With the input used up,
                // as on the very first pass, that only means more is needed. If the source has
                // ended as well, a stop between two blocks counts as the end of the data, while a
                // stop inside one is an error.
                m_ended = !refill(where);
                if (m_ended && !m_inflater.betweenBlocks())
                    throwZlibError(Z_DATA_ERROR, target, where);
            } else if (result != Z_OK) {
                throwZlibError(result, target, where);
            }
        }
        return room - output.size();
    }

    // Overwrites the input block, so it may run only when the bytes left in m_input are used up or
    // no longer wanted. A short read is fine; only an empty one means the source has ended.
    // readWithin() keeps the count within the block, which first() requires.
    bool refill(const std::source_location& where)
    {
        const auto block = ensure(m_inputBlock, kInputBytes, {u"Failed to allocate input buffer", where});
        m_input = block.first(readWithin(*m_source, block.data(), block.size()));
        return !m_input.empty();
    }

    std::unique_ptr<GVZInputStream> m_source;
    Inflater m_inflater;
    Block m_inputBlock;
    Block m_overflowBlock;
    std::span<const std::uint8_t> m_input;    // read, not yet inflated
    std::span<const std::uint8_t> m_overflow; // inflated, not yet delivered
    bool m_ended = false;
    std::exception_ptr m_failure;
};

GVZDecompressingInputStream::GVZDecompressingInputStream(std::unique_ptr<GVZInputStream> source)
    : m_decoder(source ? allocate<Decoder>(u"Failed to allocate inflater", std::move(source)) : nullptr)
{}

// Defined here because unique_ptr needs the complete Decoder type to destroy it.
GVZDecompressingInputStream::~GVZDecompressingInputStream() = default;

std::size_t GVZDecompressingInputStream::available() const
{
    return decoder().available();
}

std::size_t GVZDecompressingInputStream::read(void* buffer, std::size_t bytes)
{
    return decoder().read({static_cast<std::uint8_t*>(buffer), bytes}, std::source_location::current());
}

std::int32_t GVZDecompressingInputStream::seek(SeekOrigin, std::int32_t)
{
    throw GVZNotImplementedException(u"Seeking not permitted on this stream");
}

// A missing source or an inflater that did not initialize shows up here, at first use, and not in
// the constructor. The default argument is evaluated at the call, so the exception carries the
// location of the calling method.
GVZDecompressingInputStream::Decoder& GVZDecompressingInputStream::decoder(const std::source_location& where) const
{
    if (!m_decoder || !m_decoder->ready())
        throw GVZIOException(u"Decompression stream failed to initialize", where);
    return *m_decoder;
}

} // namespace GVZCore
