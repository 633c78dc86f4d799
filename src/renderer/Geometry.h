#pragma once

#include <cstdint>

namespace DL {

template <class T>
struct PointTemplate
{
    T x{};
    T y{};

    bool operator==(const PointTemplate&) const = default;
};

} // namespace DL

using EVarnPoint = DL::PointTemplate<double>;
using EVarnPixel = DL::PointTemplate<std::int32_t>;

/// A rectangle from its lower to its upper corner.
struct EVarnBox
{
    EVarnPoint lower;
    EVarnPoint upper;

    /// The same rectangle, whichever two opposite corners this one names.
    EVarnBox ordered() const noexcept;
    EVarnBox unitedWith(const EVarnBox& other) const noexcept;
    bool contains(const EVarnPoint& point) const noexcept;

    bool operator==(const EVarnBox&) const = default;
};

/// A rectangle of pixels, whose y runs down.
struct EVarnRect
{
    std::int32_t left;
    std::int32_t top;
    std::int32_t right;
    std::int32_t bottom;
};

/// How many of the renderer's own paper units make one unit of the sheet's paper.
inline constexpr double kRendererUnitsPerPaperUnit = 100000;

/// Truncates toward zero. What lies beyond 32 bits is clamped, and what is not a number gives 0.
std::int32_t truncateToPixel(double value) noexcept;
