#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The records of a zip archive. Each is made from exactly its fixed part, so parsing cannot run out of bytes.
namespace GVZCore {

/// When an entry was last changed, in its writer's local time. Nothing is checked.
struct tZipDate
{
    int second;
    int minute;
    int hour;
    int day;
    int month; // from 0
    int year;
};

/// What the central directory and the local header both say of an entry.
struct tZipEntryFields
{
    static constexpr std::uint16_t kEncrypted = 0x1;
    static constexpr std::uint16_t kSizesFollowData = 0x8;
    static constexpr std::uint16_t kStored = 0;
    static constexpr std::uint16_t kDeflated = 8;

    std::uint16_t versionNeeded = 0;
    std::uint16_t flags = 0;
    std::uint16_t method = 0;
    std::uint32_t dosDate = 0;
    std::uint32_t crc = 0;
    std::uint32_t compressedSize = 0;
    std::uint32_t uncompressedSize = 0;
    std::uint16_t nameLength = 0;
    std::uint16_t extraLength = 0;

    bool encrypted() const noexcept { return flags & kEncrypted; }
    tZipDate date() const noexcept;
};

/// Precedes an entry's name, extra field and data.
struct tZipLocalHeader : tZipEntryFields
{
    static constexpr std::size_t kBytes = 30;
    static constexpr std::uint32_t kSignature = 0x04034b50;

    explicit tZipLocalHeader(std::span<const std::uint8_t, kBytes> bytes) noexcept;

    /// Whether a size is 0xFFFFFFFF, which leaves it to the zip64 field of the extra field.
    bool leavesSizesToZip64() const noexcept;
    /// Takes those sizes from `extra`, the whole extra field, whose zip64 field holds the uncompressed and then the
    /// compressed size, and each is taken only when it is left there. False when there is no such field, it is short,
    /// or a size needs more than 32 bits.
    bool takeZip64Sizes(std::span<const std::uint8_t> extra) noexcept;

    std::uint32_t signature;
};

/// An entry's record in the central directory; its name, extra field and comment follow.
struct tZipFileInfo : tZipEntryFields
{
    static constexpr std::size_t kBytes = 46;
    static constexpr std::uint32_t kSignature = 0x02014b50;

    explicit tZipFileInfo(std::span<const std::uint8_t, kBytes> bytes) noexcept;

    std::size_t recordBytes() const noexcept { return kBytes + nameLength + extraLength + commentLength; }

    /// Whether a size or the local header offset is 0xFFFFFFFF, which leaves it to the zip64 field of the extra field.
    bool leavesFieldsToZip64() const noexcept;
    /// Takes those from `extra`, the record's extra field, whose zip64 field holds the uncompressed size, the
    /// compressed size and the offset, each only when it is left there. The record stays as it was when there is no
    /// such field, it is short, or a value needs more than 32 bits.
    void takeZip64Fields(std::span<const std::uint8_t> extra) noexcept;

    std::uint32_t signature;
    std::uint16_t versionMadeBy;
    std::uint16_t commentLength;
    std::uint16_t startDisk;
    std::uint16_t internalAttributes;
    std::uint32_t externalAttributes;
    std::uint32_t localHeaderOffset;
};

/// Ends the archive, but for a comment.
struct tZipEndRecord
{
    static constexpr std::size_t kBytes = 22;
    static constexpr std::uint32_t kSignature = 0x06054b50;

    explicit tZipEndRecord(std::span<const std::uint8_t, kBytes> bytes) noexcept;

    /// Whether a field is all ones, which leaves it to the zip64 end record.
    bool leavesFieldsToZip64() const noexcept;

    std::uint32_t signature;
    std::uint16_t disk;
    std::uint16_t directoryDisk;
    std::uint16_t entryCount;
    std::uint32_t directoryBytes;
    std::uint32_t directoryOffset;
    std::uint16_t commentLength;
};

/// Stands right before the end record of an archive whose directory the zip64 end record describes, and says where
/// that record is.
struct tZip64Locator
{
    static constexpr std::size_t kBytes = 20;
    static constexpr std::uint32_t kSignature = 0x07064b50;

    explicit tZip64Locator(std::span<const std::uint8_t, kBytes> bytes) noexcept;

    std::uint32_t signature;
    std::uint64_t endRecordOffset; // from the archive's start
};

/// The fixed part of the zip64 end record, of which only the signature is read.
struct tZip64EndRecord
{
    static constexpr std::size_t kBytes = 56;
    static constexpr std::uint32_t kSignature = 0x06064b50;

    explicit tZip64EndRecord(std::span<const std::uint8_t, kBytes> bytes) noexcept;

    std::uint32_t signature;
};

/// Appends the form in which entry names are compared: no leading separators, "\" between folders, and four bytes for
/// a character that came as the six bytes of a surrogate pair.
void zipAppendNormalizedName(std::string& out, std::string_view name);

inline std::string zipNormalizedName(std::string_view name)
{
    std::string normalized;
    zipAppendNormalizedName(normalized, name);
    return normalized;
}

inline std::string_view zipText(std::span<const std::uint8_t> bytes) noexcept
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

} // namespace GVZCore
