/*
 * Turns the fixed parts of zip records into structs, and entry names into the form in which they
 * are compared. Each constructor runs a FieldReader over its record from front to back, so the
 * order of its statements is the layout on disk. Fields that are all ones can be filled afterwards
 * from the zip64 field of the extra field, as long as the value fits 32 bits. Signatures are
 * stored here but not checked.
 */
#include "gvzcore/zip/ZipFormat.h"

#include "platform/windows/Unicode.h"

#include <algorithm>
#include <initializer_list>
#include <optional>

namespace GVZCore {
namespace {

/// Takes little-endian fields off the front of a record.
class FieldReader
{
public:
    explicit FieldReader(std::span<const std::uint8_t> record) noexcept : m_rest(record) {}

    // The length is not checked, so the caller must know that the record is long enough.
    void skip(std::size_t bytes) noexcept { m_rest = m_rest.subspan(bytes); }

    // Built byte by byte, so neither alignment nor the machine's byte order matters: 50 4B gives
    // 0x4B50.
    std::uint16_t zipGetShort() noexcept
    {
        const auto value = static_cast<std::uint16_t>(m_rest[0] | m_rest[1] << 8);
        skip(2);
        return value;
    }

    std::uint32_t zipGetLong() noexcept
    {
        // Two statements, because the operands of a single expression could be evaluated in either
        // order.
        const std::uint32_t low = zipGetShort();
        const std::uint32_t high = zipGetShort();
        return low | high << 16;
    }

    std::uint64_t zipGetLongLong() noexcept
    {
        const std::uint64_t low = zipGetLong();
        const std::uint64_t high = zipGetLong();
        return low | high << 32;
    }

