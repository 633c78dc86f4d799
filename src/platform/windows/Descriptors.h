#pragma once

#include <sys/types.h>

#include <string>

// Descriptors of our own files, pipes and sockets. Each is made close-on-exec, so that no program that another thread
// of the host starts at any moment inherits it. Nor does it keep the number of a standard descriptor that the host has
// closed, where what the host writes to its output or error would reach our object, and what it reads from its input
// would come from it; it takes such a number only when no higher one is free.

/// As open() with the same arguments: the caller owns the descriptor and closes it. -1 on failure, with the reason in
/// errno. Allocates nothing.
int openDescriptor(const char* name, int flags, mode_t mode = 0) noexcept;

/// For a descriptor that was just made close-on-exec by some other call, as a pipe or socket is: when it holds the
/// number of a standard descriptor, it takes a higher number instead, with its file, and the number that it had is
/// free again. Returns the number that it holds then, which is `descriptor` when it has none to leave or no higher one
/// is free; -1 stays -1, with errno as it was. Async-signal-safe.
int keptOffTheStandardDescriptors(int descriptor) noexcept;

/// The whole file, which may be one that the system makes as it is read and so tells no size; empty when it cannot be
/// read. Throws std::bad_alloc, and leaves no descriptor open then.
std::string readWholeFile(const char* name);
