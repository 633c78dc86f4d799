#include "platform/windows/StdioFile.h"

#include "platform/windows/FileFaults.h"
#include "platform/windows/NativeText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <string_view>

namespace {

constexpr std::size_t kModeCapacity = 16;

/// The mode with "e", which has the file opened close-on-exec: marked only afterwards, it would reach a program that
/// another thread of the host starts in between. The letter goes second, where the C library takes it whatever follows.
std::optional<std::array<char, kModeCapacity>> closingOnExec(std::string_view mode) noexcept
{
    std::array<char, kModeCapacity> closing{};
    if (mode.empty() || mode.size() + 2 > closing.size())
        return std::nullopt;
    closing[0] = mode[0];
    closing[1] = 'e';
    mode.substr(1).copy(closing.data() + 2, closing.size() - 2);
    return closing;
}

/// A file does not keep the number of a standard descriptor that the host has closed, where what the host reads from
/// its input would come from the file, and what it writes to its output would reach it. A stream cannot change its
/// number, so one over a copy above those takes its place before it has moved anything; when no higher number is free,
/// the file keeps the one that it has.
StdioFile clearOfTheStandardDescriptors(StdioFile file, const char* mode) noexcept
{
    if (!file || fileno(file.get()) > STDERR_FILENO)
        return file;
    const int copy = fcntl(fileno(file.get()), F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    if (copy < 0)
        return file;
    StdioFile clear(fdopen(copy, mode));
    if (!clear) {
        close(copy);
        return file;
    }
    return clear;
}

} // namespace

StdioFile _wfopen(const char16_t* name, const char16_t* mode) noexcept
{
    const auto closing = closingOnExec(NativePath(mode).c_str());
    if (!closing) {
        errno = EINVAL;
        return nullptr;
    }
    return clearOfTheStandardDescriptors(StdioFile(std::fopen(NativePath(name).c_str(), closing->data())),
                                         closing->data());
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
