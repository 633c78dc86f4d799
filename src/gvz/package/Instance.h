#pragma once

#include "gvz/package/XML.h"

#include <cstdint>

namespace GVZToolkit {

class GVZRenderable;

/// One appearance of an object or a feature in a section: it ties the element to a node of the section's graphics.
/// The content that filed it owns it.
class GVZInstance : public GVZXMLBuildable, public GVZXMLSerializable
{
public:
    static constexpr std::int32_t kNoGeometricVariation = -1;

    const GVZString& id() const noexcept { return m_id; }
    /// Never null once the instance is filed.
    GVZRenderable* renderable() const noexcept { return m_renderable; }
    std::int32_t node() const noexcept { return m_node; }
    bool visible() const noexcept { return m_visible; }
    bool transparent() const noexcept { return m_transparent; }
    std::int32_t geometricVariation() const noexcept { return m_geometricVariation; }

    /// The id and the renderable are keys: neither may change once the instance is filed.
    void setId(GVZString id) noexcept { m_id = std::move(id); }
    void setRenderable(GVZRenderable* renderable) noexcept { m_renderable = renderable; }
    void setNode(std::int32_t node) noexcept { m_node = node; }
    void setVisible(bool visible) noexcept { m_visible = visible; }
    void setTransparent(bool transparent) noexcept { m_transparent = transparent; }
    void setGeometricVariation(std::int32_t variation) noexcept { m_geometricVariation = variation; }

    using GVZXMLBuildable::parseAttributeList;
    void parseAttributeList(const char** attributes) override;
    /// An instance appears in a section content document only. Throws GVZNullPointerException without a renderable.
    void serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags) override;

private:
    GVZString m_id;
    GVZRenderable* m_renderable = nullptr;
    std::int32_t m_node = 0;
    std::int32_t m_geometricVariation = kNoGeometricVariation;
    bool m_visible = true;
    bool m_transparent = false;
};

} // namespace GVZToolkit
