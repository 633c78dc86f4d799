#pragma once

#include "gvzcore/zip/ZipFormat.h"
#include "gvzcore/zip/ZipSource.h"

#include <memory>
#include <optional>
#include <vector>

namespace GVZCore {

/// An open archive: its central directory, read once, with an index sorted by name. It never changes, so any number
/// of threads may share it.
class ZipArchive
{
public:
    /// Throws GVZIOException for what is no zip archive, is damaged, or has 4 GiB or more.
    explicit ZipArchive(std::shared_ptr<ZipSource> source);

    std::uint64_t sourceBytes() const noexcept { return m_sourceBytes; }

    /// An entry as the directory lists it. The texts live as long as the archive.
    struct tEntry
    {
        tZipFileInfo info;
        std::string_view storedName;
    };

    /// The index holds every entry, so a miss is final. Of several with one name, the directory's first counts.
    std::optional<tEntry> find(std::string_view normalizedName) const noexcept;
    std::optional<tEntry> first() const noexcept;

    /// Reads at an offset as the directory counts them, and returns how much came. Entries lie before the directory,
    /// so nothing is delivered from there on.
    std::size_t readAt(std::uint64_t offset, std::span<std::uint8_t> buffer) const;

private:
    struct tIndexRecord
    {
        std::uint32_t nameStart; // in m_names
        std::uint32_t nameLength;
        std::uint32_t position; // in m_directory
    };

    void buildIndex(std::uint16_t recordedCount);
    std::string_view nameOf(const tIndexRecord& record) const noexcept;
    /// Negative, zero or positive as `key` sorts before, with or after the record's name, in unsigned byte order.
    int zipCompareEntryNames(std::string_view key, const tIndexRecord& record) const noexcept;
    tEntry entryAt(std::size_t position) const noexcept;

    std::shared_ptr<ZipSource> m_source;
    std::uint64_t m_sourceBytes;
    std::uint64_t m_bytesBeforeArchive = 0;
    std::uint64_t m_directoryOffset = 0;
    std::vector<std::uint8_t> m_directory;
    std::string m_names; // normalized, one after the other
    std::vector<tIndexRecord> m_index;
};

} // namespace GVZCore
