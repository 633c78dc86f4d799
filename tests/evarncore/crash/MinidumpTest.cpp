#include "evarncore/crash/Minidump.h"

#include "evarncore/OpenPackage.h"
#include "evarncore/messages/DisablePageCacheMessage.h"
#include "gvz/package/GraphicResource.h"
#include "gvz/package/Section.h"
#include "gvzcore/ansi/String.h"
#include "platform/windows/DebugOutput.h"
#include "platform/windows/NamedMutex.h"
#include "support/Crash.h"
#include "support/Descriptors.h"
#include "support/Files.h"
#include "support/Settings.h"

#include <dlfcn.h>
#include <gmock/gmock.h>
#include <setjmp.h>
#include <signal.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <thread>

using namespace TestSupport;
using namespace testing;
namespace fs = std::filesystem;

namespace {

class Minidump : public Test
{
protected:
    void SetUp() override
    {
        if (!kFaultsCanBeTranslated)
            GTEST_SKIP();
        debugOutput.clear();
        SetDebugOutputListener([](const char* text) noexcept { debugOutput += text; });
    }
    void TearDown() override { SetDebugOutputListener(nullptr); }

    static void set(const char* name, RegistryType type, const std::string& text)
    {
        ASSERT_EQ(RegSetValue(R"(HKEY_CURRENT_USER\Software\Brenmoor\GVZ Common\Debug)", name, {type, text}), 0);
    }

    /// The path of the dump that a crash leaves.
    static fs::path crash(void (*fault)() = dereferenceNull)
    {
        debugOutput.clear();
        try {
            const MiniDump::ScopedTranslator translator;
            fault();
        } catch (const Minidump_Exception& caught) {
            EXPECT_EQ(caught.code, EXCEPTION_ACCESS_VIOLATION);
            return GVZCore::GVZString(caught.path.data()).toUTF8();
        }
        return "no exception";
    }

