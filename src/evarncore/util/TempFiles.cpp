/*
 * Copies streams and byte spans into files, and deletes files. Both stream copies run through
 * copyChunks, and each of the three writers puts its file under an UnfinishedFile, whose
 * destructor calls deleteFile unless keepIf was told that the content is complete; that covers
 * early returns and exceptions alike. The stream copies differ on an empty stream:
 * copyStreamToTempFile returns null for it, while writeStreamToTempFile succeeds with an empty
 * file.
 */
#include "evarncore/util/TempFiles.h"

#include "gvzcore/io/ReadFully.h"
#include "platform/windows/File.h"
#include "platform/windows/TempPath.h"

#include <array>
#include <optional>

using namespace GVZCore;

namespace ZrUtil {
namespace {

constexpr std::size_t kChunkBytes = 16384;
/// Leaves room in MAX_PATH for the name of the file.
constexpr std::uint32_t kMaxFolderChars = 246;

/// Hands the stream to `write` in chunks, and returns its length; nothing as soon as `write` answers false.
template <class Write>
std::optional<std::uint64_t> copyChunks(GVZInputStream& stream, Write write)
{
    std::array<char, kChunkBytes> chunk;
    std::uint64_t total = 0;
    // A read of zero bytes ends the loop, so an empty stream returns 0, which is distinct from
    // nothing. When each read fills the chunk, 40000 bytes arrive as 16384, 16384 and 7232.
    while (const std::size_t bytes = readWithin(stream, chunk.data(), chunk.size())) {
        if (!write(chunk.data(), bytes))
            return std::nullopt;
        total += bytes;
    }
    return total;
}

bool writeAll(FileHandle& file, const void* bytes, std::size_t count) noexcept
{
    std::size_t written = 0;
    return WriteFile(file, bytes, count, &written);
}

/// Deletes a file when it goes, unless it was told that the file is complete.
class UnfinishedFile
{
public:
    explicit UnfinishedFile(const char16_t* name) noexcept : m_name(name) {}
    UnfinishedFile(const UnfinishedFile&) = delete;
    UnfinishedFile& operator=(const UnfinishedFile&) = delete;
    ~UnfinishedFile()
    {
        if (!m_complete)
            deleteFile(m_name);
    }

    bool keepIf(bool complete) noexcept { return m_complete = complete; }

private:
    // Not owned: the characters must outlive this object, since the destructor reads them.
    const char16_t* m_name;
    bool m_complete = false;
};

} // namespace

std::unique_ptr<GVZTempFile> copyStreamToTempFile(GVZInputStream* stream, const char* prefix, bool deleteOnDestroy)
{
    if (!stream)
        return nullptr;
    std::unique_ptr<GVZTempFile> file = GVZTempFile::Create(prefix, deleteOnDestroy);
    UnfinishedFile unfinished(file->file().name().view().data());

    GVZOutputStream& output = file->getOutputStream();
    std::size_t offered = 0;
    const auto copied = copyChunks(*stream, [&](const char* bytes, std::size_t count) {
        // Counted before the write, so the chunk that would pass kMaxCopiedBytes is refused whole,
        // and the copy fails instead of being cut short.
        offered += count;
        return offered <= kMaxCopiedBytes && output.write(bytes, count) == count;
    });
    output.flush();
    return unfinished.keepIf(copied.value_or(0) > 0) ? std::move(file) : nullptr;
}

bool writeStreamToTempFile(GVZInputStream* stream, char16_t* filename)
{
    std::array<char16_t, kMaxFolderChars> folder{};
    if (!stream || GetTempPathW(kMaxFolderChars, folder.data()) == 0)
        return false;
    FileHandle file = GetTempFileNameW(folder.data(), u"QOX", filename);
    if (!file)
        return false;

    UnfinishedFile unfinished(filename);
    const auto write = [&](const char* bytes, std::size_t count) { return writeAll(file, bytes, count); };
    return unfinished.keepIf(copyChunks(*stream, write).has_value());
}

bool writeNewFile(const GVZString& path, std::span<const std::byte> bytes)
{
    const char16_t* name = path.view().data();
    FileHandle file = CreateFileW(name, GENERIC_WRITE, CREATE_NEW);
    // CREATE_NEW fails when the path already exists, and the && then never makes the guard, so a
    // file that was there before is not deleted.
    return file && UnfinishedFile(name).keepIf(writeAll(file, bytes.data(), bytes.size()));
}

void deleteFile(const GVZString& path) noexcept
{
    if (!path.empty())
        ignoringFailure([&] { deleteFile(path.view().data()); });
}

void deleteFile(const char16_t* path) noexcept
{
    if (!path || !*path)
        return;
    // DeleteFileW refuses a read-only file, so the attribute is cleared first.
    SetFileAttributesW(path, FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(path);
}

} // namespace ZrUtil
