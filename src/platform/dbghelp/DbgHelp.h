#pragma once

#include "platform/windows/File.h"
#include "platform/windows/StructuredException.h"

struct MINIDUMP_EXCEPTION_INFORMATION
{
    std::uint32_t ThreadId;
    const EXCEPTION_POINTERS* ExceptionPointers;
};

/// The entry point of the dump library, which is loaded before a thread may crash. Called on that thread, it writes the
/// signal, the address, the registers and a backtrace as text, and allocates nothing.
extern "C" bool MiniDumpWriteDump(FileHandle& file, const MINIDUMP_EXCEPTION_INFORMATION& exception) noexcept;
