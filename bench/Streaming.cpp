/*
 * Measures the peak memory of loading a sheet whose drawing is far larger than the memory allowed.
 * writeHugePackage makes the package by repeating one compressed block inside the frame of a small
 * archive, so the large drawing exists nowhere but on disk. The probe then loads it in a process
 * of its own and gets the expected CRC along with the path.
 */
#include "Bytes.h"
#include "gvzcore/zip/ZipFileDescriptor.h"
#include "support/Drawings.h"
#include "support/Files.h"

#include <fstream>

namespace Bench {
namespace {

using namespace TestSupport;

/// Deflate data that refers to nothing before it and ends on a byte, so that copies of it can follow one another.
std::string repeatableDeflate(std::string_view plain)
{
    constexpr int kMemoryLevel = 8;
    z_stream zlib{};
    require(deflateInit2(&zlib, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, kMemoryLevel, Z_DEFAULT_STRATEGY) ==
                Z_OK,
            "zlib starts");
    std::string data(plain.size(), '\0');
    zlib.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.data()));
    zlib.avail_in = static_cast<uInt>(plain.size());
    zlib.next_out = reinterpret_cast<Bytef*>(data.data());
    zlib.avail_out = static_cast<uInt>(data.size());
    // A full flush ends on a byte boundary and resets the dictionary, yet does not mark the last
    // block. Z_FINISH would, and a reader would stop after the first copy.
    deflate(&zlib, Z_FULL_FLUSH);
    data.resize(zlib.total_out);
    deflateEnd(&zlib);
    return data;
}

void addToField(std::string& archive, std::size_t at, std::size_t amount)
{
    // Adds to a little-endian 32-bit field, with the carry kept in amount. Adding 0x20 to a field
    // of 0xF0 gives 0x110: 0x10 is stored, and the 1 left after the shift goes into the next byte.
    for (std::size_t i = at; i < at + sizeof(std::uint32_t); ++i, amount >>= 8) {
        amount += static_cast<unsigned char>(archive[i]);
        archive[i] = static_cast<char>(amount);
    }
}

/// Writes a package whose one drawing is `copies` of the block, without ever holding that. Returns the drawing's CRC.
uLong writeHugePackage(const std::filesystem::path& path, const std::string& block, std::size_t copies)
{
    uLong crc = 0;
    // The CRC is that of the plain text of all copies, as the zip records want it, and not of the
    // packed bytes.
    for (std::size_t i = 0; i < copies; ++i)
        crc = crcOf(block, crc);

    // A small package lends its header and its manifest, and is zipped again around a drawing that has only its end.
    const PackageBuilder::Section sheet = sheetDrawing("sheet", block);
    const std::string small = PackageBuilder().section(sheet).bytes();
    const std::string header = small.substr(0, small.find("PK\3\4"));
    GVZCore::GVZZipFileDescriptor lender(streamOver(small));
    lender.open();
    // Deflate data for nothing: it adds no bytes, but its final block ends the stream after the
    // copies.
    const std::string lastBlock = deflated("");
    std::string frame = header + zipArchive({{"manifest.xml", readAll(*lender.unzip(u"manifest.xml"))},
                                             {"sheet/descriptor.xml", sheet.descriptor},
                                             {.name = "sheet/page.k2d",
                                              .recordedCRC = crc,
                                              .recordedSize = copies * block.size(),
                                              .rawData = lastBlock}},
                                            static_cast<std::uint32_t>(header.size()));

    constexpr std::size_t kPackedSizeInHeader = 18;
    constexpr std::size_t kPackedSizeInDirectory = 20;
    constexpr std::size_t kDirectoryOffsetInEnd = 16;
    const std::string packed = repeatableDeflate(block);
    const std::size_t drawingHeader = frame.rfind("PK\3\4");
    // The drawing is the last entry, so its data ends where the directory begins.
    const std::size_t drawingData = frame.find("PK\1\2", drawingHeader) - lastBlock.size();
    // The sizes and the offset already fit the small frame, so the length of the copies is added
    // to them. No other entry lies behind the drawing, so none of their offsets change.
    addToField(frame, drawingHeader + kPackedSizeInHeader, copies * packed.size());
    addToField(frame, frame.rfind("PK\1\2") + kPackedSizeInDirectory, copies * packed.size());
    addToField(frame, frame.rfind("PK\5\6") + kDirectoryOffsetInEnd, copies * packed.size());

    std::ofstream file(path, std::ios::binary);
    file << frame.substr(0, drawingData);
    for (std::size_t i = 0; i < copies; ++i)
        file << packed;
    file << frame.substr(drawingData) << std::flush;
    // The flush above comes first, so that a full disk shows here and not after the check.
    require(file.good(), "the package is written");
    return crc;
}

void streamingPeak(benchmark::State& state)
{
    const TempFolder folder;
    const std::filesystem::path path = folder.path() / "huge.gvz";
    // 1024 copies of 1 MiB make 1 GiB, which the 32-bit size fields can still hold. Tiny runs make
    // ten copies.
    const uLong crc = writeHugePackage(path, drawing(kMiB), scaled(1024));
    probeMemory(state, "stream '" + path.string() + "' " + std::to_string(crc), kMiB);
}

} // namespace

void addStreamingFigure()
{
    addFigure("streaming", {"the peak of loading a sheet with a 1 GiB stream", "", 64, "MiB"}, streamingPeak);
}

} // namespace Bench
