#include "platform/com/ComObject.h"

namespace {
std::atomic<std::size_t> g_liveObjects{0};
}

std::size_t liveComObjects() noexcept
{
    return g_liveObjects;
}

ComReferenceCount::ComReferenceCount() noexcept
{
    ++g_liveObjects;
}

ComReferenceCount::~ComReferenceCount()
{
    --g_liveObjects;
}
