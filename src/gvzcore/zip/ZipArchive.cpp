#include "gvzcore/zip/ZipArchive.h"

#include <algorithm>
#include <array>
#include <limits>
#include <ranges>

namespace GVZCore {
namespace {

constexpr std::uint64_t kLargestArchive = std::numeric_limits<std::uint32_t>::max();
constexpr std::size_t kLongestComment = std::numeric_limits<std::uint16_t>::max();
constexpr std::string_view kEndRecordSignature = "PK\x05\x06";

[[noreturn]] void throwDamaged(const std::source_location& where = std::source_location::current())
{
    throw GVZIOException(u"The zip archive's central directory is damaged", where);
}

std::vector<std::uint8_t> readWhole(ZipSource& source, std::uint64_t position, std::size_t count)
{
    std::vector<std::uint8_t> bytes(count);
    if (source.readAt(position, bytes) != count)
        throw GVZIOException(u"The zip archive ends unexpectedly");
    return bytes;
}

template <typename Record>
Record recordAt(std::span<const std::uint8_t> tail, std::size_t position)
{
    return Record(tail.subspan(position).template first<Record::kBytes>());
}

/// Where the directory of the end record at `position` begins: it ends where the record begins, and its recorded
/// offset must leave room for it. Nothing when it does not fit.
std::optional<std::uint64_t> directoryStart(const tZipEndRecord& end, std::uint64_t position) noexcept
{
    if (std::uint64_t{end.directoryOffset} + end.directoryBytes > position)
        return std::nullopt;
    return position - end.directoryBytes;
}

/// The last bytes of the source, where the end record is looked for.
struct tTail
{
    ZipSource& source;
    std::uint64_t start;
    std::vector<std::uint8_t> bytes;

    /// Whether a `Record` stands at `position` in the source, which is read only where the tail does not reach.
    template <typename Record>
    bool standsAt(std::uint64_t position) const
    {
        std::array<std::uint8_t, Record::kBytes> record{};
        if (position >= start && position - start + record.size() <= bytes.size())
            std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(position - start), record.size(), record.begin());
        else if (source.readAt(position, record) != record.size())
            return false;
        return Record(record).signature == Record::kSignature;
    }
};

/// Whether the directory of the end record at `position` fits before it and begins with a directory record, or is
/// empty as its count says.
bool directoryChecksOut(const tTail& tail, const tZipEndRecord& end, std::uint64_t position)
{
    const std::optional<std::uint64_t> start = directoryStart(end, position);
    if (!start || end.directoryBytes == 0)
        return start && end.entryCount == 0;
    return end.directoryBytes >= tZipFileInfo::kBytes && tail.standsAt<tZipFileInfo>(*start);
}

/// Whether the record at `position` lies in the comment of `record`, which stands at `at`.
bool holds(const tZipEndRecord& record, std::size_t at, std::size_t position) noexcept
{
    const std::size_t comment = at + tZipEndRecord::kBytes;
    return position >= comment && position + tZipEndRecord::kBytes <= comment + record.commentLength;
}

/// A comment may hold anything, an end record or a whole archive too, and padding may follow the archive. So a record
/// whose comment reaches exactly to the end is trusted most, and only when there is none one that leaves bytes after
/// it for padding. Of that kind, the last whose directory checks out counts, unless it lies in the comment of another
/// whose directory checks out too; failing that, the last.
template <typename ChecksOut>
std::size_t findEndRecord(std::span<const std::uint8_t> tail, const ChecksOut& checksOut)
{
    struct tChoice
    {
        std::optional<std::size_t> last;
        std::optional<std::size_t> checkedOut;
    };
    tChoice reachingTheEnd, padded;
    std::vector<std::size_t> signatures;
    const std::string_view bytes = zipText(tail);
    for (std::size_t at = bytes.find(kEndRecordSignature);
         at != bytes.npos && at + tZipEndRecord::kBytes <= bytes.size(); at = bytes.find(kEndRecordSignature, at + 1))
        signatures.push_back(at);

    for (const std::size_t position : std::views::reverse(signatures)) {
        const tZipEndRecord record = recordAt<tZipEndRecord>(tail, position);
        tChoice& choice =
            position + tZipEndRecord::kBytes + record.commentLength == tail.size() ? reachingTheEnd : padded;
        if (!choice.last)
            choice.last = position;
        if ((!choice.checkedOut || holds(record, position, *choice.checkedOut)) && checksOut(record, position))
            choice.checkedOut = position;
    }
    for (const tChoice& choice : {reachingTheEnd, padded}) {
        if (choice.last)
            return choice.checkedOut.value_or(*choice.last);
    }
    throw GVZIOException(u"Not a zip archive: the end of its central directory is missing");
}

/// Whether the archive keeps its directory's place in the zip64 end record. Its locator stands right before the end
/// record, where the last directory record or a prefix may end in the same bytes by chance. So it counts when the end
/// record leaves a field to zip64, or when the zip64 end record stands where the locator says: counted from the
/// source's start, or from that of an archive behind a prefix, which puts the record right before the locator.
bool isZip64(const tTail& tail, const tZipEndRecord& end, const tZip64Locator& locator, std::uint64_t locatorPosition)
{
    if (locator.signature != tZip64Locator::kSignature)
        return false;
    if (end.leavesFieldsToZip64())
        return true;
    if (locatorPosition < tZip64EndRecord::kBytes ||
        locator.endRecordOffset > locatorPosition - tZip64EndRecord::kBytes)
        return false;
    return tail.standsAt<tZip64EndRecord>(locator.endRecordOffset) ||
           tail.standsAt<tZip64EndRecord>(locatorPosition - tZip64EndRecord::kBytes);
}

} // namespace

