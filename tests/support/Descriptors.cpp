#include "support/Descriptors.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>

// The program's own definitions come before the C library's, for the calls of every library that it loads too. Each
// passes the call on to the next definition: the C library's, or that of a sanitizer.

namespace TestSupport {
namespace {

struct Watching
{
    std::mutex mutex;
    std::function<void(const SeenDescriptor&)> opened;
    std::vector<SeenDescriptor> openings;
    std::vector<SeenDescriptor> uses;
};

std::atomic<bool> g_watching = false;
Watching g_seen;
/// What the watch and its caller's hook do themselves passes by.
thread_local bool t_inside = false;

class Inside
{
public:
    Inside() noexcept { t_inside = true; }
    Inside(const Inside&) = delete;
    Inside& operator=(const Inside&) = delete;
    ~Inside() { t_inside = false; }
};

std::filesystem::path temporaryFolder()
{
    const char* configured = std::getenv("TMPDIR");
    return configured && *configured ? configured : "/tmp";
}

bool watching() noexcept
{
    return g_watching && !t_inside;
}

/// The definition that a call passes on to, found once.
template <class Function>
struct Next
{
    const char* name;
    std::atomic<Function*> found = nullptr;

    Function* operator*() noexcept
    {
        Function* function = found;
        if (!function)
            found = function = reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
        return function;
    }
};

using Open = int(const char*, int, ...);
using OpenStream = std::FILE*(const char*, const char*);
constinit Next<Open> g_open{"open"};
constinit Next<OpenStream> g_fopen{"fopen"};
constinit Next<ssize_t(int, void*, std::size_t)> g_read{"read"};
constinit Next<ssize_t(int, const void*, std::size_t)> g_write{"write"};
constinit Next<int(int, int)> g_flock{"flock"};

// Found before the tests start, so that a call from a signal handler has nothing to look up.
[[maybe_unused]] const bool g_allFound = *g_open && *g_fopen && *g_read && *g_write && *g_flock;

bool isCloseOnExec(int descriptor) noexcept
{
    const int flags = fcntl(descriptor, F_GETFD);
    return flags >= 0 && (flags & FD_CLOEXEC) != 0;
}

/// Keeps the reason for the failure of a call that it watches.
class KeptErrno
{
public:
    KeptErrno() noexcept : m_errno(errno) {}
    KeptErrno(const KeptErrno&) = delete;
    KeptErrno& operator=(const KeptErrno&) = delete;
    ~KeptErrno() { errno = m_errno; }

private:
    int m_errno;
};

int noteOpened(const char* name, int descriptor)
{
    if (descriptor < 0 || !watching())
        return descriptor;
    const KeptErrno kept;
    const Inside inside;
    const SeenDescriptor seen{name, descriptor, isCloseOnExec(descriptor)};
    std::function<void(const SeenDescriptor&)> opened;
    {
        const std::scoped_lock lock(g_seen.mutex);
        g_seen.openings.push_back(seen);
        opened = g_seen.opened;
    }
    if (opened)
        opened(seen);
    return descriptor;
}

void noteUsed(int descriptor)
{
    if (!watching())
        return;
    const KeptErrno kept;
    const Inside inside;
    const std::string link = "/proc/self/fd/" + std::to_string(descriptor);
    std::array<char, PATH_MAX> name{};
    const ssize_t length = readlink(link.c_str(), name.data(), name.size());
    const std::scoped_lock lock(g_seen.mutex);
    g_seen.uses.push_back({std::string(name.data(), length > 0 ? static_cast<std::size_t>(length) : 0), descriptor,
                           isCloseOnExec(descriptor)});
}

} // namespace

DescriptorWatch::DescriptorWatch(std::function<void(const SeenDescriptor&)> opened)
{
    {
        const std::scoped_lock lock(g_seen.mutex);
        g_seen.opened = std::move(opened);
        g_seen.openings.clear();
        g_seen.uses.clear();
    }
    g_watching = true;
}

DescriptorWatch::~DescriptorWatch()
{
    g_watching = false;
    const std::scoped_lock lock(g_seen.mutex);
    g_seen.opened = nullptr;
}

std::vector<SeenDescriptor> DescriptorWatch::opened() const
{
    const std::scoped_lock lock(g_seen.mutex);
    return g_seen.openings;
}

std::vector<SeenDescriptor> DescriptorWatch::used() const
{
    const std::scoped_lock lock(g_seen.mutex);
    return g_seen.uses;
}

LinkInPlaceOfATemporaryFile::LinkInPlaceOfATemporaryFile(std::filesystem::path target)
    : m_watch([this, target = std::move(target), folder = temporaryFolder()](const SeenDescriptor& made) {
          if (!m_replaced && std::filesystem::path(made.name).parent_path() == folder) {
              std::filesystem::remove(made.name);
              std::filesystem::create_symlink(target, made.name);
              m_replaced = true;
          }
      })
{}

int descriptorOf(const std::filesystem::path& file)
{
    int lowest = -1;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code closedMeanwhile;
        const int descriptor = std::stoi(entry.path().filename());
        if (std::filesystem::read_symlink(entry.path(), closedMeanwhile) == file && (lowest < 0 || descriptor < lowest))
            lowest = descriptor;
    }
    return lowest;
}

} // namespace TestSupport

using namespace TestSupport;

// On a 64-bit system the 64-bit forms are the same calls under another name.
extern "C" {

int open(const char* name, int flags, ...)
{
    // Only flags that create a file come with a mode.
    mode_t mode = 0;
    if ((flags & (O_CREAT | O_TMPFILE)) != 0) {
        va_list arguments;
        va_start(arguments, flags);
        mode = va_arg(arguments, mode_t);
        va_end(arguments);
    }
    return noteOpened(name, (*g_open)(name, flags, mode));
}

[[gnu::alias("open")]] int open64(const char* name, int flags, ...);

std::FILE* fopen(const char* name, const char* mode)
{
    std::FILE* file = (*g_fopen)(name, mode);
    if (file)
        noteOpened(name, fileno(file));
    return file;
}

[[gnu::alias("fopen")]] std::FILE* fopen64(const char* name, const char* mode);

ssize_t read(int descriptor, void* buffer, std::size_t bytes)
{
    noteUsed(descriptor);
    return (*g_read)(descriptor, buffer, bytes);
}

ssize_t write(int descriptor, const void* buffer, std::size_t bytes)
{
    noteUsed(descriptor);
    return (*g_write)(descriptor, buffer, bytes);
}

int flock(int descriptor, int operation) noexcept
{
    noteUsed(descriptor);
    return (*g_flock)(descriptor, operation);
}

} // extern "C"
