#pragma once

#include "platform/k3d/OpcodeHandler.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The records with which a model view changes a 3D scene.
//
// A mask selects the kinds of geometry that a record applies to. It takes up to four bytes, and some of its bits only
// announce that a further byte is in use: the setters derive those from the rest.

/// The colours of a material, channel by channel. Setting anything of a channel puts it in the channel set.
class TK_Color : public BBaseOpcodeHandler
{
public:
    /// The bits of the channel set.
    enum Channel : std::uint16_t
    {
        kDiffuse = 0x1,
        kSpecular = 0x2,
        kMirror = 0x4,
        kTransmission = 0x8,
        kEmission = 0x10,
        kGloss = 0x20,
        kIndex = 0x40,
        kEnvironment = 0x100,
        kBump = 0x200,
    };
    using RGB = std::array<float, 3>;

    TK_Color() noexcept : BBaseOpcodeHandler(K3DOpcode::kColor) {}

    void setMask(std::uint32_t mask) noexcept;
    std::uint32_t mask() const noexcept { return m_mask; }
    std::uint16_t channels() const noexcept { return m_channels; }

    /// Whether the channel takes red, green and blue. The environment and the bump channel only take a name.
    static constexpr bool hasRGB(Channel channel) noexcept { return channel <= kEmission; }
    void setRGB(Channel channel, const RGB& rgb) noexcept;
    const RGB& rgb(Channel channel) const noexcept;

    void setName(Channel channel, std::string name) noexcept;
    /// Null when the channel has none.
    const char* name(Channel channel) const noexcept;

    void setGloss(float gloss) noexcept;
    float gloss() const noexcept { return m_gloss; }
    void setIndex(float index) noexcept;
    float index() const noexcept { return m_index; }

private:
    struct Contents
    {
        RGB rgb{};
        std::optional<std::string> name;
    };
    static constexpr std::size_t kChannelBits = 10;

    Contents& use(Channel channel) noexcept;

    std::uint32_t m_mask = 0;
    std::uint16_t m_channels = 0;
    float m_gloss = 0;
    float m_index = 0;
    std::array<Contents, kChannelBits> m_contents; // by the position of the channel's bit
};

class TK_Cutting_Plane : public BBaseOpcodeHandler
{
public:
    /// The coefficients a, b, c and d of ax + by + cz + d = 0.
    using Plane = std::array<float, 4>;

    TK_Cutting_Plane() noexcept : BBaseOpcodeHandler(K3DOpcode::kCuttingPlane) {}

    void setPlanes(std::vector<Plane> planes) noexcept { m_planes = std::move(planes); }
    const std::vector<Plane>& planes() const noexcept { return m_planes; }

private:
    std::vector<Plane> m_planes;
};

/// A modelling or a texture matrix, as the opcode says. It starts as the identity.
class TK_Matrix : public BBaseOpcodeHandler
{
public:
    using Elements = std::array<float, 16>;

    explicit TK_Matrix(K3DOpcode kind) noexcept : BBaseOpcodeHandler(kind) {}

    void setElements(const Elements& elements) noexcept { m_elements = elements; }
    const Elements& elements() const noexcept { return m_elements; }

private:
    Elements m_elements{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

/// Shows or hides each kind of geometry in the mask, as its bit in the value says.
class TK_Visibility : public BBaseOpcodeHandler
{
public:
    TK_Visibility() noexcept : BBaseOpcodeHandler(K3DOpcode::kVisibility) {}

    void setMask(std::uint32_t mask) noexcept;
    std::uint32_t mask() const noexcept { return m_mask; }
    void setValue(std::uint32_t value) noexcept { m_value = value; }
    std::uint32_t value() const noexcept { return m_value; }

private:
    std::uint32_t m_mask = 0;
    std::uint32_t m_value = 0;
};
