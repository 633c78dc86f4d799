// A host that links none of our code: it opens the component, registers and unregisters it, and closes it.
//
//     dlopen_host LIBRARY        with XDG_CONFIG_HOME set to a folder for the registry
//     dlopen_host LIBRARY EXPAT  where the host has loaded an expat that lacks a function which the component calls
//     dlopen_host LIBRARY --from-a-folder-that-is-not-utf-8   with XDG_CONFIG_HOME set as above
//     dlopen_host LIBRARY --while-memory-runs-out

#include <dlfcn.h>
#include <link.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <new>
#include <span>
#include <string>

namespace {

/// The allocation of operator new that this host refuses, counting from 1; 0 refuses none.
std::size_t g_refused = 0;
std::size_t g_allocations = 0;

bool refuses() noexcept
{
    return g_refused != 0 && ++g_allocations == g_refused;
}

void* takeBlock(std::size_t bytes) noexcept
{
    return std::malloc(bytes == 0 ? 1 : bytes);
}

} // namespace

void* operator new(std::size_t bytes)
{
    void* block = refuses() ? nullptr : takeBlock(bytes);
    if (!block)
        throw std::bad_alloc();
    return block;
}

void* operator new[](std::size_t bytes)
{
    return operator new(bytes);
}

void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept
{
    return refuses() ? nullptr : takeBlock(bytes);
}

void* operator new[](std::size_t bytes, const std::nothrow_t& tag) noexcept
{
    return operator new(bytes, tag);
}

void operator delete(void* block) noexcept
{
    std::free(block);
}

void operator delete[](void* block) noexcept
{
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}

void operator delete[](void* block, std::size_t) noexcept
{
    std::free(block);
}

namespace {

void require(bool holds, const char* what)
{
    if (!holds) {
        std::cerr << "not so: " << what << '\n';
        std::exit(EXIT_FAILURE);
    }
}

template <class... Args>
std::uint32_t call(void* library, const char* name, Args... args)
{
    void* entry = dlsym(library, name);
    require(entry != nullptr, name);
    return static_cast<std::uint32_t>(reinterpret_cast<std::int32_t (*)(Args...)>(entry)(args...));
}

bool fileMentions(const std::string& path, const char* text)
{
    std::ifstream file(path);
    return std::string(std::istreambuf_iterator<char>(file), {}).find(text) != std::string::npos;
}

/// A host may ask for its functions to be bound as they are first called, as this one does. A function that the
/// process lacks must then still fail the opening, not end the process at its first call.
void requireRefusedBeside(const char* expat, const char* library)
{
    require(dlopen(expat, RTLD_NOW | RTLD_GLOBAL) != nullptr, "the host's expat opens");
    require(dlopen(library, RTLD_LAZY) == nullptr, "the library is refused");
    const std::string error = dlerror();
    require(error.find("XML_SetBillionLaughsAttackProtectionMaximumAmplification") != std::string::npos,
            "the refusal names the missing function");
}

/// A library in a folder whose name is not UTF-8 cannot name its own file, and so cannot record its type library.
void requireRegistrationRefusedFromAnUnnamableFolder(const char* library, const std::string& settings)
{
    constexpr std::uint32_t kCantLoadLibrary = 0x80029C4A;
    const std::string registry = settings + "/evarncore/registry";
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(settings) / "lib\xFF";
    const fs::path copy = folder / fs::path(library).filename();
    fs::remove_all(folder); // made by this host, in an earlier run
    fs::create_directories(folder);
    // The libraries that it needs lie beside it.
    for (const fs::directory_entry& sibling : fs::directory_iterator(fs::path(library).parent_path()))
        fs::create_symlink(sibling.path(), folder / sibling.path().filename());
    fs::remove(copy);
    fs::copy_file(library, copy);

    void* opened = dlopen(copy.c_str(), RTLD_NOW);
    require(opened != nullptr, "the copy opens");
    require(call(opened, "DllRegisterServer") == kCantLoadLibrary, "it refuses to register");
    require(!fileMentions(registry, "win64"), "it records no file for its type library");
    require(call(opened, "DllUnregisterServer") == 0 && !fileMentions(registry, "EVarnCore"), "it unregisters");
}

/// Opening runs the library's static initialisers within the host's call, where an exception would end the process.
/// Each allocation of operator new that an opening makes is refused in turn, in a child, until one makes no more.
void requireOpeningsOutliveEachShortage(const char* library)
{
    enum Outcome
    {
        kRefused = 3,
        kNoneLeft = 4,
    };
    for (std::size_t refused = 1;; ++refused) {
        const pid_t child = fork();
        require(child >= 0, "a child starts");
        if (child == 0) {
            g_refused = refused;
            void* opened = dlopen(library, RTLD_NOW | RTLD_LOCAL);
            const bool reached = g_allocations >= refused;
            g_refused = 0;
            if (opened)
                dlclose(opened);
            _exit(reached ? kRefused : kNoneLeft);
        }
        int status = 0;
        require(waitpid(child, &status, 0) == child, "the child ends");
        if (!WIFEXITED(status))
            std::cerr << "allocation " << refused << " refused: ";
        require(WIFEXITED(status), "the process outlives an opening that runs out of memory");
        if (WEXITSTATUS(status) == kNoneLeft) {
            require(refused > 1, "an opening allocates");
            return;
        }
        require(WEXITSTATUS(status) == kRefused, "the child reports its opening");
    }
}

/// The thread-local storage that the component's libraries hold, in bytes. A library opened by a program that uses
/// the initial-exec model takes its share of a small room that the process keeps for all the libraries that it opens
/// later, about 1.7 KiB here; one that finds it taken cannot be opened at all.
std::size_t threadStorageBeside(const char* library)
{
    struct Search
    {
        std::filesystem::path folder;
        std::size_t bytes = 0;
    } search{std::filesystem::canonical(library).parent_path()};
    dl_iterate_phdr(
        [](dl_phdr_info* module, std::size_t, void* data) {
            auto& found = *static_cast<Search*>(data);
            std::error_code failed;
            const auto path = std::filesystem::canonical(module->dlpi_name, failed);
            if (failed || path.parent_path() != found.folder)
                return 0;
            for (const ElfW(Phdr) & segment : std::span(module->dlpi_phdr, module->dlpi_phnum)) {
                if (segment.p_type == PT_TLS)
                    found.bytes += segment.p_memsz;
            }
            return 0;
        },
        &search);
    return search.bytes;
}

} // namespace

