#pragma once

#include <array>

struct KT_Point3D
{
    double x = 0;
    double y = 0;
    double z = 0;
};

/// A 3 by 3 matrix in row order; a new one is the identity.
class KT_Matrix2D
{
public:
    static const KT_Matrix2D kIdentity;

    virtual ~KT_Matrix2D() = default;

    std::array<std::array<double, 3>, 3> m{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
};

/// A 4 by 4 matrix in row order; a new one is the identity. Points are row vectors, so the last row translates.
class KT_Matrix4x4
{
public:
    /// The result is divided by its homogeneous coordinate only where that lies above `cutoff`. `in` may be `out`.
    void transform(const KT_Point3D& in, KT_Point3D& out, double cutoff = 0.0) const noexcept;
    /// The inverse times the determinant, which transform() divides out where it is positive. `target` may be this.
    void adjoint(KT_Matrix4x4& target) const noexcept;

    bool operator==(const KT_Matrix4x4&) const = default;

    std::array<std::array<double, 4>, 4> m{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
};
