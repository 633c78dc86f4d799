#pragma once

#include "gvz/package/XML.h"

namespace GVZToolkit {

/// The units of a three-dimensional space.
class GVZUnits : public GVZXMLBuildable, public GVZXMLSerializable
{
public:
    void parseAttributeList(const char** list) override;
    void serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags) override;

    const GVZString& type() const noexcept { return m_type; }

private:
    GVZString m_type;
};

} // namespace GVZToolkit
