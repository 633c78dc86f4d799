#pragma once

#include "gvz/Toolkit.h"

#include <cstdint>
#include <string_view>

// A colour 0x00RRGGBB as descriptors write it: red, green and blue in decimal, separated by spaces.
namespace GVZToolkit {

/// Each number counts with its low eight bits. Channels that the list lacks stay as they are in `color`.
std::uint32_t parseColor(std::string_view list, std::uint32_t color);
GVZString colorText(std::uint32_t color);

} // namespace GVZToolkit
