/*
 * Transforms points by 4 by 4 matrices and builds adjoints from signed 3 by 3 minors.
 */
#include "k2dtoolkit/Matrix.h"

namespace {

/// The determinant of `matrix` without one row and one column.
double minor_of(const KT_Matrix4x4& matrix, int row, int column) noexcept
{
    const auto at = [&](int r, int c) { return matrix.m[r < row ? r : r + 1][c < column ? c : c + 1]; };
    return at(0, 0) * (at(1, 1) * at(2, 2) - at(1, 2) * at(2, 1)) -
           at(0, 1) * (at(1, 0) * at(2, 2) - at(1, 2) * at(2, 0)) +
           at(0, 2) * (at(1, 0) * at(2, 1) - at(1, 1) * at(2, 0));
}

} // namespace

const KT_Matrix2D KT_Matrix2D::kIdentity{};

void KT_Matrix4x4::transform(const KT_Point3D& in, KT_Point3D& out, double cutoff) const noexcept
{
    const auto column = [&](int c) { return in.x * m[0][c] + in.y * m[1][c] + in.z * m[2][c] + m[3][c]; };
    const double w = column(3);
    // With the default cutoff of 0, a w of 2 halves the point, while a w of 0 or -2 leaves it
    // undivided.
    const double divisor = w > cutoff ? w : 1.0;
    out = {column(0) / divisor, column(1) / divisor, column(2) / divisor};
}

void KT_Matrix4x4::adjoint(KT_Matrix4x4& target) const noexcept
{
    // Minors are still needed while elements are overwritten, so a target that is this matrix
    // requires the copy.
    const KT_Matrix4x4 source = *this;
    for (int i = 0; i < 4; ++i) {
        // The minor takes j as row and i as column, which transposes the cofactors.
        for (int j = 0; j < 4; ++j)
            target.m[i][j] = ((i + j) % 2 == 0 ? 1 : -1) * minor_of(source, j, i);
    }
}
