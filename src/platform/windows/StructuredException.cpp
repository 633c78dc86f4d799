#include "platform/windows/StructuredException.h"

#include "platform/windows/Descriptors.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <gnu/libc-version.h>
#include <link.h>
#include <signal.h>
#include <sys/auxv.h>
#include <ucontext.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <span>
#include <string_view>
#include <tuple>
#include <utility>

namespace {

/// How often ours can be reached at once: each time that the host installs a handler over ours and hands faults on to
/// it, ours stays where it is when the last translator goes, and the next one installs ours again.
constexpr std::size_t kMostInstallations = 16;

/// A host's handler that an installation of ours found. A fault on one thread reads it whole while another thread
/// writes it, and never waits for that thread: a write fills the one of its two copies that readers are not sent to,
/// and a reader that finds that a later write may have reached the copy that it read reads again. Writers take turns.
class HostsHandler
{
public:
    void store(const struct sigaction& handler) noexcept
    {
        const std::uintptr_t stable = m_sequence.load();
        m_sequence.store(stable + 1);
        Words words{};
        std::memcpy(words.data(), &handler, sizeof handler);
        for (std::size_t i = 0; i < words.size(); ++i)
            m_copies[(stable / 2 + 1) % 2][i].store(words[i]);
        m_sequence.store(stable + 2);
    }

    struct sigaction load() const noexcept
    {
        for (;;) {
            // An odd count is a write under way, to the other copy.
            const std::uintptr_t stable = m_sequence.load() & ~std::uintptr_t{1};
            Words words{};
            for (std::size_t i = 0; i < words.size(); ++i)
                words[i] = m_copies[stable / 2 % 2][i].load();
            // The write after next, which begins at stable + 3, is the first to fill this copy again.
            if (m_sequence.load() - stable < 3) {
                struct sigaction handler = {};
                std::memcpy(&handler, words.data(), sizeof handler);
                return handler;
            }
        }
    }

private:
    using Words =
        std::array<std::uintptr_t, (sizeof(struct sigaction) + sizeof(std::uintptr_t) - 1) / sizeof(std::uintptr_t)>;

    static_assert(std::atomic<std::uintptr_t>::is_always_lock_free,
                  "a signal handler may read only what takes no lock");

    /// Twice the writes that have ended, and one more while another is under way.
    std::atomic<std::uintptr_t> m_sequence{0};
    std::array<std::array<std::atomic<std::uintptr_t>, std::tuple_size_v<Words>>, 2> m_copies{};
};

struct Fault
{
    int signal;
    std::uint32_t code;
    /// What each installation of ours found, the earliest first; written under g_installation, and read by a fault on
    /// any thread meanwhile.
    std::array<HostsHandler, kMostInstallations> hosts = {};
    /// The installations that can still be reached. A fault finds each of them whole, as it is counted after it is
    /// written.
    std::atomic<std::size_t> installations = 0;
};

std::array<Fault, 4> g_faults{{{SIGSEGV, EXCEPTION_ACCESS_VIOLATION},
                               {SIGBUS, EXCEPTION_IN_PAGE_ERROR},
                               {SIGILL, EXCEPTION_ILLEGAL_INSTRUCTION},
                               {SIGFPE, EXCEPTION_INT_DIVIDE_BY_ZERO}}};
std::mutex g_installation;
int g_translators = 0;

/// The executable segments of the C library, of the allocator and of the dynamic loader, found before the first
/// handler is installed.
struct CodeRange
{
    std::uintptr_t begin = 0;
    std::uintptr_t end = 0;
};
std::array<CodeRange, 8> g_foreignCode{};

// In this model a thread's first access allocates nothing, which matters when that access is in a signal handler.
[[gnu::tls_model("initial-exec")]] thread_local ScopedSeTranslator::Translator t_translator = nullptr;
/// The host's handlers that this thread runs for ours, the outermost first: a host's handler that hands the fault on
/// reaches the installation of ours that it was installed over. Each is known by the frame of ours that runs it and by
/// the fault that it hands on, since a handler that leaves by a long jump, as one that recovers from a fault does,
/// never comes back to end its hand-on. A fault is known by either of what the system gave for it, its details or the
/// processor's state, as a handler may hand on a copy of the state that it keeps.
struct HandOn
{
    std::uintptr_t frame;
    const siginfo_t* info;
    const void* context;

