#pragma once

/// Hands text to whoever listens to the process's diagnostics: the listener when there is one, or else standard error
/// when the environment variable GVZ_DEBUG_OUTPUT is set. Allocates nothing and keeps errno; null is no text.
void OutputDebugStringA(const char* text) noexcept;
/// The same for wide text, in which anything beyond ASCII shows as "?". Long text arrives in several pieces.
void OutputDebugStringW(const char16_t* text) noexcept;

/// Called on the thread that has something to say.
using DebugOutputListener = void (*)(const char* text) noexcept;

/// Takes the debugger's place, for the whole process; null leaves it. Returns the listener that was there.
DebugOutputListener SetDebugOutputListener(DebugOutputListener listener) noexcept;
