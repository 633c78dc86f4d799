#include "gvzcore/zip/Inflater.h"

#include <algorithm>
#include <limits>

namespace GVZCore {
namespace {

constexpr int kRawDeflate = -MAX_WBITS;
constexpr int kAtBlockBoundary = 128; // a bit of z_stream::data_type

uInt countFor(std::size_t bytes)
{
    return static_cast<uInt>(std::min<std::size_t>(bytes, std::numeric_limits<uInt>::max()));
}

} // namespace

Inflater::Inflater() noexcept : m_ready(inflateInit2_(&m_stream, kRawDeflate, ZLIB_VERSION, sizeof m_stream) == Z_OK) {}

Inflater::~Inflater()
{
    if (m_ready)
        inflateEnd(&m_stream);
}

int Inflater::run(std::span<const std::uint8_t>& input, std::span<std::uint8_t>& output) noexcept
{
    m_stream.next_in = const_cast<Bytef*>(input.data());
    m_stream.avail_in = countFor(input.size());
    m_stream.next_out = output.data();
    m_stream.avail_out = countFor(output.size());

    const int result = inflate(&m_stream, Z_SYNC_FLUSH);

    input = input.subspan(m_stream.next_in - input.data());
    output = output.subspan(m_stream.next_out - output.data());
    // A call that makes no progress no longer reports the boundary that it still stands on.
    if (result != Z_BUF_ERROR)
        m_betweenBlocks = m_stream.data_type & kAtBlockBoundary;
    return result;
}

} // namespace GVZCore
