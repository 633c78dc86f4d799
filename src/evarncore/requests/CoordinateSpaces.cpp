#include "evarncore/requests/CoordinateSpaces.h"

#include "renderer/Canvas.h"
#include "renderer/Scene.h"

#include <cmath>

namespace {

KT_Point3D lifted(const EVarnPoint& point) noexcept
{
    return {point.x, point.y, 0};
}

/// Between the host's screen, whose y runs down, and the scene's, whose y runs up.
EVarnPoint flipped(const EVarnScene& scene, const EVarnPoint& point) noexcept
{
    return {point.x, scene.GetDisplayCanvas()->Rect().bottom - point.y};
}

/// The point times the matrix, divided by its w; nothing when the point has no image.
std::optional<KT_Point3D> projected(KT_Matrix4x4 matrix, const KT_Point3D& point) noexcept
{
    auto& m = matrix.m;
    const double w = point.x * m[0][3] + point.y * m[1][3] + point.z * m[2][3] + m[3][3];
    // A w of 0 puts the image at infinity; for the adjoint of the units it says that they cannot be undone. A w that
    // has left the range of a double would make the divide give 0, infinity or NaN instead of the point.
    if (!std::isnormal(w))
        return std::nullopt;
    // transform() divides only by a positive w, and the adjoint of a mirroring transform gives a negative one, as may
    // units written with their signs turned. The negated matrix is the same mapping with a positive w.
    if (w < 0) {
        for (auto& row : m) {
            for (double& element : row)
                element = -element;
        }
    }
    KT_Point3D image;
    matrix.transform(point, image);
    return image;
}

std::optional<KT_Point3D> toK2d(const EVarnScene& scene, CoordinateSpace from, const KT_Point3D& point)
{
    const EVarnPoint flat{point.x, point.y};
    switch (from) {
    case CoordinateSpace::kModel:
        return projected(scene.GetUnitsTransform(), point);
    case CoordinateSpace::kPaper:
        return lifted(scene.PaperToK2d(flat));
    case CoordinateSpace::kScreen:
        return lifted(scene.ScreenToK2d(flipped(scene, flat)));
    case CoordinateSpace::kK2d:
        break;
    }
    return lifted(flat);
}

std::optional<KT_Point3D> fromK2d(const EVarnScene& scene, const KT_Point3D& k2d, CoordinateSpace to)
{
    const EVarnPoint flat{k2d.x, k2d.y};
    switch (to) {
    case CoordinateSpace::kModel:
        return projected(scene.GetUnitsAdjoint(), k2d);
    case CoordinateSpace::kPaper:
        return lifted(scene.K2dToPaper(flat));
    case CoordinateSpace::kScreen:
        return lifted(flipped(scene, scene.K2dToScreen(flat)));
    case CoordinateSpace::kK2d:
        break;
    }
    return lifted(flat);
}

} // namespace

std::optional<CoordinateSpace> coordinateSpaceOf(std::int32_t number) noexcept
{
    const auto space = static_cast<CoordinateSpace>(number);
    if (space > CoordinateSpace::kK2d)
        return std::nullopt;
    return number < 0 ? CoordinateSpace::kK2d : space;
}

std::optional<KT_Point3D> convertPoint(const EVarnScene& scene, CoordinateSpace from, const KT_Point3D& point,
                                       CoordinateSpace to)
{
    const auto k2d = toK2d(scene, from, point);
    return k2d ? fromK2d(scene, *k2d, to) : std::nullopt;
}