ZipArchive::ZipArchive(std::shared_ptr<ZipSource> source) : m_source(std::move(source)), m_sourceBytes(m_source->size())
{
    if (m_sourceBytes > kLargestArchive)
        throw GVZIOException(u"Zip archives of 4 GiB or more are not supported");

    const std::size_t tailBytes =
        std::min(m_sourceBytes, tZip64Locator::kBytes + tZipEndRecord::kBytes + kLongestComment);
    const std::uint64_t tailStart = m_sourceBytes - tailBytes;
    const tTail tail{*m_source, tailStart, readWhole(*m_source, tailStart, tailBytes)};
    const std::size_t endInTail = findEndRecord(tail.bytes, [&](const tZipEndRecord& end, std::size_t position) {
        return directoryChecksOut(tail, end, tailStart + position);
    });
    const tZipEndRecord end = recordAt<tZipEndRecord>(tail.bytes, endInTail);
    if (endInTail >= tZip64Locator::kBytes) {
        const std::size_t locatorInTail = endInTail - tZip64Locator::kBytes;
        const auto locator = recordAt<tZip64Locator>(tail.bytes, locatorInTail);
        if (isZip64(tail, end, locator, tailStart + locatorInTail))
            throw GVZIOException(u"Zip64 archives are not supported");
    }
    if (end.disk != 0 || end.directoryDisk != 0)
        throw GVZIOException(u"Zip archives that span several files are not supported");

    // The directory ends where the end record begins. Whatever its recorded offset leaves unaccounted for precedes
    // the archive, which covers a package header whether the offsets count it or not.
    const std::optional<std::uint64_t> directoryPosition = directoryStart(end, tailStart + endInTail);
    if (!directoryPosition)
        throwDamaged();
    m_directoryOffset = end.directoryOffset;
    m_bytesBeforeArchive = *directoryPosition - m_directoryOffset;

    m_directory = readWhole(*m_source, *directoryPosition, end.directoryBytes);
    buildIndex(end.entryCount);
}

void ZipArchive::buildIndex(std::uint16_t recordedCount)
{
    m_index.reserve(recordedCount);
    for (std::size_t position = 0; position < m_directory.size();) {
        const auto rest = std::span(m_directory).subspan(position);
        if (rest.size() < tZipFileInfo::kBytes)
            throwDamaged();
        const tZipFileInfo info(rest.first<tZipFileInfo::kBytes>());
        if (info.signature != tZipFileInfo::kSignature || rest.size() < info.recordBytes())
            throwDamaged();

        const std::size_t nameStart = m_names.size();
        zipAppendNormalizedName(m_names, zipText(rest.subspan(tZipFileInfo::kBytes, info.nameLength)));
        m_index.push_back({static_cast<std::uint32_t>(nameStart),
                           static_cast<std::uint32_t>(m_names.size() - nameStart),
                           static_cast<std::uint32_t>(position)});
        position += info.recordBytes();
    }
    // Writers let the 16-bit count wrap.
    if (static_cast<std::uint16_t>(m_index.size()) != recordedCount)
        throwDamaged();

    std::ranges::sort(m_index, [this](const tIndexRecord& a, const tIndexRecord& b) {
        const int order = zipCompareEntryNames(nameOf(a), b);
        return order != 0 ? order < 0 : a.position < b.position;
    });
}

std::optional<ZipArchive::tEntry> ZipArchive::find(std::string_view normalizedName) const noexcept
{
    const auto record = std::ranges::partition_point(
        m_index, [&](const tIndexRecord& each) { return zipCompareEntryNames(normalizedName, each) > 0; });
    if (record == m_index.end() || zipCompareEntryNames(normalizedName, *record) != 0)
        return std::nullopt;
    return entryAt(record->position);
}

std::optional<ZipArchive::tEntry> ZipArchive::first() const noexcept
{
    if (m_index.empty())
        return std::nullopt;
    return entryAt(0);
}

std::size_t ZipArchive::readAt(std::uint64_t offset, std::span<std::uint8_t> buffer) const
{
    if (offset >= m_directoryOffset)
        return 0;
    return m_source->readAt(m_bytesBeforeArchive + offset,
                            buffer.first(std::min<std::uint64_t>(buffer.size(), m_directoryOffset - offset)));
}

std::string_view ZipArchive::nameOf(const tIndexRecord& record) const noexcept
{
    return {m_names.data() + record.nameStart, record.nameLength};
}

int ZipArchive::zipCompareEntryNames(std::string_view key, const tIndexRecord& record) const noexcept
{
    return key.compare(nameOf(record));
}

ZipArchive::tEntry ZipArchive::entryAt(std::size_t position) const noexcept
{
    const auto record = std::span(m_directory).subspan(position);
    tZipFileInfo info(record.first<tZipFileInfo::kBytes>());
    if (info.leavesFieldsToZip64())
        info.takeZip64Fields(record.subspan(tZipFileInfo::kBytes + info.nameLength, info.extraLength));
    return {info, zipText(record.subspan(tZipFileInfo::kBytes, info.nameLength))};
}

} // namespace GVZCore
