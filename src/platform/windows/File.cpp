/*
 * Implements file handles over descriptors, with the file pointer kept in the handle instead of
 * the kernel. ReadFile and WriteFile share transfer(), which passes that pointer to each
 * positioned call and advances it by what was moved. SetFilePointer only changes the number.
 * Failures are told by the return value.
 */
#include "platform/windows/File.h"

#include "platform/windows/Descriptors.h"
#include "platform/windows/FileFaults.h"
#include "platform/windows/NativeText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

struct FileHandleAccess
{
    // Deduces constness, so a const handle gives a descriptor that can be read but not changed.
    static auto& descriptor(auto& file) noexcept { return file.m_descriptor; }
    static std::int64_t& pointer(FileHandle& file) noexcept { return file.m_pointer; }
};

namespace {

using Access = FileHandleAccess;

int openFlags(std::uint32_t access, std::uint32_t disposition)
{
    // Zero is O_RDONLY, which stays when write access is not asked for.
    int flags = 0;
    if (access & GENERIC_WRITE)
        flags |= (access & GENERIC_READ) ? O_RDWR : O_WRONLY;
    if (disposition == CREATE_NEW)
        flags |= O_CREAT | O_EXCL;
    else if (disposition == CREATE_ALWAYS)
        flags |= O_CREAT | O_TRUNC;
    return flags;
}

/// Repeats a positioned system call, which may be cut short or interrupted, until it moves nothing more.
template <class Byte>
bool transfer(FileTransfer kind, auto call, FileHandle& file, Byte* buffer, std::size_t bytes, std::size_t& done)
{
    // Set before anything can fail, so the caller never reads a stale count.
    done = 0;
    if (fileFaultInjected(kind))
        return false;
    while (done < bytes) {
        const ssize_t count = call(Access::descriptor(file), buffer + done, bytes - done, Access::pointer(file));
        // Nothing moved means the end of the file for a read, which is a success with a short
        // count.
        if (count == 0)
            break;
        if (count > 0) {
            // Of 100 bytes, a first call may move 60; the next then asks for 40 at a pointer 60
            // further on. After an error, count and pointer still tell what was moved.
            done += static_cast<std::size_t>(count);
            Access::pointer(file) += count;
        } else if (errno != EINTR) {
            return false;
        }
    }
    return true;
}

} // namespace

// The source is left with -1, so only one handle closes the descriptor.
FileHandle::FileHandle(FileHandle&& other) noexcept
    : m_descriptor(std::exchange(other.m_descriptor, -1)), m_pointer(other.m_pointer)
{}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept
{
    // The swap hands the old descriptor to `taken`, which closes it on return. Moving a handle
    // onto itself keeps its descriptor.
    FileHandle taken(std::move(other));
    std::swap(m_descriptor, taken.m_descriptor);
    m_pointer = taken.m_pointer;
    return *this;
}

FileHandle::~FileHandle()
{
    if (*this)
        close(m_descriptor);
}

FileHandle CreateFileW(const char16_t* name, std::uint32_t access, std::uint32_t disposition) noexcept
{
    FileHandle file;
    Access::descriptor(file) =
        openDescriptor(NativePath(name).c_str(), openFlags(access, disposition), S_IRUSR | S_IWUSR);
    return file;
}

void CloseHandle(FileHandle& file) noexcept
{
    file = FileHandle();
}

FileHandle DuplicateHandle(const FileHandle& file) noexcept
{
    FileHandle copy;
    // The file is shared, but the pointer of `file` is not carried over.
    Access::descriptor(copy) = keptOffTheStandardDescriptors(fcntl(Access::descriptor(file), F_DUPFD_CLOEXEC, 0));
    return copy;
}

bool ReadFile(FileHandle& file, void* buffer, std::size_t bytes, std::size_t* done) noexcept
{
    return transfer(FileTransfer::kRead, pread, file, static_cast<char*>(buffer), bytes, *done);
}

bool WriteFile(FileHandle& file, const void* buffer, std::size_t bytes, std::size_t* done) noexcept
{
    // Unlike a read, a write that stops short is a failure.
    return transfer(FileTransfer::kWrite, pwrite, file, static_cast<const char*>(buffer), bytes, *done) &&
           *done == bytes;
}

std::optional<std::int64_t> SetFilePointer(FileHandle& file, std::int64_t distance, std::uint32_t origin) noexcept
{
    std::int64_t base = origin == FILE_CURRENT ? Access::pointer(file) : 0;
    if (origin == FILE_END) {
        const auto size = GetFileSize(file);
        if (!size)
            return std::nullopt;
        base = static_cast<std::int64_t>(*size);
    }
    // Refuses a position before the start: from 100, a distance of -100 gives 0 and -101 is an
    // error. The pointer is then unchanged.
    if (!file || origin > FILE_END || distance < -base) {
        errno = EINVAL;
        return std::nullopt;
    }
    return Access::pointer(file) = base + distance;
}

std::optional<std::uint64_t> GetFileSize(const FileHandle& file) noexcept
{
    struct stat status = {};
    if (fstat(Access::descriptor(file), &status) != 0)
        return std::nullopt;
    return status.st_size;
}

bool SetFileAttributesW(const char16_t* name, std::uint32_t attributes) noexcept
{
    if (attributes != FILE_ATTRIBUTE_NORMAL) {
        errno = EINVAL;
        return false;
    }
    // A link at the name is not followed: what it names is not ours to change.
    const NativePath path(name);
    struct stat status = {};
    // Adds write permission for the owner and keeps the other bits: 0444 becomes 0644.
    return fstatat(AT_FDCWD, path.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
           fchmodat(AT_FDCWD, path.c_str(), status.st_mode | S_IWUSR, AT_SYMLINK_NOFOLLOW) == 0;
}

bool DeleteFileW(const char16_t* name) noexcept
{
    return unlink(NativePath(name).c_str()) == 0;
}
