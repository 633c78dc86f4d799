#pragma once

#include "gvz/package/utility/PropertyContainer.h"

#include <array>

namespace GVZToolkit {

/// A coordinate system in which the positions of a graphic resource are given.
class GVZCoordinateSystem : public GVZPropertyContainer, public GVZXMLBuildable, public GVZXMLSerializable
{
public:
    enum class Type : std::int32_t
    {
        kPublished = 0,
        kMarkedUp = 1,
    };

    void parseAttributeList(const char** list) override;
    /// A system without an id gets one, and keeps it.
    void serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags) override;

    Type type() const noexcept { return m_type; }
    /// x, y, z.
    const std::array<double, 3>& origin() const noexcept { return m_origin; }
    /// 3 by 3, row by row.
    const std::array<double, 9>& rotation() const noexcept { return m_rotation; }
    const GVZString& name() const noexcept { return m_name; }
    /// The element's "id" attribute; id() is that of its "Properties".
    const GVZString& systemID() const noexcept { return m_systemID; }

private:
    Type m_type = Type::kPublished;
    std::array<double, 3> m_origin{};
    std::array<double, 9> m_rotation{1, 0, 0, 0, 1, 0, 0, 0, 1};
    GVZString m_name;
    GVZString m_systemID;
};

} // namespace GVZToolkit
