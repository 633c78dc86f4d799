/*
 * Times the decompression of one compressed run through the K2D stream context, against zlib on
 * the same plain bytes. RunInMemory feeds the run to the context by a read callback and asks for
 * the plain bytes in small requests; compareRun builds the run in either form and hands both sides
 * to compareUnpackers.
 */
#include "k2dtoolkit/Runs.h"

#include "Bytes.h"
#include "k2dtoolkit/Stream_Context.h"

#include <array>

namespace Bench {
namespace {

constexpr std::size_t kRequest = 4096;
constexpr std::size_t kRunSize = 4096 * kRequest;
// The LZ data is written for this version and the reader is set to it, as major 6 and minor 0, so
// the two have to change together.
constexpr int kVersion = 600;

/// A stream in memory that is one run.
class RunInMemory final : public KT_Stream_Context
{
public:
    RunInMemory(std::string_view bytes, int mode) : KT_Stream_Context({.read = readSource}), m_bytes(bytes)
    {
        set_version(kVersion / 100, kVersion % 100);
        set_decompression_mode(mode);
    }

    // The size must be exactly that of the plain text, since the end of the run is expected right
    // after it.
    void unpack(std::size_t size, const Sink& sink)
    {
        std::array<char, kRequest> buffer;
        while (size > 0) {
            const std::size_t count = std::min(size, kRequest);
            require(read(static_cast<int>(count), buffer.data()) == KT_Result::Success, "the run is read");
            sink({buffer.data(), count});
            size -= count;
        }
        // Asking for one more byte makes the stream go past the end of the run, where it has to
        // report the end and have left compressed mode.
        require(read(1, buffer.data()) == KT_Result::End_Of_Stream && !in_compressed_run(), "the run ends");
    }

private:
    static KT_Result readSource(KT_Stream_Context& context, int count, int& delivered, void* destination)
    {
        std::string_view& bytes = static_cast<RunInMemory&>(context).m_bytes;
        // copy delivers what is left when that is less than the count. Zero bytes mean the end of
        // the stream.
        delivered = static_cast<int>(bytes.copy(static_cast<char*>(destination), count));
        bytes.remove_prefix(delivered);
        return delivered > 0 ? KT_Result::Success : KT_Result::End_Of_Stream;
    }

    std::string_view m_bytes;
};

/// The floor is zlib on the same plain bytes, fed `feed` bytes at a time.
void compareRun(benchmark::State& state, int mode, std::size_t feed)
{
    const std::string plain = drawing(scaled(kRunSize));
    const std::string zlib = TestSupport::zlibRun(plain, /*withDictionary=*/false);
    // The brace follows the compressed data as plain text and closes the run.
    const std::string run =
        (mode == KT_Stream_Context::kZLib_Compression ? zlib : TestSupport::lzRun(plain, kVersion)) + '}';

    const auto work = [&](const Sink& sink) { RunInMemory(run, mode).unpack(plain.size(), sink); };
    const auto floor = [&](const Sink& sink) {
        // Unlike a zip entry, this data carries the zlib header, and the inflater must be told so.
        BareInflater inflater(BareInflater::kWithHeader, kRequest);
        for (std::size_t at = 0; at < zlib.size(); at += feed)
            inflater.feed(std::string_view(zlib).substr(at, feed), sink);
    };
    compareUnpackers(state, plain, work, floor);
}

} // namespace

void addRunFigures()
{
    addFigure("k2d/lz", {"a 16 MiB K2D run in the LZ form, in 4 KiB requests", "zlib on the same plain bytes", 1.0},
              [](benchmark::State& state) { compareRun(state, KT_Stream_Context::kLZ_Compression, kRunSize); });
    addFigure("k2d/zlib", {"the same in the zlib form", "zlib, fed 512 bytes at a time", 1.15},
              [](benchmark::State& state) { compareRun(state, KT_Stream_Context::kZLib_Compression, 512); });
}

} // namespace Bench
