#include "gvz/package/utility/IDIndex.h"

#include <chrono>

namespace GVZToolkit {

std::uint32_t hashOfID(const GVZString& id)
{
    constexpr std::uint64_t kGoldenRatio = 0x9E3779B97F4A7C15;
    static const std::uint64_t seed = std::chrono::steady_clock::now().time_since_epoch().count();

    std::uint64_t hash = seed;
    for (const char16_t unit : id.view()) {
        hash = (hash ^ unit) * kGoldenRatio;
        hash ^= hash >> 32;
    }
    return static_cast<std::uint32_t>(hash);
}

} // namespace GVZToolkit