    inline static std::string debugOutput;
    const TempSettings settings;
};

TEST_F(Minidump, IsWrittenOnlyWhenTheSettingIsTheNumberOne)
{
    constexpr const char* kDeclined = "MINIDUMP: Writing MINIDUMP...\n"
                                      "MINIDUMP: Not writing MINIDUMP... (invalid or missing registry value)\n";
    EXPECT_EQ(crash(), "");
    EXPECT_THAT(debugOutput, EndsWith(kDeclined));
    for (const auto& [type, text] : {std::pair(REG_SZ, "1"), std::pair(REG_DWORD, "2")}) {
        set("Enable Minidump", type, text);
        EXPECT_EQ(crash(), "");
    }

    set("Enable Minidump", REG_DWORD, "1");
    const fs::path dump = crash();
    EXPECT_THAT(settings.temporaryFiles(), ElementsAre(dump));
    EXPECT_THAT(dump.filename().string(),
                MatchesRegex(R"(Tarnwell\.7\.0\.0\.928_[0-9]{4}(_[0-9]{2}){5}_[0-9]{4}__[0-9a-f]+\.dmp)"));
    EXPECT_EQ(fs::status(dump).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_THAT(readFile(dump), AllOf(HasSubstr("signal: 11\naddress: 0x0000000000000000\nregisters:\n"),
                                      ContainsRegex("backtrace:.*evarncore_crash_tests")));
    EXPECT_THAT(debugOutput, EndsWith("MINIDUMP: Finished writing MINIDUMP.\n"));
}

TEST_F(Minidump, TakesItsFolderSettingsAsPrefixes)
{
    set("Enable Minidump", REG_DWORD, "1");
    set("Log Path", REG_EXPAND_SZ, settings.path() / "log-");
    set("Minidump Path", REG_SZ, "");
    EXPECT_THAT(crash().string(), StartsWith(settings.path() / "log-Tarnwell"));
    set("Minidump Path", REG_SZ, settings.path() / "missing/");
    EXPECT_FALSE(fs::exists(crash()));
    EXPECT_THAT(debugOutput, HasSubstr("MINIDUMP: Error in creating MiniDump file: 2\n"));
    set("Minidump Path", REG_SZ, std::string(4090, 'x'));
    crash();
    EXPECT_THAT(debugOutput, EndsWith("greater than 4096 characters ... aborting minidump.\n"));

    set("DbgHelp Path", REG_SZ, settings.path() / "");
    crash();
    EXPECT_THAT(debugOutput, EndsWith("MINIDUMP: Failed to load DbgHelp.dll\nMINIDUMP: Not writing MINIDUMP...\n"));
    EXPECT_FALSE(LoadLibraryW(u"libm.so.6")) << "a bare name must not be searched for";
}

/// The dump's folders come from the paths of libraries, so such a path must name the same file again.
TEST(Library, HasAFileNameOnlyWhereWideTextNamesIt)
{
    const TempFolder folder;
    Dl_info zlib{};
    ASSERT_NE(dladdr(reinterpret_cast<const void*>(&zlibVersion), &zlib), 0);
    // Read leniently, the Latin-1 byte of the second would stand for the "ü" of the first.
    for (const auto& [name, named] : {std::pair("lib\xC3\xBC", true), std::pair("lib\xFC", false)}) {
        SCOPED_TRACE(named);
        const fs::path copy = folder.path() / name / "libcopy.so";
        fs::create_directory(copy.parent_path());
        fs::copy_file(zlib.dli_fname, copy);
        void* library = dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr);
        EXPECT_EQ(GetModuleFileNameW(dlsym(library, "zlibVersion")), named ? fs::canonical(copy).u16string() : u"");
        dlclose(library);
    }
}

/// A library loaded by a relative name is not looked for again in whatever the working folder is now, where a
/// stranger may have put a file of its name beside a DbgHelp of their own.
TEST(Library, IsNamedWhereItWasLoadedFromAfterTheWorkingFolderChanges)
{
    const TempFolder folder;
    Dl_info zlib{};
    ASSERT_NE(dladdr(reinterpret_cast<const void*>(&zlibVersion), &zlib), 0);
    const fs::path loaded = folder.path() / "loaded";
    const fs::path elsewhere = folder.path() / "elsewhere";
    fs::create_directory(loaded);
    fs::create_directory(elsewhere);
    fs::copy_file(zlib.dli_fname, loaded / "libcopy.so");
    const fs::path working = fs::current_path();
    for (const bool planted : {false, true}) {
        SCOPED_TRACE(planted);
        if (planted)
            fs::copy_file(zlib.dli_fname, elsewhere / "libcopy.so");
        fs::current_path(loaded);
        const HMODULE library = LoadLibraryW(u"./libcopy.so");
        fs::current_path(elsewhere);
        const std::u16string named = GetModuleFileNameW(GetProcAddress(library, "zlibVersion"));
        fs::current_path(working);
        ASSERT_TRUE(library);
        EXPECT_EQ(named, fs::canonical(loaded / "libcopy.so").u16string());
    }
}

/// A copy of the library of zeroed data in `folder`, loaded by a relative name.
HMODULE loadZeroedByARelativeName(const TempFolder& folder)
{
    fs::copy_file(ZEROED_LIBRARY, folder.path() / "libzeroed.so");
    const fs::path working = fs::current_path();
    fs::current_path(folder.path());
    HMODULE library = LoadLibraryW(u"./libzeroed.so");
    fs::current_path(working);
    return library;
}

/// Any address in a library loaded by a relative name gives its path, also one in data that no page of its file holds.
TEST(Library, IsNamedWhereItWasLoadedFromByAnyOfItsAddresses)
{
    const TempFolder folder;
    const HMODULE library = loadZeroedByARelativeName(folder);
    ASSERT_TRUE(library);
    auto* const data = static_cast<char*>(GetProcAddress(library, "zeroedData"));
    ASSERT_NE(data, nullptr);
    for (const std::size_t offset : {std::size_t{0}, std::size_t{1} << 15, (std::size_t{1} << 16) - 1}) {
        SCOPED_TRACE(offset);
        EXPECT_EQ(GetModuleFileNameW(data + offset), fs::canonical(folder.path() / "libzeroed.so").u16string());
    }
}

// The name of such a library is found in the process's map of its files, which a program that another thread of the
// host starts meanwhile must not inherit.
TEST(Library, ReadsTheMapOfTheProcessCloseOnExec)
{
    const TempFolder folder;
    const HMODULE library = loadZeroedByARelativeName(folder);
    ASSERT_TRUE(library);
    const DescriptorWatch watch;
    EXPECT_EQ(GetModuleFileNameW(GetProcAddress(library, "zeroedData")),
              fs::canonical(folder.path() / "libzeroed.so").u16string());
    std::vector<bool> closeOnExec;
    for (const SeenDescriptor& seen : watch.opened()) {
        if (seen.name == "/proc/self/maps")
            closeOnExec.push_back(seen.closeOnExec);
    }
    EXPECT_THAT(closeOnExec, ElementsAre(true));
}

TEST_F(Minidump, IsNotWrittenWhereAFolderCannotBeNamedAsItStands)
{
    const std::string folder = settings.path() / "dumps";
    constexpr const char* kNotAPath = "MINIDUMP: Minidump path is not a valid path ... aborting minidump.\n";
    const struct
    {
        const char* name;
        std::string minidumpPath;
        std::string temporaryFolder;
        const char* told;
    } cases[] = {
        {"a NUL in the folder", folder + std::string("\0/", 2), {}, kNotAPath},
        {"a byte that is not UTF-8", folder + "\xFF/", {}, kNotAPath},
        {"a temporary folder too long for a path", "", "/" + std::string(MAX_PATH, 'x') + "/",
         "MINIDUMP: No folder is known for the MINIDUMP ... aborting minidump.\n"},
        {"a temporary folder that is not UTF-8", "", folder + "\xE9/",
         "MINIDUMP: No folder is known for the MINIDUMP ... aborting minidump.\n"},
    };
    // Where a lenient reading of that last folder would lead.
    const fs::path misread = folder + "\xC3\xA9";
    fs::create_directories(misread);
    set("Enable Minidump", REG_DWORD, "1");
    const std::string temporary = std::getenv("TMPDIR");
    const auto dumpsIn = [](const fs::path& place) {
        return std::ranges::count(fs::directory_iterator(place), ".dmp",
                                  [](const fs::directory_entry& entry) { return entry.path().extension(); });
    };
    const auto dumpsInTheWorkingFolder = dumpsIn(fs::current_path());
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        set("Minidump Path", REG_SZ, row.minidumpPath);
        setenv("TMPDIR", row.temporaryFolder.empty() ? temporary.c_str() : row.temporaryFolder.c_str(), 1);
        EXPECT_EQ(crash(), "");
        EXPECT_THAT(debugOutput, EndsWith(row.told));
    }
    setenv("TMPDIR", temporary.c_str(), 1);
    EXPECT_EQ(dumpsIn(settings.path()), 0);
    EXPECT_EQ(dumpsIn(misread), 0);
    EXPECT_EQ(dumpsIn(fs::current_path()), dumpsInTheWorkingFolder);
}

