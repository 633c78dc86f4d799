/*
 * Formats doubles by std::to_chars, so no locale takes part. paddedGeneralText() builds on the
 * other two forms: it rounds in scientific notation first, then picks the notation from that
 * exponent.
 */
#include "gvzcore/ansi/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace GVZCore {
namespace {

std::string format(double value, std::chars_format form, int precision)
{
    constexpr std::size_t kLongestWholePart = std::numeric_limits<double>::max_exponent10 + 8;
    std::string text(kLongestWholePart + precision, '\0');
    text.resize(std::to_chars(text.data(), text.data() + text.size(), value, form, precision).ptr - text.data());
    return text;
}

} // namespace

GVZString generalText(double value, int digits)
{
    return GVZString(format(value, std::chars_format::general, digits));
}

GVZString paddedGeneralText(double value, int digits)
{
    digits = std::max(digits, 1); // as "%#.0g" takes it
    std::string text = format(value, std::chars_format::scientific, digits - 1);
    if (std::isfinite(value)) {
        constexpr int kSmallestFixedExponent = -4;
        // The exponent is read after rounding, which can raise it: 9.96 with two digits gives
        // "1.0e+01", so the exponent is 1, the fixed form gets 0 decimals, and "10" becomes "10."
        // below.
        const int exponent = GVZString::StringToInt(std::string_view(text).substr(text.find('e') + 1));
        if (exponent >= kSmallestFixedExponent && exponent < digits)
            text = format(value, std::chars_format::fixed, digits - 1 - exponent);
        // Without an exponent part find() returns npos, and the minimum puts the point at the end.
        if (text.find('.') == std::string::npos)
            text.insert(std::min(text.find('e'), text.size()), 1, '.');
    }
    return GVZString(text);
}

GVZString fixedText(double value, int decimals)
{
    return GVZString(format(value, std::chars_format::fixed, decimals));
}

} // namespace GVZCore
