#pragma once

#include "Figure.h"

#include <zlib.h>

#include <string_view>

// What the benchmarks that unpack bytes have in common.
namespace Bench {

inline constexpr std::size_t kMiB = 1 << 20;

/// Exactly that many bytes of opcodes, the same on every run, with coordinates that wander as a drawing's do.
std::string drawing(std::size_t bytes);

using Sink = std::function<void(std::string_view)>;
/// Hands everything that it unpacks to the sink.
using Unpacker = std::function<void(const Sink&)>;

/// compare() for two that must both give `plain`. Their bytes are checked beforehand, and only counted when timed.
void compareUnpackers(benchmark::State& state, std::string_view plain, const Unpacker& work, const Unpacker& floor);

/// zlib with nothing around it.
class BareInflater
{
public:
    static constexpr int kRaw = -MAX_WBITS;
    static constexpr int kWithHeader = MAX_WBITS;

    BareInflater(int form, std::size_t request);
    BareInflater(const BareInflater&) = delete;
    BareInflater& operator=(const BareInflater&) = delete;
    ~BareInflater();

    /// Hands on all that the input expands to, at most one request at a time.
    void feed(std::string_view input, const Sink& sink);

private:
    z_stream m_stream{};
    std::string m_output;
};

uLong crcOf(std::string_view bytes, uLong soFar = 0);

} // namespace Bench
