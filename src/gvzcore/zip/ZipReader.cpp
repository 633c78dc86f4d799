/*
 * Finds an entry of a shared archive and streams out its plain bytes, decrypting, inflating and
 * checking them on the way. An entry must be made current, then opened, then read. Opening holds
 * the local header against the directory and takes in the first block; each read goes through
 * deliver(), which has decode() fill the output from blocks that acceptInput() has decrypted. The
 * read state keeps its last status, so a failed read is repeated as that failure until an entry is
 * opened anew.
 */
#include "gvzcore/zip/ZipReader.h"

#include <algorithm>
#include <array>
#include <vector>

namespace GVZCore {
namespace {

constexpr std::size_t kBlockBytes = 65536;
constexpr std::size_t kUsualExtraBytes = 32;
constexpr std::size_t kEncryptionHeaderBytes = 12;

/// Where the extra field of an entry's local header begins: after the header and the entry's name.
std::uint64_t localExtraOffset(const tZipFileInfo& info, const tZipLocalHeader& header) noexcept
{
    return info.localHeaderOffset + tZipLocalHeader::kBytes + header.nameLength;
}

} // namespace

ZipResult ZipReader::zipLocateFile(const GVZString& name)
{
    return makeCurrent(m_archive.find(zipNormalizedName(name.getUTF8())));
}

ZipResult ZipReader::zipGoToFirstFile() noexcept
{
    return makeCurrent(m_archive.first());
}

ZipResult ZipReader::makeCurrent(const std::optional<ZipArchive::tEntry>& entry) noexcept
{
    // Comes before m_current changes, because the read state belongs to the entry it was opened
    // from: deliver() takes the expected checksum from m_current. After a miss no entry is
    // current, and opening gives kBadParameter.
    zipCloseCurrentFile();
    m_current = entry;
    return m_current ? ZipResult::kOK : ZipResult::kEndOfList;
}

ZipResult ZipReader::zipOpenCurrentFile(const GVZString& password, const GVZString& entryName)
{
    if (!m_current)
        return ZipResult::kBadParameter;
    // Replaces any earlier state, so opening again starts from the entry's first byte.
    m_open.emplace();
    m_open->status = ZipResult::kReadFailed; // stands when the archive's stream throws
    return m_open->status = startReading(password, entryName);
}

ZipResult ZipReader::startReading(const GVZString& password, const GVZString& entryName)
{
    const tZipFileInfo& info = m_current->info;
    tReadState& state = *m_open;

    // The first block is sized to bring a small entry in together with its header, in one read.
    const std::size_t headerBytes = tZipLocalHeader::kBytes + info.nameLength;
    // A name of 10 bytes and 100 compressed bytes give 30 + 10 + 132 = 172. The cap of 65536
    // applies to the last term, and decode() uses the same buffer again for later blocks.
    state.blockBytes = headerBytes + std::min(kUsualExtraBytes + info.compressedSize, kBlockBytes);
    try {
        state.block = std::make_unique_for_overwrite<std::uint8_t[]>(state.blockBytes);
    } catch (const std::bad_alloc&) {
        return ZipResult::kInternalError;
    }
    std::span<std::uint8_t> block(state.block.get(), state.blockBytes);
    block = block.first(m_archive.readAt(info.localHeaderOffset, block));

    const std::optional<tZipLocalHeader> header = zipCheckLocalHeader(block);
    if (!header)
        return ZipResult::kBadZipFile;
    state.nextOffset = info.localHeaderOffset + headerBytes + header->extraLength;
    // The directory's sizes count, because the local header may leave its own to follow the data.
    state.storedLeft = info.compressedSize;
    state.plainLeft = info.uncompressedSize;

    // Must come before any input is accepted: acceptInput() decrypts only once the keys are set,
    // and nextOffset has to move past the encryption header first.
    if (info.encrypted()) {
        if (const ZipResult result = startDecrypting(*header, password, entryName); result != ZipResult::kOK)
            return result;
    }
    if (info.method == tZipFileInfo::kDeflated && !state.inflater.emplace())
        return ZipResult::kInternalError;

    // In a block of 172 bytes whose data begins at 60, 112 bytes are left and a compressed size of
    // 100 accepts just those 100. If the extra field reaches past the block, nothing is left and
    // decode() reads on at nextOffset.
    block = block.subspan(std::min(block.size(), state.nextOffset - info.localHeaderOffset));
    acceptInput(block.first(std::min(block.size(), state.storedLeft)));
    return ZipResult::kOK;
}

std::optional<tZipLocalHeader> ZipReader::zipCheckLocalHeader(std::span<const std::uint8_t> bytes) const
{
    const tZipFileInfo& info = m_current->info;
    // The name is compared further down, so it must lie wholly within these bytes.
    if (bytes.size() < tZipLocalHeader::kBytes + info.nameLength)
        return std::nullopt;

    tZipLocalHeader header(bytes.first<tZipLocalHeader::kBytes>());
    if (header.signature != tZipLocalHeader::kSignature || header.nameLength != info.nameLength)
        return std::nullopt;
    if (header.method != info.method ||
        (info.method != tZipFileInfo::kStored && info.method != tZipFileInfo::kDeflated))
        return std::nullopt;
    // A writer that was ready for an entry of 4 GiB or more has left the sizes to the extra field.
    const bool sizesFollowData = header.flags & tZipLocalHeader::kSizesFollowData;
    const bool sizesDiffer =
        header.compressedSize != info.compressedSize || header.uncompressedSize != info.uncompressedSize;
    // The comparison below sees the replaced sizes: a local 0xFFFFFFFF with 700 in the extra field
    // agrees with a directory that says 700.
    if (!sizesFollowData && sizesDiffer && header.leavesSizesToZip64()) {
        std::vector<std::uint8_t> extra(header.extraLength);
        if (m_archive.readAt(localExtraOffset(info, header), extra) != extra.size() || !header.takeZip64Sizes(extra))
            return std::nullopt;
    }
    if (!sizesFollowData && (header.crc != info.crc || header.compressedSize != info.compressedSize ||
                             header.uncompressedSize != info.uncompressedSize))
        return std::nullopt;

    // No checksum covers the directory, where one wrong byte can give an entry the name of another.
    const std::string_view name = zipText(bytes.subspan(tZipLocalHeader::kBytes, header.nameLength));
    // Equal bytes settle it without building two strings; otherwise "a/b" and "a\b" still match.
    if (name != m_current->storedName && zipNormalizedName(name) != zipNormalizedName(m_current->storedName))
        return std::nullopt;
    return header;
}

bool ZipReader::carriesMarker(const tZipLocalHeader& header) const
{
    constexpr std::uint8_t kHighBit = 0x80;
    std::array<std::uint8_t, 4> extra{};
    // The length is tested first, so only an extra field of exactly four bytes costs a read.
    return header.extraLength == extra.size() &&
           m_archive.readAt(localExtraOffset(m_current->info, header), extra) == extra.size() &&
           zipText(extra).starts_with("GVZ") && (extra.back() & kHighBit);
}

ZipResult ZipReader::startDecrypting(const tZipLocalHeader& header, const GVZString& password,
                                     const GVZString& entryName)
{
    tReadState& state = *m_open;
    // Decrypted only for its effect on the keys: they change with each byte, so the content comes
    // out right only after these 12.
    std::array<std::uint8_t, kEncryptionHeaderBytes> encryptionHeader{};
    if (state.storedLeft < encryptionHeader.size())
        return ZipResult::kBadZipFile;
    if (m_archive.readAt(state.nextOffset, encryptionHeader) != encryptionHeader.size())
        return ZipResult::kReadFailed;

    // The marker is looked for last because that reads from the archive. Without a password, a
    // name or the marker, the keys come from the password alone.
    const bool keyedByName = !password.empty() && !entryName.empty() && carriesMarker(header);
    state.keys =
        keyedByName ? zipDeriveEntryPassword(entryName.getUTF8(), password.getUTF8()) : zipInitKeys(password.getUTF8());

    // The header's check byte is not relied on: a wrong password shows in the content.
    zipDecryptBuffer(encryptionHeader.data(), encryptionHeader.size(), *state.keys);
    state.nextOffset += encryptionHeader.size();
    state.storedLeft -= encryptionHeader.size();
    return ZipResult::kOK;
}

ZipResult ZipReader::zipReadCurrentFile(std::span<std::uint8_t> output, std::size_t& delivered)
{
    delivered = 0;
    if (!m_open)
        return ZipResult::kBadParameter;
    tReadState& state = *m_open;
    if (state.status != ZipResult::kOK || output.empty())
        return state.status;

    // With 100 bytes left, an output of 4096 is cut to 100. A further read gets an empty span,
    // repeats the checks at the end and delivers 0 with kOK.
    output = output.first(std::min(output.size(), state.plainLeft));
    state.status = ZipResult::kReadFailed; // stands when the archive's stream throws
    state.status = deliver(output);
    // After a failure the output may already hold bytes, but delivered stays 0.
    if (state.status == ZipResult::kOK) {
        delivered = output.size();
        state.plainLeft -= delivered;
    }
    return state.status;
}

/// Fills all of `output`, which the recorded size has room for.
ZipResult ZipReader::deliver(std::span<std::uint8_t> output)
{
    tReadState& state = *m_open;
    std::span<std::uint8_t> unfilled = output;
    if (const ZipResult result = decode(unfilled); result != ZipResult::kOK)
        return result;
    if (!unfilled.empty())
        return damage(ZipResult::kBadZipFile);
    state.crc = static_cast<std::uint32_t>(crc32_z(state.crc, output.data(), output.size()));
    // plainLeft is lowered only after this method returns, so equal sizes mean that this output is
    // the last.
    if (output.size() < state.plainLeft)
        return ZipResult::kOK;

    // Asks for one byte more than recorded. The data has to end here instead; a byte that does
    // arrive means the entry is longer than the directory says.
    std::array<std::uint8_t, 1> surplus{};
    unfilled = surplus;
    if (const ZipResult result = decode(unfilled); result != ZipResult::kOK)
        return result;
    if (unfilled.empty())
        return damage(ZipResult::kBadZipFile);
    // The checksum covers the whole entry, so earlier reads have handed out their bytes before it
    // is compared.
    return state.crc == m_current->info.crc ? ZipResult::kOK : damage(ZipResult::kCRCMismatch);
}

/// Fills `output` from the front, shortening it, until it is full or the entry's data has ended.
ZipResult ZipReader::decode(std::span<std::uint8_t>& output)
{
    tReadState& state = *m_open;
    while (!output.empty() && !state.dataEnded) {
        // The input points into the block, so the block may be overwritten only when the input is
        // used up.
        if (state.input.empty() && state.storedLeft != 0) {
            const std::span<std::uint8_t> block(state.block.get(), std::min(state.blockBytes, state.storedLeft));
            if (m_archive.readAt(state.nextOffset, block) != block.size())
                return ZipResult::kReadFailed;
            acceptInput(block);
        }

        if (state.inflater) {
            const int result = state.inflater->run(state.input, output);
            // Z_BUF_ERROR means no progress was possible. As the output still has room, the
            // compressed data has run out before its end mark, and deliver() notices by what stays
            // unfilled.
            state.dataEnded = result == Z_STREAM_END || result == Z_BUF_ERROR;
            if (result == Z_DATA_ERROR)
                return damage(ZipResult::kBadZipFile);
            if (result != Z_OK && !state.dataEnded)
                return ZipResult::kInternalError;
        } else {
            const std::size_t count = std::min(output.size(), state.input.size());
            std::copy_n(state.input.begin(), count, output.begin());
            state.input = state.input.subspan(count);
            output = output.subspan(count);
            // The refill above comes first, so an empty input here means that no stored bytes are
            // left.
            state.dataEnded = count == 0;
        }
    }
    return ZipResult::kOK;
}

void ZipReader::acceptInput(std::span<std::uint8_t> bytes) noexcept
{
    tReadState& state = *m_open;
    // Decrypts in place. Each byte must pass through here once and in order, as the keys depend on
    // all bytes before it.
    if (state.keys)
        zipDecryptBuffer(bytes.data(), bytes.size(), *state.keys);
    state.input = bytes;
    state.nextOffset += bytes.size();
    state.storedLeft -= bytes.size();
}

/// Under encryption, damage cannot be told from a wrong password, which is far more likely.
ZipResult ZipReader::damage(ZipResult unencrypted) const noexcept
{
    // kReadFailed and kInternalError are returned without coming through here, so they keep their
    // meaning for encrypted entries too.
    return m_open->keys ? ZipResult::kBadPassword : unencrypted;
}

} // namespace GVZCore
