#include "platform/windows/StdioFile.h"

#include "platform/windows/FileFaults.h"
#include "platform/windows/NativeText.h"

#include <fcntl.h>
#include <sys/stat.h>

StdioFile _wfopen(const char16_t* name, const char16_t* mode) noexcept
{
    StdioFile file(std::fopen(NativePath(name).c_str(), NativePath(mode).c_str()));
    if (file)
        fcntl(fileno(file.get()), F_SETFD, FD_CLOEXEC);
    return file;
}

bool ReadFile(std::FILE& file, void* buffer, std::size_t bytes, std::size_t* done) noexcept
{
    *done = 0;
    if (fileFaultInjected(FileTransfer::kRead))
        return false;
    if (bytes != 0)
        *done = std::fread(buffer, 1, bytes, &file);
    return *done == bytes || !std::ferror(&file);
}

bool WriteFile(std::FILE& file, const void* buffer, std::size_t bytes, std::size_t* done) noexcept
{
    *done = 0;
    if (fileFaultInjected(FileTransfer::kWrite))
        return false;
    if (bytes != 0)
        *done = std::fwrite(buffer, 1, bytes, &file);
    return *done == bytes;
}

std::optional<std::uint64_t> GetFileSize(std::FILE& file) noexcept
{
    struct stat status = {};
    if (fstat(fileno(&file), &status) != 0)
        return std::nullopt;
    return status.st_size;
}
