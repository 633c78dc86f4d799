#include "gvz/package/CoordinateSystem.h"

#include "gvz/package/Attributes.h"
#include "gvzcore/xml/XMLSerializer.h"

namespace GVZToolkit {

void GVZCoordinateSystem::parseAttributeList(const char** list)
{
    const Attributes attributes(list, kSectionPrefixes);
    if (const auto type = attributes.find("type"))
        m_type = *type == "published" ? Type::kPublished : Type::kMarkedUp;
    attributes.read("originX", m_origin[0]);
    attributes.read("originY", m_origin[1]);
    attributes.read("originZ", m_origin[2]);
    attributes.read("rotation", m_rotation);
    attributes.read("name", m_name);
    attributes.read("id", m_systemID);
}

void GVZCoordinateSystem::serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags)
{
    serializer.startElement(u"CoordinateSystem", prefixIn(Serialize::kDescriptor, flags));
    serializer.addAttribute(u"type", m_type == Type::kPublished ? u"published" : u"markedup");
    serializer.addAttribute(u"originX", &m_origin[0], 1);
    serializer.addAttribute(u"originY", &m_origin[1], 1);
    serializer.addAttribute(u"originZ", &m_origin[2], 1);
    serializer.addAttribute(u"rotation", m_rotation.data(), m_rotation.size());
    serializer.addAttribute(u"name", m_name);
    if (m_systemID.empty())
        m_systemID = serializer.nextUUID(true);
    serializer.addAttribute(u"id", m_systemID);
    GVZPropertyContainer::serializeXML(serializer, flags);
    serializer.endElement();
}

} // namespace GVZToolkit