TEST_F(Minidump, IsAbandonedWhileTheMutexIsHeldElsewhere)
{
    set("Enable Minidump", REG_DWORD, "1");
    NamedMutex held("_ZrUtil_Minidump_");
    ASSERT_TRUE(held.acquire(std::chrono::seconds(30)));
    EXPECT_EXIT(_exit(crash().empty() && debugOutput.starts_with("MINIDUMP: Failed to acquire global mutex") ? 7 : 0),
                ExitedWithCode(7), "");
}

TEST_F(Minidump, NamesNoFileForALaterFaultWhoseDumpWasNotTried)
{
    set("Enable Minidump", REG_DWORD, "1");
    std::vector<std::string> paths;
    const MiniDump::ScopedTranslator translator;
    for (const bool mutexHeldElsewhere : {false, true}) {
        NamedMutex held("_ZrUtil_Minidump_");
        if (mutexHeldElsewhere) {
            ASSERT_TRUE(held.acquire(std::chrono::seconds(30)));
        }
        try {
            dereferenceNull();
        } catch (const Minidump_Exception& caught) {
            paths.push_back(GVZCore::GVZString(caught.path.data()).toUTF8());
        }
    }
    ASSERT_EQ(paths.size(), 2U);
    EXPECT_THAT(settings.temporaryFiles(), ElementsAre(fs::path(paths[0])));
    EXPECT_EQ(paths[1], "");
}

TEST_F(Minidump, OtherThreadsKeepTheHostsHandlerWhichComesBackAfterwards)
{
    const auto crashElsewhere = [] {
        const auto hosts = [](int) { _exit(7); };
        signal(SIGSEGV, hosts);
        crash();
        if (signal(SIGSEGV, hosts) != hosts)
            _exit(1);
        crash([] { std::thread(dereferenceNull).join(); });
    };
    EXPECT_EXIT(crashElsewhere(), ExitedWithCode(7), "");
}

/// Where a host's handler, installed before ours, recovers from a fault: the guard of the host's call.
sigjmp_buf g_hostsGuard;
int g_faultsInTheDump = 0;

