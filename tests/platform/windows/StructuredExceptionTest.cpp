#include "platform/windows/StructuredException.h"

#include "support/Crash.h"
#include "support/Descriptors.h"

#include <gtest/gtest.h>
#include <setjmp.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <ucontext.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <optional>
#include <thread>
#include <utility>

namespace {

TEST(IsBadReadPtr, FindsAnUnreadableByteWhereverItLiesInTheRange)
{
    // Two readable pages, then one that cannot be read.
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    void* const mapping = mmap(nullptr, 3 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mapping, MAP_FAILED);
    ASSERT_EQ(mprotect(static_cast<char*>(mapping) + 2 * page, page, PROT_NONE), 0);
    const auto* const memory = static_cast<const char*>(mapping);

    const struct
    {
        std::size_t offset;
        std::size_t bytes;
        bool bad;
    } cases[] = {
        {0, 0, false},          {0, 16, false},           {page - 8, 16, false},
        {0, 2 * page, false},   {2 * page - 8, 16, true}, {2 * page, 1, true},
        {page, page + 1, true}, {0, 2 * page + 1, true},  {8, 3 * page - 8, true},
    };
    for (const auto& row : cases)
        EXPECT_EQ(IsBadReadPtr(memory + row.offset, row.bytes), row.bad) << row.offset << " + " << row.bytes;
    EXPECT_TRUE(IsBadReadPtr(nullptr, 1));
    munmap(mapping, 3 * page);
}

// A host that has closed its standard descriptors may still write to its output and read its input, on another thread
// while the address is tested: the pipe that tests it must not answer to their numbers.
TEST(IsBadReadPtr, KeepsItsPipeOffTheStandardDescriptorsThatTheHostHasClosed)
{
    const auto testWithTheStandardDescriptorsClosed = [] {
        for (const int standard : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
            close(standard);
        const char byte = 0;
        std::vector<TestSupport::SeenDescriptor> used;
        {
            const TestSupport::DescriptorWatch watch;
            if (IsBadReadPtr(&byte, 1))
                _exit(EXIT_FAILURE);
            used = watch.used();
        }
        // None seen stands for a number below all others.
        _exit(used.empty() ? 0 : std::ranges::min(used, {}, &TestSupport::SeenDescriptor::number).number);
    };
    EXPECT_EXIT(
        testWithTheStandardDescriptorsClosed(),
        [](int status) { return WIFEXITED(status) && WEXITSTATUS(status) > STDERR_FILENO; }, "");
}

struct Translated
{};

// How the child processes below end.
constexpr int kHostsFirstHandlerRan = 7;
constexpr int kHostsHandlerRanAgain = 3;
constexpr int kNotTranslated = 1;
constexpr int kTranslatedAgain = 5;

void throwing(std::uint32_t /*code*/, EXCEPTION_POINTERS* /*pointers*/)
{
    throw Translated();
}

/// A host's crash handler that is installed after ours and hands the fault on to what it found, once.
struct sigaction g_beneathTheHosts = {};
int g_hostsRuns = 0;

void hostsChainingHandler(int signal, siginfo_t* info, void* context)
{
    if (++g_hostsRuns > 1)
        _exit(kHostsHandlerRanAgain);
    g_beneathTheHosts.sa_sigaction(signal, info, context);
}

/// The same, handing on a copy of the processor's state, as one that keeps it does.
void hostsCopyingHandler(int signal, siginfo_t* info, void* context)
{
    if (++g_hostsRuns > 1)
        _exit(kHostsHandlerRanAgain);
    ucontext_t copy = *static_cast<const ucontext_t*>(context);
    g_beneathTheHosts.sa_sigaction(signal, info, &copy);
}

/// Installs the host's handler over what is there, which it hands faults on to.
void installHostsHandler(void (*handler)(int, siginfo_t*, void*))
{
    struct sigaction hosts = {};
    hosts.sa_sigaction = handler;
    hosts.sa_flags = SA_SIGINFO;
    sigaction(SIGSEGV, &hosts, &g_beneathTheHosts);
}

TEST(ScopedSeTranslator, LeavesTheHostsFaultToTheHandlersThatTheHostInstalledAroundItsGuards)
{
    if (!TestSupport::kFaultsCanBeTranslated)
        GTEST_SKIP();
    // The host's own fault comes on a thread of its own, while a later guard lives or after the last one.
    using Handler = void (*)(int, siginfo_t*, void*);
    const struct
    {
        bool whileGuarded;
        Handler handler;
    } cases[] = {{true, hostsChainingHandler}, {false, hostsChainingHandler}, {true, hostsCopyingHandler}};
    for (const auto& [whileGuarded, handler] : cases) {
        SCOPED_TRACE(testing::Message() << whileGuarded << (handler == hostsCopyingHandler ? " copying" : ""));
        const auto hostCrashes = [whileGuarded, handler] {
            signal(SIGSEGV, [](int) { _exit(kHostsFirstHandlerRan); });
            {
                const ScopedSeTranslator guard(throwing);
                installHostsHandler(handler);
            }
            for (int guards = 0; guards < 2; ++guards) {
                const ScopedSeTranslator guard(throwing);
                bool translated = false;
                try {
                    TestSupport::dereferenceNull();
                } catch (const Translated&) {
                    translated = true;
                }
                if (!translated)
                    _exit(kNotTranslated);
                if (whileGuarded && guards == 1)
                    std::thread(TestSupport::dereferenceNull).join();
            }
            std::thread(TestSupport::dereferenceNull).join();
        };
        EXPECT_EXIT(hostCrashes(), testing::ExitedWithCode(kHostsFirstHandlerRan), "");
    }
}

/// A translator that leaves each fault to the host's handler, as one does for a fault in foreign code, and ends the
/// process if it is called again for the same one.
int g_translations = 0;

void returning(std::uint32_t /*code*/, EXCEPTION_POINTERS* /*pointers*/)
{
    if (++g_translations > 1)
        _exit(kTranslatedAgain);
}

TEST(ScopedSeTranslator, TranslatesAFaultOnceThoughTheHostsHandlerHandsItBack)
{
    if (!TestSupport::kFaultsCanBeTranslated)
        GTEST_SKIP();
    // The host's handler lies above ours, or beneath another installation of ours; either way the fault ends with the
    // handler that lay beneath ours at first.
    for (const bool oursAgain : {false, true}) {
        SCOPED_TRACE(oursAgain);
        const auto hostCrashes = [oursAgain] {
            signal(SIGSEGV, [](int) { _exit(g_translations == 1 ? kHostsFirstHandlerRan : kNotTranslated); });
            std::optional<ScopedSeTranslator> guard(std::in_place, returning);
            installHostsHandler(hostsChainingHandler);
            if (oursAgain)
                guard.emplace(returning);
            TestSupport::dereferenceNull();
        };
        EXPECT_EXIT(hostCrashes(), testing::ExitedWithCode(kHostsFirstHandlerRan), "");
    }
}

/// A host's crash handler that faults itself, as one may on a damaged heap, once.
void hostsFaultingHandler(int /*signal*/)
{
    if (++g_hostsRuns > 1)
        _exit(kHostsHandlerRanAgain);
    TestSupport::dereferenceNull();
}

void hostsFaultingInfoHandler(int signal, siginfo_t* /*info*/, void* /*context*/)
{
    hostsFaultingHandler(signal);
}

TEST(ScopedSeTranslator, RunsTheHostsHandlerWithTheSignalsBlockedThatTheHostAskedFor)
{
    if (!TestSupport::kFaultsCanBeTranslated)
        GTEST_SKIP();
    // The fault inside the host's handler comes while its signal is blocked, which ends the process.
    for (const int flags : {0, SA_SIGINFO}) {
        SCOPED_TRACE(flags);
        const auto hostCrashes = [flags] {
            struct sigaction hosts = {};
            if (flags & SA_SIGINFO)
                hosts.sa_sigaction = hostsFaultingInfoHandler;
            else
                hosts.sa_handler = hostsFaultingHandler;
            hosts.sa_flags = flags;
            sigaction(SIGSEGV, &hosts, nullptr);
            const ScopedSeTranslator guard(throwing);
            std::thread(TestSupport::dereferenceNull).join();
        };
        EXPECT_EXIT(hostCrashes(), testing::KilledBySignal(SIGSEGV), "");
    }
}

/// A host's crash handler, installed after ours, that recovers from the faults of its own probes by a long jump and
/// hands any other fault on to what it found.
sigjmp_buf g_probe;
volatile sig_atomic_t g_probing = 0;

void hostsRecoveringHandler(int signal, siginfo_t* info, void* context)
{
    if (g_probing)
        siglongjmp(g_probe, 1);
    g_beneathTheHosts.sa_sigaction(signal, info, context);
}

/// Reads nothing, `depth` calls further down the stack, and comes back once the host has recovered; or faults there
/// outside a probe.
__attribute__((noinline)) void probe(int depth, bool probing = true)
{
    std::array<volatile char, 256> room{}; // each call lies further down the stack
    if (depth > 0) {
        probe(depth - 1, probing);
        room[0] = 1;
        return;
    }
    g_probing = probing ? 1 : 0;
    if (sigsetjmp(g_probe, 1) == 0)
        TestSupport::dereferenceNull();
    g_probing = 0;
}

TEST(ScopedSeTranslator, HandsEachFaultToTheHostsHandlerAfterThatHandlerLeftAnEarlierOneByALongJump)
{
    if (!TestSupport::kFaultsCanBeTranslated)
        GTEST_SKIP();
    const auto hostRecovers = [] {
        signal(SIGSEGV, [](int) { _exit(7); });
        {
            const ScopedSeTranslator guard(throwing);
            installHostsHandler(hostsRecoveringHandler);
        }
        const ScopedSeTranslator guard(throwing);
        // The host probes on a thread of its own: again from the same place, and then from further down its stack.
        std::thread([] {
            for (const int depth : {0, 0, 8})
                probe(depth);
        }).join();
        _exit(0);
    };
    EXPECT_EXIT(hostRecovers(), testing::ExitedWithCode(0), "");
}

TEST(ScopedSeTranslator, HandsAFaultBeneathTheHostsHandlerAfterThatHandlerLeftManyProbesFurtherDownEachTime)
{
    if (!TestSupport::kFaultsCanBeTranslated)
        GTEST_SKIP();
    // None of the probes has ended for ours, which knows them only by their frames, when the host's handler hands on
    // the fault further down still.
    const auto hostCrashes = [] {
        signal(SIGSEGV, [](int) { _exit(kHostsFirstHandlerRan); });
        {
            const ScopedSeTranslator guard(throwing);
            installHostsHandler(hostsRecoveringHandler);
        }
        const ScopedSeTranslator guard(throwing);
        std::thread([] {
            constexpr int kProbes = 20;
            for (int depth = 0; depth < kProbes; ++depth)
                probe(depth);
            probe(kProbes, false);
        }).join();
    };
    EXPECT_EXIT(hostCrashes(), testing::ExitedWithCode(kHostsFirstHandlerRan), "");
}

/// A host's crash handler, installed over ours, that hands each fault on from further down its own stack than the one
/// before, as one that does more work first may; and the handler beneath ours, which recovers from the host's probes.
int g_handOns = 0;

__attribute__((noinline)) void handOnFrom(int depth, int signal, siginfo_t* info, void* context)
{
    std::array<volatile char, 256> room{};
    if (depth > 0) {
        handOnFrom(depth - 1, signal, info, context);
        room[0] = 1;
        return;
    }
    g_beneathTheHosts.sa_sigaction(signal, info, context);
}

void hostsDeepeningHandler(int signal, siginfo_t* info, void* context)
{
    handOnFrom(4 * g_handOns++, signal, info, context);
}

TEST(ScopedSeTranslator, TranslatesAFaultOfAThreadThatSetItsTranslatorAfterTheHostLeftAnEarlierOneByALongJump)
{
    if (!TestSupport::kFaultsCanBeTranslated)
        GTEST_SKIP();
    const auto hostRecovers = [] {
        signal(SIGSEGV, [](int) {
            if (g_probing)
                siglongjmp(g_probe, 1);
            _exit(kNotTranslated);
        });
        // While another guard lives, ours is not installed again over the host's handler. The host's thread probes, and
        // then faults at the same place on its stack with a translator of its own.
        const ScopedSeTranslator another(throwing);
        installHostsHandler(hostsDeepeningHandler);
        std::thread([] {
            probe(0);
            const ScopedSeTranslator guard(throwing);
            try {
                probe(0, false);
            } catch (const Translated&) {
                _exit(0);
            }
        }).join();
    };
    EXPECT_EXIT(hostRecovers(), testing::ExitedWithCode(0), "");
}

TEST(ScopedSeTranslator, HandsEachFaultToTheHostsHandlerWholeWhileAnotherThreadInstallsAndRemovesOurs)
{
    // The host's thread probes, and its faults reach the host's handler through ours whenever ours is installed, while
    // another thread makes and ends guards. The thread sanitizer sees a fault find a handler that is being written.
    const auto hostProbes = [] {
        signal(SIGSEGV, [](int) {
            if (g_probing)
                siglongjmp(g_probe, 1);
            _exit(kHostsHandlerRanAgain);
        });
        constexpr int kRounds = 2000;
        std::thread guarding([] {
            for (int round = 0; round < kRounds; ++round) {
                const ScopedSeTranslator guard(throwing);
            }
        });
        std::thread([] {
            for (int round = 0; round < kRounds; ++round)
                probe(0);
        }).join();
        guarding.join();
        std::exit(0); // the sanitizers tell what they saw on the way out
    };
    EXPECT_EXIT(hostProbes(), testing::ExitedWithCode(0), "");
}

} // namespace
