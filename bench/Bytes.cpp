/*
 * Supplies the input text, the zlib floor and the check that the unpacking benchmarks share.
 * compareUnpackers runs each side once to compare its bytes, then passes compare() trials that
 * count bytes and time the run.
 */
#include "Bytes.h"

#include <random>

namespace Bench {

std::string drawing(std::size_t bytes)
{
    constexpr int kNodes = 5000;
    constexpr int kLayers = 12;
    constexpr int kNodesInALayer = 40;

    std::minstd_rand noise;
    const auto below = [&](int limit) { return static_cast<int>(noise() % limit); };
    int x = 50'000;
    int y = 50'000;
    const auto nextPoint = [&] {
        int& moved = below(2) == 0 ? x : y;
        // A step is a multiple of 5 from -500 to 500. abs turns a coordinate back at zero: 10
        // moved by -25 becomes 15.
        moved = std::abs(moved + 5 * (below(201) - 100));
        return " " + std::to_string(x) + " " + std::to_string(y);
    };

    std::string text;
    for (int node = 0;; ++node) {
        std::string opcodes = node % kNodesInALayer ? "" : "(Layer \"Level " + std::to_string(below(kLayers)) + "\")\n";
        opcodes += "(Node " + std::to_string(node % kNodes) + nextPoint();
        // A statement of its own fixes the order of the two calls. Within one expression it would
        // be up to the compiler, and so would the text.
        opcodes += nextPoint() + ")\n";
        if (text.size() + opcodes.size() > bytes)
            break;
        text += opcodes;
    }
    // An opcode that does not fit is left out whole, and spaces fill the gap.
    text.resize(bytes, ' ');
    return text;
}

void compareUnpackers(benchmark::State& state, std::string_view plain, const Unpacker& work, const Unpacker& floor)
{
    const auto checked = [plain](const Unpacker& unpack) -> Trial {
        std::string all;
        unpack([&](std::string_view bytes) { all += bytes; });
        require(all == plain, "the bytes are right");

        // Holds a view and a reference, not copies, so it must run before compareUnpackers
        // returns.
        return [plain, &unpack] {
            std::size_t count = 0;
            const double seconds = timed([&] { unpack([&](std::string_view bytes) { count += bytes.size(); }); });
            require(count == plain.size(), "every byte comes");
            return seconds;
        };
    };
    compare(state, checked(work), checked(floor));
}

BareInflater::BareInflater(int form, std::size_t request) : m_output(request, '\0')
{
    require(inflateInit2(&m_stream, form) == Z_OK, "zlib starts");
}

BareInflater::~BareInflater()
{
    inflateEnd(&m_stream);
}

void BareInflater::feed(std::string_view input, const Sink& sink)
{
    m_stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
    m_stream.avail_in = static_cast<uInt>(input.size());
    do {
        m_stream.next_out = reinterpret_cast<Bytef*>(m_output.data());
        m_stream.avail_out = static_cast<uInt>(m_output.size());
        const int status = inflate(&m_stream, Z_NO_FLUSH);
        // Z_BUF_ERROR is expected: when the output exactly filled the buffer, the loop goes round
        // once more and may find nothing left. The sink then gets an empty view.
        require(status == Z_OK || status == Z_STREAM_END || status == Z_BUF_ERROR, "zlib inflates");
        sink({m_output.data(), m_output.size() - m_stream.avail_out});
    } while (m_stream.avail_out == 0);
}

uLong crcOf(std::string_view bytes, uLong soFar)
{
    return crc32_z(soFar, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size());
}

} // namespace Bench