TEST_F(Minidump, IsWrittenAfterTheHostRecoveredFromAFaultInsideAnEarlierOne)
{
    // The host's handler leaves the first dump by a long jump while that holds the mutex: back into the load, which
    // then ends as usual before another thread dumps; or back past the load, on the thread that dumps next.
    set("Enable Minidump", REG_DWORD, "1");
    for (const bool intoTheLoad : {true, false}) {
        SCOPED_TRACE(intoTheLoad);
        const auto hostRecovers = [intoTheLoad] {
            signal(SIGSEGV, [](int) { siglongjmp(g_hostsGuard, 1); });
            SetDebugOutputListener([](const char* text) noexcept {
                debugOutput += text;
                if (std::string_view(text) == "MINIDUMP: Writing MINIDUMP...\n" && g_faultsInTheDump++ == 0)
                    dereferenceNull();
            });
            fs::path dump;
            if (intoTheLoad) {
                {
                    const MiniDump::ScopedTranslator translator;
                    if (sigsetjmp(g_hostsGuard, 1) == 0)
                        dereferenceNull();
                }
                std::thread([&dump] { dump = crash(); }).join();
            } else {
                if (sigsetjmp(g_hostsGuard, 1) == 0)
                    crash();
                dump = crash();
            }
            std::fputs(debugOutput.c_str(), stderr);
            _exit(g_faultsInTheDump == 2 && fs::exists(dump) ? 0 : 1);
        };
        EXPECT_EXIT(hostRecovers(), ExitedWithCode(0), "");
    }
}

TEST_F(Minidump, IsWrittenAfterTheThreadThatAHostLeftHoldingTheMutexEnded)
{
    // The host's handler leaves the first dump by a long jump past the load, and that thread then ends.
    set("Enable Minidump", REG_DWORD, "1");
    const auto holderEnds = [] {
        signal(SIGSEGV, [](int) { siglongjmp(g_hostsGuard, 1); });
        SetDebugOutputListener([](const char* text) noexcept {
            debugOutput += text;
            if (std::string_view(text) == "MINIDUMP: Writing MINIDUMP...\n" && g_faultsInTheDump++ == 0)
                dereferenceNull();
        });
        std::thread([] {
            if (sigsetjmp(g_hostsGuard, 1) == 0)
                crash();
            // The jump left the translator's alternate stack in place, and the address sanitizer unmaps the alternate
            // stack of a thread that ends as if it had mapped it.
            stack_t none{};
            none.ss_flags = SS_DISABLE;
            sigaltstack(&none, nullptr);
        }).join();
        const fs::path dump = crash();
        std::fputs(debugOutput.c_str(), stderr);
        _exit(g_faultsInTheDump == 2 && fs::exists(dump) ? 0 : 1);
    };
    EXPECT_EXIT(holderEnds(), ExitedWithCode(0), "");
}

TEST_F(Minidump, AFaultIsTranslatedOnAThreadThatBlocksEverySignal)
{
    std::thread([] {
        sigset_t mask;
        sigfillset(&mask);
        pthread_sigmask(SIG_SETMASK, &mask, nullptr);
        EXPECT_EQ(crash(), "");
        pthread_sigmask(SIG_SETMASK, nullptr, &mask);
        EXPECT_TRUE(sigismember(&mask, SIGSEGV));
    }).join();
}

__attribute__((noinline, no_sanitize("address", "undefined"))) void descend(const volatile char* above)
{
    volatile char frame[256];
    frame[0] = *above;
    if (frame[0] != 0)
        descend(frame);
    frame[1] = 0;
}

TEST_F(Minidump, IsWrittenWhenTheStackIsUsedUp)
{
    set("Enable Minidump", REG_DWORD, "1");
    std::thread([] { EXPECT_THAT(readFile(crash([] { descend("x"); })), HasSubstr("backtrace:")); }).join();
}

/// Graphics whose stream faults when it is read.
struct CrashingGraphics final : GVZGraphicResource
{
    struct Stream final : GVZInputStream
    {
        std::size_t available() const override { return 1; }
        std::int32_t seek(SeekOrigin, std::int32_t) override { return 0; }
        std::size_t read(void*, std::size_t) override
        {
            dereferenceNull();
            return 0;
        }
    };

    CrashingGraphics()
    {
        setRole(Role::kVectorOverlay2D);
        setMIME(u"application/x-k2d");
        setHRef(u"crashing");
        setObjectID(u"b");
    }

    std::unique_ptr<GVZInputStream> getInputStream(bool) override { return std::make_unique<Stream>(); }
};

