/*
 * Runs a callable on a new POSIX thread with a chosen stack size and blocks until it has finished.
 * An exception travels back through a struct on the caller's stack.
 */
#include "support/Threads.h"

#include <pthread.h>

#include <exception>
#include <stdexcept>

namespace TestSupport {

void onThreadWithStack(std::size_t stackBytes, const std::function<void()>& work)
{
    struct Run
    {
        const std::function<void()>& work;
        std::exception_ptr failure;
    } run{work, nullptr};

    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    // A size that the system rejects, such as one below its minimum, means that no thread is
    // started.
    const bool sized = pthread_attr_setstacksize(&attributes, stackBytes) == 0;
    pthread_t thread;
    const bool started = sized && pthread_create(
                                      &thread, &attributes,
                                      [](void* argument) -> void* {
                                          auto& self = *static_cast<Run*>(argument);
                                          try {
                                              self.work();
                                          } catch (...) {
                                              // An exception must not leave a thread's start
                                              // routine, so it is kept for the caller to rethrow.
                                              self.failure = std::current_exception();
                                          }
                                          return nullptr;
                                      },
                                      &run) == 0;
    pthread_attr_destroy(&attributes);
    if (!started)
        throw std::runtime_error("cannot start a thread with that stack");
    // The thread works on `run` by pointer, so `run` must outlive it, and `failure` may be read
    // only after this join.
    pthread_join(thread, nullptr);
    if (run.failure)
        std::rethrow_exception(run.failure);
}

} // namespace TestSupport
