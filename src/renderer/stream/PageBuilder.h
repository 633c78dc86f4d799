#pragma once

#include "renderer/scene/Layer.h"
#include "renderer/stream/Operands.h"

#include <cstdint>
#include <string_view>

namespace Renderer {

/// Puts what the opcodes of one stream describe into a scene (docs/stream-opcodes.md).
class PageBuilder
{
public:
    /// Borrows the scene, whose lock the caller must not hold.
    PageBuilder(SceneState& scene, std::uint32_t number) noexcept : m_scene(scene), m_number(number) {}

    static bool knows(std::string_view opcode) noexcept { return actionFor(opcode) != nullptr; }
    /// False, with nothing changed, for operands that do not fit and once the page's allowance is used up.
    bool follow(std::string_view opcode, Operands& operands) { return (this->*actionFor(opcode))(operands); }
    /// Reports a stream that is newer than this renderer.
    void checkVersion(int major, int minor);

private:
    using Action = bool (PageBuilder::*)(Operands&);
    static Action actionFor(std::string_view opcode) noexcept;

    bool layer(Operands& operands);
    bool view(Operands& operands);
    bool link(Operands& operands);
    bool node(Operands& operands);
    bool font(Operands& operands);
    bool placement(Operands& operands);
    bool units(Operands& operands);
    bool property(Operands& operands);
    bool thumbnail(Operands& operands);
    bool markup(Operands& operands);
    bool noPageCache(Operands& operands);

    /// Takes the room of one item with so many characters from the page's allowance.
    bool afford(std::size_t characters = 0) noexcept;

    SceneState& m_scene;
    std::uint32_t m_number;
    CComPtr<Layer> m_layer; // of the nodes that follow
    bool m_isMarkup = false;
    bool m_cacheDisabled = false;
};

} // namespace Renderer
