#pragma once

namespace TestSupport {

/// The thread sanitizer keeps books on signal handlers, which one that is left by an exception upsets.
#if defined(__SANITIZE_THREAD__)
inline constexpr bool kFaultsCanBeTranslated = false;
#else
inline constexpr bool kFaultsCanBeTranslated = true;
#endif

/// A real access violation, which the sanitizers are told to leave to the processor.
__attribute__((noinline, no_sanitize("address", "undefined"))) inline void dereferenceNull()
{
    volatile int* volatile nowhere = nullptr;
    *nowhere = 1; // NOLINT(clang-analyzer-core.NullDereference)
}

} // namespace TestSupport
