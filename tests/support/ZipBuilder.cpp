/*
 * Builds zip archives in memory, with deflated or stored entries, optional password encryption and
 * deliberately wrong header fields. zipArchive() takes each entry's bytes from dataOf(), which
 * compresses first and encrypts second, and writes them after a local header while it gathers the
 * central directory to append at the end. The sizes in the headers come from those finished bytes.
 */
#include "support/PackageBuilder.h"

#include <zlib.h>

#include <array>
#include <random>
#include <stdexcept>

// Shares no code with the library's reading side, so that a mistake there cannot cancel itself out.
namespace TestSupport {
namespace {

constexpr std::uint16_t kVersionNeeded = 20;
// The date is in the upper half: month 1 << 5 | day 1 gives 0x21, with the year counted from 1980.
// The time in the lower half is midnight.
constexpr std::uint32_t kNewYear1980 = 0x00210000;

// The traditional PKZIP stream cipher. Its keys change with each plain byte, so one object serves
// one message, from the first byte on.
class Cipher
{
public:
    explicit Cipher(std::string_view keyString)
    {
        for (const char byte : keyString)
            update(byte);
    }

    char encrypt(char plain)
    {
        // Taken before update(), since a reader must find this key byte before it knows the plain
        // one. With 16 bits the product fits in 32: seed 0x0102 gives 258 * 259 >> 8 = 261, whose
        // low byte 5 is the mask.
        const std::uint32_t seed = (m_keys[2] & 0xFFFF) | 2;
        update(plain);
        return static_cast<char>(plain ^ (seed * (seed ^ 1) >> 8));
    }

private:
    std::uint32_t crcStep(std::uint32_t crc, std::uint32_t byte) const
    {
        return m_table[(crc ^ byte) & 0xFF] ^ crc >> 8;
    }

    void update(char plain)
    {
        // A negative char is sign-extended here, but crcStep() keeps only the low eight bits of
        // the mix.
        m_keys[0] = crcStep(m_keys[0], plain);
        m_keys[1] = (m_keys[1] + (m_keys[0] & 0xFF)) * 134775813 + 1;
        m_keys[2] = crcStep(m_keys[2], m_keys[1] >> 24);
    }

    const z_crc_t* m_table = get_crc_table();
    std::array<std::uint32_t, 3> m_keys{0x12345678, 0x23456789, 0x34567890};
};

std::string littleEndian(std::size_t value, int bytes)
{
    std::string text;
    // Lowest byte first, and higher bytes are dropped: 20 in two bytes is 0x14 0x00.
    for (int i = 0; i < bytes; ++i)
        text += static_cast<char>(value >> 8 * i);
    return text;
}

std::string u16(std::size_t value)
{
    return littleEndian(value, 2);
}

std::string u32(std::size_t value)
{
    return littleEndian(value, 4);
}

std::string dataOf(const ZipEntry& entry, std::uint32_t crc)
{
    // Raw data goes in as it is, even if the entry also asks for compression or a key.
    if (entry.rawData)
        return *entry.rawData;
    std::string data = entry.compression == Compression::kDeflated ? deflated(entry.content) : entry.content;
    // The cipher's header is 12 bytes: 11 of fixed text and the top byte of the CRC, by which a
    // reader can check the password. It uses the real CRC, not `recordedCRC`.
    if (entry.keyString)
        return encrypted("not random." + littleEndian(crc >> 24, 1) + data, *entry.keyString);
    return data;
}

} // namespace

std::string noisyText(std::size_t bytes)
{
    // Seeded with the length, so the same size gives the same text in every run.
    std::minstd_rand noise(static_cast<std::uint32_t>(bytes));
    std::string text(bytes, ' ');
    for (char& letter : text)
        letter = static_cast<char>('a' + noise() % 26);
    return text;
}

std::string deflated(std::string_view plain)
{
    constexpr int kMemoryLevel = 8;
    z_stream stream{};
    // Negative window bits give a bare deflate stream without zlib's header and checksum, as zip
    // entries need.
    if (deflateInit2_(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, kMemoryLevel, Z_DEFAULT_STRATEGY,
                      ZLIB_VERSION, sizeof stream) != Z_OK)
        throw std::runtime_error("zlib could not be set up");
    // Room for the worst case lets a single deflate() call with Z_FINISH reach the end.
    std::string data(deflateBound(&stream, plain.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.data()));
    stream.avail_in = static_cast<uInt>(plain.size());
    stream.next_out = reinterpret_cast<Bytef*>(data.data());
    stream.avail_out = static_cast<uInt>(data.size());
    const int result = deflate(&stream, Z_FINISH);
    data.resize(stream.total_out);
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
        throw std::runtime_error("zlib could not deflate");
    return data;
}

std::string encrypted(std::string_view plain, std::string_view keyString)
{
    Cipher cipher(keyString);
    std::string data(plain);
    for (char& byte : data)
        byte = cipher.encrypt(byte);
    return data;
}

std::string encryptedResource(std::string_view plain, std::string_view password)
{
    // Compression comes first because encrypted bytes hardly shrink. Unlike a zip entry, this has
    // no 12-byte header.
    return encrypted(deflated(plain), password);
}

std::string zipArchive(const std::vector<ZipEntry>& entries, std::uint32_t offsetBias)
{
    std::string archive;
    std::string directory;
    for (const ZipEntry& entry : entries) {
        const auto crc = static_cast<std::uint32_t>(
            crc32_z(0, reinterpret_cast<const Bytef*>(entry.content.data()), entry.content.size()));
        const std::string data = dataOf(entry, crc);
        // The run of fields that both headers share, from the version to the name's length. Flag
        // bit 0 marks encryption.
        const std::string common = u16(kVersionNeeded) + u16(entry.keyString ? 1 : 0) +
                                   u16(entry.compression == Compression::kDeflated ? Z_DEFLATED : 0) +
                                   u32(kNewYear1980) + u32(entry.recordedCRC.value_or(crc)) + u32(data.size()) +
                                   u32(entry.recordedSize.value_or(entry.content.size())) + u16(entry.name.size());

        const std::string noCommentDiskOrAttributes(10, '\0');
        // Must come before the entry is appended, while archive.size() is still the offset of its
        // local header. With a bias of 100 the first entry records 100, though it starts at 0 in
        // the result.
        directory += "PK\1\2" + u16(kVersionNeeded) + common + u16(entry.directoryExtra.size()) +
                     noCommentDiskOrAttributes + u32(offsetBias + archive.size()) + entry.name + entry.directoryExtra;
        archive += "PK\3\4" + common + u16(entry.extra.size()) + entry.name + entry.extra + data;
    }
    const std::string end = "PK\5\6" + u32(0) + u16(entries.size()) + u16(entries.size()) + u32(directory.size()) +
                            u32(offsetBias + archive.size()) + u16(0);
    return std::move(archive) + directory + end;
}

} // namespace TestSupport
