#pragma once

#include <string>

// Descriptors of our own files. Each is made close-on-exec, so that no program that another thread of the host starts
// at any moment inherits it.

/// The whole file, which may be one that the system makes as it is read and so tells no size; empty when it cannot be
/// read. Throws std::bad_alloc, and leaves no descriptor open then.
std::string readWholeFile(const char* name);
