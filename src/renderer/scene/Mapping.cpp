#include "renderer/scene/Mapping.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace Renderer {

Mapping Mapping::fitting(const EVarnBox& box, double width, double height) noexcept
{
    const auto [lower, upper] = box.ordered();
    const double unitsPerPixel = std::max((upper.x - lower.x) / width, (upper.y - lower.y) / height);
    if (!std::isnormal(unitsPerPixel))
        return {};
    const double scale = 1 / unitsPerPixel;
    return {
        scale,
        {width / 2 - std::midpoint(lower.x, upper.x) * scale, height / 2 - std::midpoint(lower.y, upper.y) * scale}};
}

} // namespace Renderer
