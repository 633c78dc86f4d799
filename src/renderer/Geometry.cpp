/*
 * Plain geometry that keeps no state. Pixel conversion takes any double, whereas uniting and
 * containing expect ordered boxes.
 */
#include "renderer/Geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

std::int32_t truncateToPixel(double value) noexcept
{
    using Limits = std::numeric_limits<std::int32_t>;
    // The test for NaN comes first because std::clamp would let it through to an undefined
    // conversion. 1e10 gives 2147483647.
    return std::isnan(value) ? 0 : static_cast<std::int32_t>(std::clamp<double>(value, Limits::min(), Limits::max()));
}

EVarnBox EVarnBox::ordered() const noexcept
{
    return {{std::min(lower.x, upper.x), std::min(lower.y, upper.y)},
            {std::max(lower.x, upper.x), std::max(lower.y, upper.y)}};
}

EVarnBox EVarnBox::unitedWith(const EVarnBox& other) const noexcept
{
    // A box from (5, 5) to (0, 0) united with itself stays reversed, and contains no point.
    return {{std::min(lower.x, other.lower.x), std::min(lower.y, other.lower.y)},
            {std::max(upper.x, other.upper.x), std::max(upper.y, other.upper.y)}};
}

bool EVarnBox::contains(const EVarnPoint& point) const noexcept
{
    return point.x >= lower.x && point.x <= upper.x && point.y >= lower.y && point.y <= upper.y;
}
