#include "platform/windows/Descriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>

std::string readWholeFile(const char* name)
{
    std::string text;
    const int file = open(name, O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return text;
    // Appending may run out of memory, which must not leave the file open.
    const struct Closing
    {
        int file;
        ~Closing() { close(file); }
    } closing{file};
    std::array<char, 4096> chunk{};
    for (ssize_t count = 0; (count = ::read(file, chunk.data(), chunk.size())) != 0;) {
        if (count > 0)
            text.append(chunk.data(), static_cast<std::size_t>(count));
        else if (errno != EINTR)
            break;
    }
    return text;
}
