#pragma once

#include <zlib.h>

#include <cstdint>
#include <span>

namespace GVZCore {

/// zlib's inflation of raw deflate data. Private to this library, which alone sees zlib.
class Inflater
{
public:
    Inflater() noexcept;
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;
    ~Inflater();

    /// False when zlib could not be set up.
    explicit operator bool() const noexcept { return m_ready; }

    /// Takes from the front of `input` and fills the front of `output`, shortening both. Returns zlib's result, which
    /// is Z_BUF_ERROR when nothing could be done without more input.
    int run(std::span<const std::uint8_t>& input, std::span<std::uint8_t>& output) noexcept;

    /// Whether the data so far ends with a whole block, as flushed data does.
    bool betweenBlocks() const noexcept { return m_betweenBlocks; }

private:
    z_stream m_stream{};
    bool m_ready;
    bool m_betweenBlocks = true;
};

} // namespace GVZCore
