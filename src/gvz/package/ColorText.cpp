/*
 * Converts between a packed colour and three decimal numbers; both directions walk one table of
 * shifts, so their channel order agrees.
 */
#include "gvz/package/ColorText.h"

#include "gvz/package/Attributes.h"
#include "gvzcore/ansi/NumberText.h"

namespace GVZToolkit {

namespace {

constexpr std::uint32_t kChannelMask = 0xFF;
/// Red, green and blue.
constexpr unsigned kChannelShifts[] = {16, 8, 0};

} // namespace

std::uint32_t parseColor(std::string_view list, std::uint32_t color)
{
    for (const unsigned shift : kChannelShifts) {
        if (const std::string_view word = takeWord(list); !word.empty()) {
            const auto channel = static_cast<std::uint32_t>(GVZString::StringToInt(word)) & kChannelMask;
            // The old channel is cleared before the new one is put in. Reading "255" into
            // 0x00102030 replaces red alone and gives 0x00FF2030.
            color = (color & ~(kChannelMask << shift)) | (channel << shift);
        }
    }
    return color;
}

GVZString colorText(std::uint32_t color)
{
    GVZString text;
    for (const unsigned shift : kChannelShifts)
        text.append((text.empty() ? u"" : u" ") + decimalText((color >> shift) & kChannelMask));
    return text;
}

} // namespace GVZToolkit
