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

std::optional<KT_Point3D> modelFrom(KT_Matrix4x4 adjoint, const KT_Point3D& k2d) noexcept
{
    auto& m = adjoint.m;
    const double w = k2d.x * m[0][3] + k2d.y * m[1][3] + k2d.z * m[2][3] + m[3][3];
    // The w of the adjoint carries the determinant of the units. When that is 0 they cannot be undone, and when it has
    // left the range of a double the divide would give 0, infinity or NaN instead of the point.
    if (!std::isnormal(w))
        return std::nullopt;
    // The adjoint of a mirroring transform gives a negative w, by which transform() does not divide. The negated matrix
    // is the same mapping with a positive one.
    if (w < 0) {
        for (auto& row : m) {
            for (double& element : row)
                element = -element;
        }
    }
    KT_Point3D model;
    adjoint.transform(k2d, model);
    return model;
}

KT_Point3D toK2d(const EVarnScene& scene, CoordinateSpace from, KT_Point3D point)
{
    const EVarnPoint flat{point.x, point.y};
    switch (from) {
    case CoordinateSpace::kModel:
        scene.GetUnitsTransform().transform(point, point);
        return point;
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
        return modelFrom(scene.GetUnitsAdjoint(), k2d);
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
    return fromK2d(scene, toK2d(scene, from, point), to);
}
