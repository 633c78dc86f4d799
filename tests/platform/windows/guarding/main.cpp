// A host that links none of our code: it loads a library that guards a call, installs its own fault handler during
// that call, handing faults on to the handler that it found, unloads the library and then faults.
//
//     guarding_host LIBRARY      exits with 0 when the host's first handler gets the fault

#include "support/Crash.h"

#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>

namespace {

struct sigaction g_found = {};

void handOn(int signal, siginfo_t* info, void* context)
{
    g_found.sa_sigaction(signal, info, context);
}

void installTheHostsHandler()
{
    struct sigaction hosts = {};
    hosts.sa_sigaction = handOn;
    hosts.sa_flags = SA_SIGINFO;
    sigaction(SIGSEGV, &hosts, &g_found);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return EXIT_FAILURE;
    signal(SIGSEGV, [](int) { _exit(EXIT_SUCCESS); });
    void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::cerr << "not so: the library opens\n";
        return EXIT_FAILURE;
    }
    reinterpret_cast<void (*)(void (*)())>(dlsym(library, "runGuarded"))(installTheHostsHandler);
    dlclose(library);
    TestSupport::dereferenceNull();
    return EXIT_FAILURE;
}
