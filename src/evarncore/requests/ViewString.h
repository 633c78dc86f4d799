#pragma once

#include "gvzcore/ansi/String.h"
#include "renderer/Geometry.h"

#include <optional>
#include <string_view>

// A view string is the name of a view, or the corners of a rectangle of paper.
namespace ViewString {

/// "x1,y1,x2,y2", each with six decimals.
GVZCore::GVZString of(const EVarnBox& paper);

/// The rectangle of "1,2,3,4" or "(1 2) (3 4)"; nothing for a text that is to be taken as a name.
std::optional<EVarnBox> rectangleIn(std::u16string_view text) noexcept;

} // namespace ViewString
