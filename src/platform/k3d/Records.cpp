/*
 * Fills the colour and visibility records. Both mask setters first drop the bits that name no
 * geometry, then let continued() derive the announcing bits, so a caller's own announcing bits
 * have no effect. The colour setters go through use(), which ties a stored value to its bit in the
 * channel set.
 */
#include "platform/k3d/Records.h"

#include <bit>
#include <initializer_list>

namespace {

constexpr std::uint32_t kColorGeometry = 0x017F7F7F;
// Bit 0x8000 is geometry here, unlike in the colour mask, so setMask derives no continuation after
// the second byte.
constexpr std::uint32_t kVisibilityGeometry = 0x037FFF7F;

/// A bit of a mask that is set when any of the bytes above it is in use.
struct Continuation
{
    std::uint32_t bit;
    std::uint32_t bytesAbove;
};
constexpr Continuation kAfterFirstByte{0x80, 0xFFFFFF00};
constexpr Continuation kAfterSecondByte{0x8000, 0xFFFF0000};
constexpr Continuation kAfterThirdByte{0x800000, 0xFF000000};

std::uint32_t continued(std::uint32_t geometry, std::initializer_list<Continuation> continuations) noexcept
{
    // The tests read `geometry`, not the growing mask. For a colour, 0x00010000 becomes
    // 0x00018080.
    std::uint32_t mask = geometry;
    for (const Continuation& continuation : continuations) {
        if (geometry & continuation.bytesAbove)
            mask |= continuation.bit;
    }
    return mask;
}

std::size_t positionOf(TK_Color::Channel channel) noexcept
{
    // Needs exactly one bit: kBump, 0x200, gives 9, the last of the ten slots.
    return std::countr_zero(static_cast<unsigned>(channel));
}

} // namespace

void TK_Color::setMask(std::uint32_t mask) noexcept
{
    m_mask = continued(mask & kColorGeometry, {kAfterFirstByte, kAfterSecondByte, kAfterThirdByte});
}

void TK_Color::setRGB(Channel channel, const RGB& rgb) noexcept
{
    use(channel).rgb = rgb;
}

const TK_Color::RGB& TK_Color::rgb(Channel channel) const noexcept
{
    return m_contents[positionOf(channel)].rgb;
}

void TK_Color::setName(Channel channel, std::string name) noexcept
{
    use(channel).name = std::move(name);
}

const char* TK_Color::name(Channel channel) const noexcept
{
    const std::optional<std::string>& name = m_contents[positionOf(channel)].name;
    // The pointer lasts until the name is set again or the record goes.
    return name ? name->c_str() : nullptr;
}

void TK_Color::setGloss(float gloss) noexcept
{
    use(kGloss);
    m_gloss = gloss;
}

void TK_Color::setIndex(float index) noexcept
{
    use(kIndex);
    m_index = index;
}

TK_Color::Contents& TK_Color::use(Channel channel) noexcept
{
    m_channels |= channel;
    return m_contents[positionOf(channel)];
}

void TK_Visibility::setMask(std::uint32_t mask) noexcept
{
    m_mask = continued(mask & kVisibilityGeometry, {kAfterFirstByte, kAfterThirdByte});
}
