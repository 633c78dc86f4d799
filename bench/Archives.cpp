/*
 * Times reading from zip archives against bare floors in three cases: a large deflated entry, an
 * encrypted resource and many small entries. Each case writes its archive to a temporary folder
 * and wraps the toolkit's path and the floor in two callables that push plain bytes into a sink.
 * compareUnpackers then checks the bytes of both and times them. The callables capture locals by
 * reference, so they must not outlive the function that makes them.
 */
#include "Bytes.h"
#include "gvz/package/Manifest.h"
#include "gvz/package/Role.h"
#include "gvz/package/Section.h"
#include "gvzcore/zip/ZipFileDescriptor.h"
#include "host/package/PackageReader.h"
#include "support/Drawings.h"
#include "support/Files.h"

#include <zip.h>

#include <algorithm>
#include <array>
#include <random>

// Our side reads files, as a viewer does. The bare floors have their input in memory.
namespace Bench {
namespace {

using namespace GVZToolkit;
using namespace TestSupport;

constexpr std::size_t kRequest = 16384;
constexpr std::size_t kEntrySize = 64 * kMiB;

/// `read` fills a buffer as GVZInputStream::read does.
template <class Read>
void drain(Read read, const Sink& sink)
{
    std::array<char, kRequest> buffer;
    // Zero ends the loop. The count is unsigned, so a reader that signals failure with -1 has to
    // turn that into zero first.
    while (const std::size_t count = read(buffer.data(), buffer.size()))
        sink({buffer.data(), count});
}

void drainStream(GVZInputStream& stream, const Sink& sink)
{
    drain([&](char* buffer, std::size_t size) { return stream.read(buffer, size); }, sink);
}

/// The traditional zip cipher as one plain loop.
class BareCipher
{
public:
    explicit BareCipher(std::string_view password)
    {
        for (const char byte : password)
            update(byte);
    }

    // The keys carry on from call to call, so the blocks of one stream must come in order and
    // without gaps. The output needs room for as many bytes as the input has.
    void decrypt(std::string_view input, char* output)
    {
        BareCipher keys = *this; // stays in registers
        for (const char byte : input) {
            const std::uint32_t seed = keys.m_third | 2;
            // The key byte is bits 8 to 15 of the product; the cast drops the rest. A third key of
            // 0x34567890 gives the seed 0x34567892, the product ends in 0xABD6, and the input byte
            // is XORed with 0xAB.
            const auto plain = static_cast<char>(byte ^ (seed * (seed ^ 1) >> 8));
            *output++ = plain;
            // The keys advance on the plain byte, not on the encrypted one, so one wrong byte
            // garbles what follows.
            keys.update(plain);
        }
        *this = keys;
    }

private:
    // Each key takes in the new value of the one before it, so the three lines cannot change
    // places.
    void update(char plain)
    {
        // The mask also undoes the sign extension of a negative char, which would otherwise index
        // outside the 256 entries.
        m_first = m_table[(m_first ^ plain) & 0xFF] ^ m_first >> 8;
        m_second = (m_second + (m_first & 0xFF)) * 134775813 + 1;
        m_third = m_table[(m_third ^ m_second >> 24) & 0xFF] ^ m_third >> 8;
    }

