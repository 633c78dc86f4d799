#pragma once

#include <cstdio>

// What a command-line program needs of its terminal. The component itself uses none of it.

bool isTerminal(std::FILE* stream) noexcept;

/// From now on an interrupt only makes interruptRequested() true, and a second one ends the process as usual; one that
/// the process ignores stays ignored. Writing to a pipe that nobody reads fails instead of ending it. Both leave the
/// program time to clean up.
void deferInterrupts() noexcept;
bool interruptRequested() noexcept;
