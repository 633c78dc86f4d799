#include "gvz/opc/Relationship.h"

#include "gvz/opc/Part.h"
#include "gvz/package/Attributes.h"
#include "gvzcore/xml/XMLSerializer.h"

namespace GVZToolkit {

OPCRelationship::OPCRelationship(OPCPart* target, GVZString type, TargetMode mode) noexcept
    : m_target(target), m_type(std::move(type)), m_targetMode(mode)
{}

void OPCRelationship::parseAttributeList(const char** list)
{
    const Attributes attributes(list, kNoPrefixes);
    attributes.read("Target", m_targetURI);
    attributes.read("Type", m_type);
    attributes.read("Id", m_id);
    if (const auto mode = attributes.find("TargetMode"))
        m_targetMode = mode == "External" ? TargetMode::External : TargetMode::Internal;
}

void OPCRelationship::serializeXML(GVZXMLSerializer& serializer)
{
    serializer.startElement(u"Relationship");
    serializer.addAttribute(u"Target", targetURI());
    if (m_targetMode == TargetMode::External)
        serializer.addAttribute(u"TargetMode", u"External");
    // An XML id must not begin with a digit.
    if (m_id.empty())
        m_id = u"_" + serializer.nextUUID(false);
    serializer.addAttribute(u"Id", m_id);
    serializer.addAttribute(u"Type", m_type);
    serializer.endElement();
}

GVZString OPCRelationship::targetURI() const
{
    return m_target ? m_target->uri() : m_targetURI;
}

std::unique_ptr<OPCRelationship> OPCRelationship::copyWithoutID() const
{
    auto copy = allocate<OPCRelationship>(u"Failed to allocate relationship.", *this);
    copy->m_id.destroy();
    return copy;
}

} // namespace GVZToolkit
