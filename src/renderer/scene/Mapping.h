#pragma once

#include "renderer/Geometry.h"

namespace Renderer {

/// From one plane to another: scaled by a positive factor, then moved.
struct Mapping
{
    /// The mapping that shows all of `box`, centred, in an area of `width` by `height`.
    static Mapping fitting(const EVarnBox& box, double width, double height) noexcept;

    EVarnPoint forward(const EVarnPoint& point) const noexcept
    {
        return {point.x * scale + offset.x, point.y * scale + offset.y};
    }
    EVarnPoint backward(const EVarnPoint& point) const noexcept
    {
        return {(point.x - offset.x) / scale, (point.y - offset.y) / scale};
    }
    Mapping then(const Mapping& next) const noexcept { return {scale * next.scale, next.forward(offset)}; }

    double scale = 1;
    EVarnPoint offset;
};

} // namespace Renderer