TEST_F(Minidump, ACrashInsideALoadFailsThatLoadAloneAndIsDumpedOnRequest)
{
    const struct
    {
        const char* name;
        void (*arrange)(OpenPackage&);
        std::vector<std::string> messages;
    } cases[] = {
        {"in a handler that the scene calls",
         [](OpenPackage& package) { package.on<DisablePageCacheMessage>([](auto&) { dereferenceNull(); }); },
         {"begin", "resource a", "error 27 1 : 27", "end E_FAIL", "complete E_FAIL"}},
        {"in a stream that the scene reads",
         [](OpenPackage& package) { package->getToolkitSection()->addResource(std::make_unique<CrashingGraphics>()); },
         {"begin", "resource a", "resource b", "renderer error 1", "error 27 1 : 27", "end E_FAIL", "complete E_FAIL"}},
    };
    const fs::path dumps = settings.path() / "dumps/";
    set("Minidump Path", REG_SZ, dumps);

    for (const int wanted : {0, 1}) {
        set("Enable Minidump", REG_DWORD, std::to_string(wanted));
        for (const auto& row : cases) {
            SCOPED_TRACE(row.name);
            fs::remove_all(dumps);
            fs::create_directory(dumps);
            const SectionText text{{graphics("a", "(NoPageCache)")}};
            OpenPackage package({.sheets = {text, text}});
            package.noteLoads();
            row.arrange(package);

            std::thread([&] {
                package.loader(0)->begin();
                package.loader(1)->begin();
            }).join();
            EXPECT_EQ(package.heard(), row.messages);
            EXPECT_FALSE(package.loaderData(0).getLock()->has(SectionState::kLoaded));
            EXPECT_TRUE(package.loaderData(1).getLock()->has(SectionState::kLoaded));
            EXPECT_EQ(std::ranges::distance(fs::directory_iterator(dumps)), wanted);
        }
    }
}

/// Frees a block whose header says that the block before it is free and begins at an address that is not mapped, so
/// that the allocator faults while it holds its arena's lock, as it does on a damaged heap.
__attribute__((noinline, no_sanitize("address", "undefined"))) void faultInsideTheAllocator()
{
    // Too large for the thread's cache and the fast bins, which take no lock.
    void* volatile allocated = std::malloc(0x500); // the compiler is not to reason about the header
    void* const block = allocated;
    auto* const words = static_cast<volatile std::uintptr_t*>(block);
    const std::uintptr_t header = reinterpret_cast<std::uintptr_t>(block) - 2 * sizeof *words;
    words[-1] = words[-1] & ~std::uintptr_t{1};
    words[-2] = header - 0x10;
    std::free(block);
}

TEST_F(Minidump, AFaultInsideTheAllocatorEndsTheProcessAfterTheDump)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "The sanitizer's allocator finds the damage before it can fault";
#endif
    const fs::path dumps = settings.path() / "dumps/";
    fs::create_directory(dumps);
    set("Enable Minidump", REG_DWORD, "1");
    set("Minidump Path", REG_SZ, dumps);
    const auto load = [] {
        alarm(30); // a hang ends in SIGALRM, which fails the test
        SetDebugOutputListener(nullptr);
        OpenPackage package({graphics("a", "(NoPageCache)")});
        package.on<DisablePageCacheMessage>([](auto&) { faultInsideTheAllocator(); });
        std::thread([&] { package.loader(0)->begin(); }).join();
    };
    EXPECT_EXIT(load(), KilledBySignal(SIGSEGV), "");
    EXPECT_EQ(std::ranges::distance(fs::directory_iterator(dumps)), 1);
}

extern "C" void* __tls_get_addr(void* index); // the dynamic loader's own

TEST_F(Minidump, AFaultInsideTheDynamicLoaderEndsTheProcess)
{
    // The loader may hold its lock, which an exception would leave held for the next library that the host loads.
    const auto fault = [] {
        alarm(30); // a hang ends in SIGALRM, which fails the test
        const MiniDump::ScopedTranslator translator;
        try {
            __tls_get_addr(reinterpret_cast<void*>(64)); // NOLINT(performance-no-int-to-ptr): an index nobody has
        } catch (const Minidump_Exception&) {
            std::_Exit(0);
        }
    };
    // The address sanitizer reports the fault and exits, where the system would kill the process.
    EXPECT_EXIT(fault(), [](int status) { return !WIFEXITED(status) || WEXITSTATUS(status) != 0; }, "");
}

TEST_F(Minidump, UnreadablePointersAreLeftAlone)
{
    MiniDump::translateStructuredException(EXCEPTION_ACCESS_VIOLATION, reinterpret_cast<EXCEPTION_POINTERS*>(16));
    EXPECT_EQ(debugOutput, "Bad exception pointer passed for exception reason");
}

} // namespace
