#pragma once

#include "k2dtoolkit/Matrix.h"

#include <cstddef>
#include <cstdint>
#include <optional>

class EVarnScene;

enum class CoordinateSpace : std::int32_t
{
    kModel = 0,
    kPaper = 1,
    kScreen = 2, ///< pixels of the display canvas, with y counted down from the top
    kK2d = 3,
};

/// Nothing for a number above the last space. A negative number stands for K2D.
std::optional<CoordinateSpace> coordinateSpaceOf(std::int32_t number) noexcept;

/// How many values a point has.
constexpr std::size_t dimensionsOf(CoordinateSpace space) noexcept
{
    return space == CoordinateSpace::kModel ? 3 : 2;
}

/// Converts by way of K2D. Outside model space z is ignored, and comes back as 0. The scene must have a display canvas.
/// Nothing when the sheet's units give the point no image: at infinity on the way from model space, or, on the way to
/// it, because they cannot be undone.
std::optional<KT_Point3D> convertPoint(const EVarnScene& scene, CoordinateSpace from, const KT_Point3D& point,
                                       CoordinateSpace to);