    // zlib owns this table. The initializers run before the constructor's body, which already
    // needs the table and the starting keys to mix in the password.
    const z_crc_t* m_table = get_crc_table();
    std::uint32_t m_first = 0x12345678;
    std::uint32_t m_second = 0x23456789;
    std::uint32_t m_third = 0x34567890;
};

void deflatedEntry(benchmark::State& state)
{
    const std::string plain = drawing(scaled(kEntrySize));
    const std::string packed = deflated(plain);
    const uLong crc = crcOf(plain);
    const TempFolder folder;
    const GVZFile file =
        folder.write("large.zip", zipArchive({{.name = "entry", .content = plain, .rawData = packed}}));

    const auto work = [&](const Sink& sink) {
        // Opened anew in each run, so the time to open the archive counts too.
        GVZZipFileDescriptor archive(file);
        archive.open();
        drainStream(*archive.unzip(u"entry"), sink);
    };
    const auto floor = [&](const Sink& sink) {
        uLong found = 0;
        BareInflater(BareInflater::kRaw, kRequest).feed(packed, [&](std::string_view bytes) {
            // Chaining the CRC from piece to piece, starting at zero, gives the same value as one
            // pass over the whole entry.
            found = crcOf(bytes, found);
            sink(bytes);
        });
        require(found == crc, "the CRC is right");
    };
    compareUnpackers(state, plain, work, floor);
}

void encryptedEntry(benchmark::State& state)
{
    // The probe is part of the expected plain text, so both sides have to deliver it in front of
    // the drawing.
    const std::string plain = kPasswordProbe + drawing(scaled(kEntrySize));
    const std::string packed = encryptedResource(plain, "secret");
    const TempFolder folder;
    // The resource is already deflated and then encrypted, so the zip around it merely stores it.
    // The floor undoes the two in reverse: decrypt, then inflate.
    const GVZFile file = folder.write("secret.gvzx", PackageBuilder(PackageBuilder::Layout::kGVZX)
                                                         .password("secret")
                                                         .compression(Compression::kStored)
                                                         .section(sheetDrawing("sheet", "", "", "-p"))
                                                         .add("sheet/page.k2d", packed)
                                                         .bytes());

    const auto work = [&](const Sink& sink) {
        Host::PackageReader package(file, u"secret");
        // The bytes of all graphics found are joined before they are checked, so a second drawing
        // in the package would fail the comparison.
        for (GVZSection* section : each(package.getManifest()->getSections())) {
            for (GVZResource* resource : each(section->findResourcesByRole(Role::kGraphics2D)))
                drainStream(*resource->getInputStream(), sink);
        }
    };
    const auto floor = [&](const Sink& sink) {
        // Both objects live across the loop, because each block continues the key state and the
        // deflate stream of the last.
        BareCipher cipher("secret");
        BareInflater inflater(BareInflater::kRaw, kRequest);
        std::array<char, kRequest> decrypted;
        for (std::size_t at = 0; at < packed.size(); at += kRequest) {
            // substr cuts the last block short, hence block.size() rather than kRequest below.
            const std::string_view block = std::string_view(packed).substr(at, kRequest);
            cipher.decrypt(block, decrypted.data());
            inflater.feed({decrypted.data(), block.size()}, sink);
        }
    };
    compareUnpackers(state, plain, work, floor);
}

void manyEntries(benchmark::State& state)
{
    constexpr std::size_t kSmallEntry = 200;
    const std::size_t count = scaled(50'000);
    const std::string contents = drawing(count * kSmallEntry);
    std::vector<ZipEntry> entries;
    for (std::size_t i = 0; i < count; ++i) {
        // Fifty entries share a folder: number 120 becomes sheet2/resource120.k2d. The running
        // number keeps the names unique, which lookup by name relies on.
        entries.push_back({"sheet" + std::to_string(i / 50) + "/resource" + std::to_string(i) + ".k2d",
                           contents.substr(i * kSmallEntry, kSmallEntry)});
    }
    const TempFolder folder;
    const GVZFile file = folder.write("many.zip", zipArchive(entries));

    // Nobody asks for entries in the order in which they lie.
    std::ranges::shuffle(entries, std::minstd_rand());
    // Joined after the shuffle, because both sides read the entries in the shuffled order and
    // their output must match this text.
    std::string plain;
    for (const ZipEntry& entry : entries)
        plain += entry.content;

    const auto work = [&](const Sink& sink) {
        GVZZipFileDescriptor archive(file);
        archive.open();
        for (const ZipEntry& entry : entries)
            drainStream(*archive.unzip(GVZString(entry.name.c_str())), sink);
    };
    const auto floor = [&](const Sink& sink) {
        // zip_discard closes the archive without writing anything back. unique_ptr does not call
        // it for a null archive.
        const std::unique_ptr<zip_t, void (*)(zip_t*)> archive(
            zip_open((folder.path() / "many.zip").c_str(), ZIP_RDONLY, nullptr), zip_discard);
        require(archive != nullptr, "libzip opens the archive");
        for (const ZipEntry& entry : entries) {
            const std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> opened(
                zip_fopen(archive.get(), entry.name.c_str(), 0), zip_fclose);
            require(opened != nullptr, "libzip finds the entry");
            const auto read = [&](char* buffer, std::size_t size) {
                // zip_fread returns -1 on failure. Clamped to zero, it ends drain early, and the
                // missing bytes then fail the comparison.
                return std::max<zip_int64_t>(zip_fread(opened.get(), buffer, size), 0);
            };
            drain(read, sink);
        }
    };
    compareUnpackers(state, plain, work, floor);
}

} // namespace

void addArchiveFigures()
{
    // The last number is the target for work divided by floor: 1.05 allows five percent more time
    // than the floor takes.
    addFigure("zip/entry", {"a 64 MiB deflated entry, in 16 KiB requests", "zlib's inflate and CRC", 1.05},
              deflatedEntry);
    addFigure("zip/encrypted", {"the same as an encrypted resource", "the bare cipher and inflate", 1.15},
              encryptedEntry);
    addFigure("zip/many", {"opening 50,000 small entries and reading each by name", "libzip", 1.0}, manyEntries);
}

} // namespace Bench
