#include "platform/windows/NamedMutex.h"

#include "platform/windows/Descriptors.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>
#include <utility>

// The mutex is a name in the kernel's abstract socket namespace, to which only one socket can be bound at a time.

NamedMutex::NamedMutex(std::string_view name) noexcept
    : m_socket(keptOffTheStandardDescriptors(socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0)))
{
    name.copy(m_name.data(), m_name.size());
}

NamedMutex::~NamedMutex()
{
    release(m_socket);
}

int NamedMutex::detach() noexcept
{
    return std::exchange(m_socket, -1);
}

void NamedMutex::release(int descriptor) noexcept
{
    if (descriptor >= 0)
        close(descriptor);
}

bool NamedMutex::acquire(std::chrono::milliseconds patience) noexcept
{
    constexpr std::chrono::milliseconds kPollInterval{10};
    sockaddr_un address{AF_UNIX, {}};
    static_assert(sizeof address.sun_path == kMaxNameBytes + 1);
    // The name is the whole of the address after its first NUL, padding included.
    std::ranges::copy(m_name, address.sun_path + 1);

    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (bind(m_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        if (errno != EADDRINUSE || std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(kPollInterval);
    }
    return true;
}
