#pragma once

#include <mutex>

/// A lock that the thread which holds it may enter again. Hold it with a standard guard.
using CRITICAL_SECTION = std::recursive_mutex;
