#include "platform/windows/FileFaults.h"

#include <atomic>
#include <cerrno>

namespace {

std::atomic<FileFaultHook> faultHook = nullptr;

} // namespace

void setFileFaultHook(FileFaultHook hook) noexcept
{
    faultHook = hook;
}

bool fileFaultInjected(FileTransfer transfer) noexcept
{
    const FileFaultHook hook = faultHook;
    if (!hook || !hook(transfer))
        return false;
    errno = EIO;
    return true;
}
