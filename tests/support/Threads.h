#pragma once

#include <cstddef>
#include <functional>

namespace TestSupport {

/// Runs `work` on a new thread with a stack of this many bytes, as a host may give its threads, and waits for it.
/// What `work` throws is thrown again here.
void onThreadWithStack(std::size_t stackBytes, const std::function<void()>& work);

} // namespace TestSupport