int main(int argc, char** argv)
{
    const char* settings = std::getenv("XDG_CONFIG_HOME");
    if (argc == 3 && std::string(argv[2]) == "--from-a-folder-that-is-not-utf-8") {
        require(settings != nullptr, "a configuration folder is given");
        requireRegistrationRefusedFromAnUnnamableFolder(argv[1], settings);
        return EXIT_SUCCESS;
    }
    if (argc == 3 && std::string(argv[2]) == "--while-memory-runs-out") {
        requireOpeningsOutliveEachShortage(argv[1]);
        return EXIT_SUCCESS;
    }
    if (argc == 3) {
        requireRefusedBeside(argv[2], argv[1]);
        return EXIT_SUCCESS;
    }
    constexpr std::uint32_t kClassNotAvailable = 0x80040111;
    require(argc == 2 && settings, "a library and a configuration folder are given");
    const std::string registry = std::string(settings) + "/evarncore/registry";

    void* library = dlopen(argv[1], RTLD_NOW);
    require(library != nullptr, "the library opens");
    constexpr std::size_t kMostThreadStorage = 256;
    require(threadStorageBeside(argv[1]) <= kMostThreadStorage, "it leaves the room for thread storage to others");
    const std::uint32_t anyId[4] = {};
    void* object = nullptr;
    require(call(library, "DllGetClassObject", anyId, anyId, &object) == kClassNotAvailable, "DllMain has run");
    require(call(library, "DllRegisterServer") == 0 && fileMentions(registry, "EVarnCore.DLL"), "it registers");
    require(call(library, "DllUnregisterServer") == 0 && !fileMentions(registry, "EVarnCore"), "it unregisters");
    require(call(library, "DllCanUnloadNow") == 0 && dlclose(library) == 0, "it closes");
    require(!fileMentions("/proc/self/maps", "libEVarnCore") && !fileMentions("/proc/self/maps", "libGVZ"),
            "it has left the process");
}
