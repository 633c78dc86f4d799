#pragma once

#include "gvzcore/ansi/String.h"
#include "gvzcore/zip/Cipher.h"
#include "gvzcore/zip/Inflater.h"
#include "gvzcore/zip/ZipArchive.h"

namespace GVZCore {

enum class ZipResult : std::int32_t
{
    kOK = 0,
    kReadFailed = -1,
    kEndOfList = -100,
    kBadParameter = -102,
    kBadZipFile = -103,
    kInternalError = -104,
    kCRCMismatch = -105,
    kBadPassword = -106,
};

/// One reader's place in an archive: its current entry, which it may open and read. Readers share nothing but the
/// archive, which they borrow. Private to this library.
class ZipReader
{
public:
    explicit ZipReader(const ZipArchive& archive) noexcept : m_archive(archive) {}

    // These close the open entry. They answer kEndOfList, and leave no entry current, when there is none to go to.
    ZipResult zipLocateFile(const GVZString& name);
    ZipResult zipGoToFirstFile() noexcept;

    /// Null without a current entry.
    const tZipFileInfo* zipGetCurrentFileInfo() const noexcept { return m_current ? &m_current->info : nullptr; }

    /// `entryName` goes into the key of an entry that carries the package format's marker.
    ZipResult zipOpenCurrentFile(const GVZString& password, const GVZString& entryName);
    /// Fills `output` as far as the entry goes, and verifies the entry on reaching its end. A failure is final.
    ZipResult zipReadCurrentFile(std::span<std::uint8_t> output, std::size_t& delivered);
    void zipCloseCurrentFile() noexcept { m_open.reset(); }

    /// Of the open entry.
    std::size_t bytesLeft() const noexcept { return m_open ? m_open->plainLeft : 0; }

private:
    struct tReadState
    {
        tReadState() noexcept {} // declared, so that std::optional can make one while this class is incomplete

        std::unique_ptr<std::uint8_t[]> block;
        std::size_t blockBytes = 0;
        std::span<const std::uint8_t> input; // decrypted, not yet decoded
        std::uint64_t nextOffset = 0;        // of the first byte that is not in the block yet
        std::size_t storedLeft = 0;          // from there on
        std::size_t plainLeft = 0;
        std::uint32_t crc = 0;
        std::optional<tZipKeys> keys;
        std::optional<Inflater> inflater;
        bool dataEnded = false;
        ZipResult status = ZipResult::kOK;
    };

    ZipResult makeCurrent(const std::optional<ZipArchive::tEntry>& entry) noexcept;
    ZipResult startReading(const GVZString& password, const GVZString& entryName);
    std::optional<tZipLocalHeader> zipCheckLocalHeader(std::span<const std::uint8_t> bytes) const;
    bool carriesMarker(const tZipLocalHeader& header) const;
    ZipResult startDecrypting(const tZipLocalHeader& header, const GVZString& password, const GVZString& entryName);

    void acceptInput(std::span<std::uint8_t> bytes) noexcept;
    ZipResult decode(std::span<std::uint8_t>& output);
    ZipResult deliver(std::span<std::uint8_t> output);
    ZipResult damage(ZipResult unencrypted) const noexcept;

    const ZipArchive& m_archive;
    std::optional<ZipArchive::tEntry> m_current;
    std::optional<tReadState> m_open;
};

} // namespace GVZCore