    bool isOf(const siginfo_t* faultsInfo, const void* faultsContext) const noexcept
    {
        return info == faultsInfo || context == faultsContext;
    }
};
/// Room for the hand-ons that one fault may run through, one inside another, with those left by long jumps that have
/// not yet been seen to end. It is thread storage of the initial-exec model, which a library that a process opens takes
/// from a room of a kilobyte or two that the process shares among all such libraries, so it is kept small.
constexpr std::size_t kMostHandOns = 4;
[[gnu::tls_model("initial-exec")]] thread_local std::array<HandOn, kMostHandOns> t_handOns{};
[[gnu::tls_model("initial-exec")]] thread_local std::size_t t_handingOn = 0;

bool wasSent(const siginfo_t& info) noexcept
{
    return info.si_code <= 0;
}

std::uintptr_t faultingInstruction(const void* context) noexcept
{
    const mcontext_t& processor = static_cast<const ucontext_t*>(context)->uc_mcontext;
#if defined(__x86_64__)
    return static_cast<std::uintptr_t>(processor.gregs[REG_RIP]);
#elif defined(__aarch64__)
    return static_cast<std::uintptr_t>(processor.pc);
#else
#error "The instruction pointer of this processor is not known"
#endif
}

bool isForeignCode(std::uintptr_t instruction) noexcept
{
    return std::ranges::any_of(
        g_foreignCode, [&](const CodeRange& range) { return instruction >= range.begin && instruction < range.end; });
}

/// The stack grows down: a hand-on at or below `frame`, that of the caller, has ended.
void endHandOnsBelow(std::uintptr_t frame) noexcept
{
    while (t_handingOn > 0 && t_handOns[t_handingOn - 1].frame <= frame)
        --t_handingOn;
}

/// How many of the host's handlers that this thread runs for ours hand on this fault, that of `info` and `context`.
std::size_t handOnsOf(const siginfo_t* info, const void* context, std::uintptr_t frame) noexcept
{
    endHandOnsBelow(frame);
    return static_cast<std::size_t>(std::ranges::count_if(
        std::span(t_handOns).first(t_handingOn), [&](const HandOn& handOn) { return handOn.isOf(info, context); }));
}

void passToHost(const Fault& fault, siginfo_t* info, void* context)
{
    const auto frame = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    const std::size_t depth = handOnsOf(info, context, frame);
    const std::size_t installations = fault.installations.load();
    const struct sigaction hosts = fault.hosts[depth < installations ? installations - 1 - depth : 0].load();
    // Called by the system, the host's handler would run with these signals blocked, and a fault of its own would end
    // the process rather than call it again.
    struct HandingOn
    {
        HandingOn(const struct sigaction& hosts, int signal, HandOn where) noexcept
        {
            sigset_t blocked = hosts.sa_mask;
            if (!(hosts.sa_flags & SA_NODEFER))
                sigaddset(&blocked, signal);
            pthread_sigmask(SIG_BLOCK, &blocked, &previousMask);
            // A host's handler that left many hand-ons by long jumps, each further down the stack, may fill the room;
            // the outermost then goes, since those of the fault in hand are the newest.
            if (t_handingOn == t_handOns.size()) {
                std::shift_left(t_handOns.begin(), t_handOns.end(), 1);
                previousHandingOn = --t_handingOn;
            }
            t_handOns[t_handingOn++] = where;
        }
        ~HandingOn()
        {
            t_handingOn = previousHandingOn;
            pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
        }
        sigset_t previousMask{};
        std::size_t previousHandingOn = t_handingOn;
    };
    if (hosts.sa_handler == SIG_IGN && wasSent(*info))
        return;
    if (hosts.sa_handler == SIG_DFL || hosts.sa_handler == SIG_IGN || (hosts.sa_flags & SA_RESETHAND)) {
        // Only the system can do these. A fault comes again by itself when we return.
        sigaction(fault.signal, &hosts, nullptr);
        if (wasSent(*info))
            raise(fault.signal);
    } else {
        const HandingOn handingOn(hosts, fault.signal, {frame, info, context});
        if (hosts.sa_flags & SA_SIGINFO)
            hosts.sa_sigaction(fault.signal, info, context);
        else
            hosts.sa_handler(fault.signal);
    }
}

void onFault(int signal, siginfo_t* info, void* context)
{
    const Fault& fault = *std::ranges::find(g_faults, signal, &Fault::signal);
    // A fault that the host's handler hands back was translated before ours handed it on.
    const auto frame = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    if (t_translator && !wasSent(*info) && handOnsOf(info, context, frame) == 0) {
        struct Suspension
        {
            ScopedSeTranslator::Translator translator = std::exchange(t_translator, nullptr);
            ~Suspension() { t_translator = translator; }
        } const suspended;
        const EXCEPTION_RECORD record{fault.code, signal, info->si_addr, isForeignCode(faultingInstruction(context))};
        EXCEPTION_POINTERS pointers{&record, context};
        suspended.translator(fault.code, &pointers);
    }
    passToHost(fault, info, context);
}

/// The allocator is the module that defines the malloc which this library calls: the C library's, one that was
/// preloaded or one that the executable defines. An executable that only takes its address is not it.
std::uintptr_t allocatorAddress() noexcept
{
    const auto address = reinterpret_cast<std::uintptr_t>(&::malloc);
    Dl_info symbol{};
    const bool defined = dladdr(reinterpret_cast<const void*>(address), &symbol) != 0 && symbol.dli_sname &&
                         std::string_view(symbol.dli_sname) == "malloc" &&
                         reinterpret_cast<std::uintptr_t>(symbol.dli_saddr) == address;
    return defined ? address : 0;
}

void findForeignCode() noexcept
{
    // The version's text lies in the C library. The loader's base is where the system mapped the program's interpreter,
    // and is 0 without one.
    using Marks = std::array<std::uintptr_t, 3>;
    Marks marks{reinterpret_cast<std::uintptr_t>(gnu_get_libc_version()), allocatorAddress(), getauxval(AT_BASE)};
    const auto collect = [](dl_phdr_info* module, std::size_t, void* data) -> int {
        const auto& wanted = *static_cast<const Marks*>(data);
        const std::span segments(module->dlpi_phdr, module->dlpi_phnum);
        const auto holdsAMark = [&](const ElfW(Phdr) & segment) {
            const std::uintptr_t begin = module->dlpi_addr + segment.p_vaddr;
            return segment.p_type == PT_LOAD && std::ranges::any_of(wanted, [&](std::uintptr_t mark) {
                       return mark >= begin && mark < begin + segment.p_memsz;
                   });
        };
        if (std::ranges::none_of(segments, holdsAMark))
            return 0;
        for (const ElfW(Phdr) & segment : segments) {
            auto slot = std::ranges::find(g_foreignCode, std::uintptr_t{0}, &CodeRange::end);
            if (segment.p_type == PT_LOAD && (segment.p_flags & PF_X) && slot != g_foreignCode.end()) {
                const std::uintptr_t begin = module->dlpi_addr + segment.p_vaddr;
                *slot = {begin, begin + segment.p_memsz};
            }
        }
        return 0;
    };
    dl_iterate_phdr(collect, &marks);
}

void installHandlers() noexcept
{
    if (g_foreignCode.front().end == 0)
        findForeignCode();

    struct sigaction ours = {};
    ours.sa_sigaction = onFault;
    // A handler that is left by an exception never gets to unblock its signal.
    ours.sa_flags = SA_SIGINFO | SA_NODEFER | SA_ONSTACK;
    for (Fault& fault : g_faults) {
        struct sigaction current = {};
        sigaction(fault.signal, nullptr, &current);
        if (current.sa_sigaction == onFault && fault.installations > 0)
            continue;
        // With no room left, the host's handler stays, and reaches ours if it hands faults on.
        if (fault.installations == fault.hosts.size())
            continue;
        fault.hosts[fault.installations].store(current);
        ++fault.installations;
        sigaction(fault.signal, &ours, nullptr);
    }
}

/// A host's handler that was installed over ours may hand faults on to it for as long as the process lives, however
/// often the library that brought ours in is unloaded.
void keepOursLoaded() noexcept
{
    Dl_info module{};
    if (dladdr(reinterpret_cast<const void*>(&onFault), &module) != 0 && module.dli_fname)
        dlopen(module.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

void removeHandlers() noexcept
{
    bool oursStays = false;
    for (Fault& fault : g_faults) {
        // A handler that the host has installed meanwhile stays.
        struct sigaction current = {};
        if (sigaction(fault.signal, nullptr, &current) != 0 || fault.installations == 0)
            continue;
        if (current.sa_sigaction == onFault) {
            // A fault on another thread meanwhile still finds what this installation found.
            const struct sigaction found = fault.hosts[fault.installations - 1].load();
            sigaction(fault.signal, &found, nullptr);
            --fault.installations;
        }
        oursStays = oursStays || fault.installations > 0;
    }
    if (oursStays)
        keepOursLoaded();
}

} // namespace

/// What a thread needs for a fault to reach the translator. Pools often block every signal on their threads, and a
/// blocked fault ends the process; and when the fault is that the stack is used up, the translator needs another.
class ScopedSeTranslator::ThreadSetup
{
public:
    ThreadSetup() noexcept
    {
        const stack_t ours{m_memory.data(), 0, m_memory.size()};
        m_stackInstalled = sigaltstack(&ours, &m_previousStack) == 0;

        sigset_t faults;
        sigemptyset(&faults);
        for (const Fault& fault : g_faults)
            sigaddset(&faults, fault.signal);
        pthread_sigmask(SIG_UNBLOCK, &faults, &m_previousMask);
    }
    ThreadSetup(const ThreadSetup&) = delete;
    ~ThreadSetup()
    {
        pthread_sigmask(SIG_SETMASK, &m_previousMask, nullptr);
        if (m_stackInstalled)
            sigaltstack(&m_previousStack, nullptr);
    }

private:
    sigset_t m_previousMask{};
    stack_t m_previousStack{};
    bool m_stackInstalled;
    alignas(std::max_align_t) std::array<char, std::size_t{256} * 1024> m_memory;
};

ScopedSeTranslator::ScopedSeTranslator(Translator translator) noexcept
    : m_previous(std::exchange(t_translator, translator)), m_setup(new(std::nothrow) ThreadSetup)
{
    // A hand-on that the host's handler left by a long jump further down has ended. Kept, it would be taken for the
    // hand-on of a later fault whose details the system put where its were, and that fault would go untranslated.
    endHandOnsBelow(reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)));
    const std::scoped_lock lock(g_installation);
    if (g_translators++ == 0)
        installHandlers();
}

