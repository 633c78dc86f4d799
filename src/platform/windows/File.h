#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

// Files by handle. Names are terminated UTF-16 and reach the system as standard UTF-8. None of these calls allocates,
// so a destructor can rely on them, and each leaves the reason for a failure in errno.

inline constexpr std::uint32_t MAX_PATH = 260;

inline constexpr std::uint32_t GENERIC_READ = 0x80000000;
inline constexpr std::uint32_t GENERIC_WRITE = 0x40000000;

inline constexpr std::uint32_t CREATE_NEW = 1;
inline constexpr std::uint32_t CREATE_ALWAYS = 2;
inline constexpr std::uint32_t OPEN_EXISTING = 3;

inline constexpr std::uint32_t FILE_BEGIN = 0;
inline constexpr std::uint32_t FILE_CURRENT = 1;
inline constexpr std::uint32_t FILE_END = 2;

inline constexpr std::uint32_t FILE_ATTRIBUTE_NORMAL = 0x80;

/// An open file with its file pointer, or none. Closes itself; used by one thread at a time.
class FileHandle
{
public:
    FileHandle() = default;
    FileHandle(FileHandle&& other) noexcept;
    FileHandle& operator=(FileHandle&& other) noexcept;
    ~FileHandle();

    explicit operator bool() const noexcept { return m_descriptor >= 0; }

private:
    friend struct FileHandleAccess;

    int m_descriptor = -1;
    std::int64_t m_pointer = 0; // kept here, so that moving it costs no system call
};

/// Others may read and write the file meanwhile. A file that this creates can be read by its owner only. The handle
/// takes the number of a standard descriptor only when no higher one is free.
FileHandle CreateFileW(const char16_t* name, std::uint32_t access, std::uint32_t disposition) noexcept;
void CloseHandle(FileHandle& file) noexcept;
/// Another handle on the file that `file` holds, whatever its name leads to by now, with the same access and a pointer
/// of its own at the start; none on failure. Like one that CreateFileW() makes, it takes the number of a standard
/// descriptor only when no higher one is free.
FileHandle DuplicateHandle(const FileHandle& file) noexcept;

/// `*done` falls short of `bytes` only at the end of the file.
bool ReadFile(FileHandle& file, void* buffer, std::size_t bytes, std::size_t* done) noexcept;
/// Succeeds only when everything was written.
bool WriteFile(FileHandle& file, const void* buffer, std::size_t bytes, std::size_t* done) noexcept;
/// Returns the new position. A move to before the start fails and leaves the pointer where it was.
std::optional<std::int64_t> SetFilePointer(FileHandle& file, std::int64_t distance, std::uint32_t origin) noexcept;
std::optional<std::uint64_t> GetFileSize(const FileHandle& file) noexcept;

/// FILE_ATTRIBUTE_NORMAL, the only value known, makes the file writable by its owner. A link is not followed, and
/// fails, as it has no such attribute of its own.
bool SetFileAttributesW(const char16_t* name, std::uint32_t attributes) noexcept;
bool DeleteFileW(const char16_t* name) noexcept;
