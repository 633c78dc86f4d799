#pragma once

#include "gvzcore/ansi/String.h"

#include <concepts>
#include <string>

// Numbers as text. Unlike the C runtime's formatting, none of these looks at the locale, which belongs to the host.
namespace GVZCore {

/// "%d" and its kin.
template <std::integral Integer>
GVZString decimalText(Integer value)
{
    return GVZString(std::to_string(value));
}

/// "%.<digits>g".
GVZString generalText(double value, int digits);

/// "%#.<digits>g", which keeps the point and trailing zeros. Versions are written with two digits: "7.0".
GVZString paddedGeneralText(double value, int digits);

/// "%.<decimals>f", for any double.
GVZString fixedText(double value, int decimals = 6);

} // namespace GVZCore
