#pragma once

#include <array>

/// Where a 3D scene is seen from.
struct K3DCamera
{
    using Vector = std::array<float, 3>;

    static constexpr int kOrthographic = 0;
    /// Any projection but kOrthographic counts as this one.
    static constexpr int kPerspective = 1;

    virtual ~K3DCamera() = default;

    Vector position{};
    Vector target{};
    Vector upVector{};
    float fieldWidth = 0;
    float fieldHeight = 0;
    int projection = kOrthographic;
};