    // Takes 26 bytes. With the signature that makes the 30 of a local header; the central record
    // has two more bytes before them and 14 after, 46 in all.
    void get(tZipEntryFields& fields) noexcept
    {
        fields.versionNeeded = zipGetShort();
        fields.flags = zipGetShort();
        fields.method = zipGetShort();
        fields.dosDate = zipGetLong();
        fields.crc = zipGetLong();
        fields.compressedSize = zipGetLong();
        fields.uncompressedSize = zipGetLong();
        fields.nameLength = zipGetShort();
        fields.extraLength = zipGetShort();
    }

private:
    std::span<const std::uint8_t> m_rest;
};

constexpr std::size_t kPairBytes = 6;
constexpr std::uint16_t kCountInZip64 = 0xFFFF;
constexpr std::uint32_t kSizeInZip64 = 0xFFFFFFFF;
constexpr std::size_t kValueBytes = 8;

/// The values of the zip64 field of an extra field; nothing when it has none or a field runs past its end.
std::optional<std::span<const std::uint8_t>> zip64Values(std::span<const std::uint8_t> extra) noexcept
{
    constexpr std::uint16_t kZip64Field = 0x0001;
    constexpr std::size_t kFieldHeaderBytes = 4;
    while (extra.size() >= kFieldHeaderBytes) {
        FieldReader fieldHeader(extra);
        const std::uint16_t id = fieldHeader.zipGetShort();
        const std::size_t fieldBytes = fieldHeader.zipGetShort();
        // The loop condition keeps this subtraction from wrapping. Each turn drops at least the
        // four header bytes, so even empty fields bring the end nearer.
        if (fieldBytes > extra.size() - kFieldHeaderBytes)
            return std::nullopt;
        if (id == kZip64Field)
            return extra.subspan(kFieldHeaderBytes, fieldBytes);
        extra = extra.subspan(kFieldHeaderBytes + fieldBytes);
    }
    return std::nullopt;
}

/// Replaces each of `targets` that is 0xFFFFFFFF by the next value, in order; one that is not has its place passed
/// over when `placeForEach`. False when the values run out or one needs more than 32 bits.
bool takeZip64Values(std::span<const std::uint8_t> values, std::initializer_list<std::uint32_t*> targets,
                     bool placeForEach) noexcept
{
    // With targets of 0xFFFFFFFF, 100 and 0xFFFFFFFF and no place for each, the first value goes
    // to the first target and the second to the third.
    for (std::uint32_t* target : targets) {
        if (*target != kSizeInZip64) {
            // Not checked, so a caller that passes true must have eight bytes for each target.
            if (placeForEach)
                values = values.subspan(kValueBytes);
            continue;
        }
        if (values.size() < kValueBytes)
            return false;
        FieldReader value(values);
        const std::uint32_t low = value.zipGetLong();
        if (value.zipGetLong() != 0)
            return false;
        *target = low;
        values = values.subspan(kValueBytes);
    }
    return true;
}

/// Whether `text` begins with a high and a low surrogate of three bytes each.
bool startsWithPair(std::string_view text)
{
    // High surrogates begin with ED A0 to ED AF, low ones with ED B0 to ED BF. U+1F600 comes as ED
    // A0 BD ED B8 80 and is joined to F0 9F 98 80.
    return text.size() >= kPairBytes && text[0] == '\xED' && (text[1] & 0xF0) == 0xA0 && (text[2] & 0xC0) == 0x80 &&
           text[3] == '\xED' && (text[4] & 0xF0) == 0xB0 && (text[5] & 0xC0) == 0x80;
}

void appendJoinedPair(std::string& out, std::string_view pair)
{
    std::u16string units;
    Unicode::decodeUTF8(pair, [&](char16_t unit) { units += unit; });
    std::u16string_view rest = units;
    Unicode::encodeUTF8(Unicode::takeCodePoint(rest), [&](char byte) { out += byte; });
}

} // namespace

tZipDate tZipEntryFields::date() const noexcept
{
    constexpr int kFirstYear = 1980;
    // A low half of 0x6B2E holds 14, 25 and 13, which is second 28, minute 25 and hour 13. Seconds
    // are kept in twos, so odd ones cannot occur. A dosDate of zero gives day 0 and month -1.
    const auto bits = [this](int first, int count) { return static_cast<int>(dosDate >> first & ((1U << count) - 1)); };
    return {.second = 2 * bits(0, 5),
            .minute = bits(5, 6),
            .hour = bits(11, 5),
            .day = bits(16, 5),
            .month = bits(21, 4) - 1,
            .year = bits(25, 7) + kFirstYear};
}

tZipLocalHeader::tZipLocalHeader(std::span<const std::uint8_t, kBytes> bytes) noexcept
{
    FieldReader fields(bytes);
    signature = fields.zipGetLong();
    fields.get(*this);
}

bool tZipLocalHeader::leavesSizesToZip64() const noexcept
{
    return compressedSize == kSizeInZip64 || uncompressedSize == kSizeInZip64;
}

bool tZipLocalHeader::takeZip64Sizes(std::span<const std::uint8_t> extra) noexcept
{
    // If both sizes are left to a field with a single value, uncompressedSize has already changed
    // when this returns false, so the header must then be dropped.
    const std::optional<std::span<const std::uint8_t>> values = zip64Values(extra);
    // A local header's field has a place for each size, even one that is not left to it. A field with room for
    // only one value holds the one that is left there.
    return values && takeZip64Values(*values, {&uncompressedSize, &compressedSize}, values->size() >= 2 * kValueBytes);
}

tZipFileInfo::tZipFileInfo(std::span<const std::uint8_t, kBytes> bytes) noexcept
{
    FieldReader fields(bytes);
    signature = fields.zipGetLong();
    versionMadeBy = fields.zipGetShort();
    fields.get(*this);
    commentLength = fields.zipGetShort();
    startDisk = fields.zipGetShort();
    internalAttributes = fields.zipGetShort();
    externalAttributes = fields.zipGetLong();
    localHeaderOffset = fields.zipGetLong();
}

bool tZipFileInfo::leavesFieldsToZip64() const noexcept
{
    return compressedSize == kSizeInZip64 || uncompressedSize == kSizeInZip64 || localHeaderOffset == kSizeInZip64;
}

void tZipFileInfo::takeZip64Fields(std::span<const std::uint8_t> extra) noexcept
{
    const std::optional<std::span<const std::uint8_t>> values = zip64Values(extra);
    // Works on a copy, since takeZip64Values() can fail after it has replaced some of its targets.
    tZipFileInfo taken = *this;
    if (values &&
        takeZip64Values(*values, {&taken.uncompressedSize, &taken.compressedSize, &taken.localHeaderOffset}, false))
        *this = taken;
}

tZipEndRecord::tZipEndRecord(std::span<const std::uint8_t, kBytes> bytes) noexcept
{
    FieldReader fields(bytes);
    signature = fields.zipGetLong();
    disk = fields.zipGetShort();
    directoryDisk = fields.zipGetShort();
    fields.skip(2); // entries on this disk
    entryCount = fields.zipGetShort();
    directoryBytes = fields.zipGetLong();
    directoryOffset = fields.zipGetLong();
    commentLength = fields.zipGetShort();
}

bool tZipEndRecord::leavesFieldsToZip64() const noexcept
{
    // An archive of exactly 65535 entries also gives true, so true alone does not prove that there
    // is a zip64 end record.
    return disk == kCountInZip64 || directoryDisk == kCountInZip64 || entryCount == kCountInZip64 ||
           directoryBytes == kSizeInZip64 || directoryOffset == kSizeInZip64;
}

tZip64Locator::tZip64Locator(std::span<const std::uint8_t, kBytes> bytes) noexcept
{
    FieldReader fields(bytes);
    signature = fields.zipGetLong();
    fields.skip(4); // the disk of the zip64 end record
    endRecordOffset = fields.zipGetLongLong();
}

tZip64EndRecord::tZip64EndRecord(std::span<const std::uint8_t, kBytes> bytes) noexcept
{
    signature = FieldReader(bytes).zipGetLong();
}

void zipAppendNormalizedName(std::string& out, std::string_view name)
{
    // For a name of separators only, the search gives npos, which the minimum turns into the whole
    // length, so "///" becomes empty.
    name.remove_prefix(std::min(name.find_first_not_of("/\\"), name.size()));
    while (!name.empty()) {
        if (startsWithPair(name)) {
            appendJoinedPair(out, name.substr(0, kPairBytes));
            name.remove_prefix(kPairBytes);
        } else {
            // Swapping single bytes cannot break a character, as 0x2F never occurs inside a longer
            // UTF-8 sequence. Case, doubled inner separators and malformed bytes stay as they are.
            out += name.front() == '/' ? '\\' : name.front();
            name.remove_prefix(1);
        }
    }
}

} // namespace GVZCore