ScopedSeTranslator::~ScopedSeTranslator()
{
    t_translator = m_previous;
    const std::scoped_lock lock(g_installation);
    if (--g_translators == 0)
        removeHandlers();
}

bool IsBadReadPtr(const void* address, std::size_t bytes) noexcept
{
    if (!address)
        return true;
    // The kernel reports a bad address as an error, where reading it here would fault; when it took some bytes before
    // the bad one, as a short write. A pipe that is emptied after each chunk has room for all of the next.
    std::array<int, 2> ends{};
    if (pipe2(ends.data(), O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    for (int& end : ends)
        end = keptOffTheStandardDescriptors(end);
    std::array<char, PIPE_BUF> chunk; // what an empty pipe always takes whole
    bool bad = false;
    for (std::size_t done = 0; !bad && done < bytes; done += chunk.size()) {
        const std::size_t wanted = std::min(bytes - done, chunk.size());
        const ssize_t taken = write(ends[1], static_cast<const char*>(address) + done, wanted);
        if (taken < 0 && errno != EFAULT)
            break;
        bad = taken < 0 || static_cast<std::size_t>(taken) < wanted;
        if (taken > 0)
            std::ignore = read(ends[0], chunk.data(), static_cast<std::size_t>(taken));
    }
    close(ends[0]);
    close(ends[1]);
    return bad;
}
