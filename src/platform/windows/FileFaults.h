#pragma once

// The seam at which tests make file transfers fail.

enum class FileTransfer
{
    kRead,
    kWrite,
};

/// Asked before each ReadFile and WriteFile, on the caller's thread; true makes that call fail.
using FileFaultHook = bool (*)(FileTransfer) noexcept;

/// One hook serves the whole process; null removes it.
void setFileFaultHook(FileFaultHook hook) noexcept;

/// Consults the hook, and sets errno when the transfer is to fail.
bool fileFaultInjected(FileTransfer transfer) noexcept;
