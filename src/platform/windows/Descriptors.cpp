/*
 * Opens descriptors that are close-on-exec and moves them above the three standard numbers, and
 * reads whole files through them.
 */
#include "platform/windows/Descriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>

int openDescriptor(const char* name, int flags, mode_t mode) noexcept
{
    return keptOffTheStandardDescriptors(open(name, flags | O_CLOEXEC, mode));
}

int keptOffTheStandardDescriptors(int descriptor) noexcept
{
    if (descriptor < 0 || descriptor > STDERR_FILENO)
        return descriptor;
    // Finds the lowest free number from 3 up. The old one is closed only after this succeeds, so
    // the file stays open throughout.
    const int moved = fcntl(descriptor, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    if (moved < 0)
        return descriptor;
    close(descriptor);
    return moved;
}

std::string readWholeFile(const char* name)
{
    std::string text;
    const int file = openDescriptor(name, O_RDONLY);
    if (file < 0)
        return text;
    // Appending may run out of memory, which must not leave the file open.
    const struct Closing
    {
        int file;
        ~Closing() { close(file); }
    } closing{file};
    std::array<char, 4096> chunk{};
    // Reads until the end, since no size is asked for. An interrupted read is repeated.
    for (ssize_t count = 0; (count = ::read(file, chunk.data(), chunk.size())) != 0;) {
        if (count > 0)
            text.append(chunk.data(), static_cast<std::size_t>(count));
        else if (errno != EINTR)
            break;
    }
    return text;
}
