/*
 * Holds the name, link and object id of a document interface and moves them between XML attributes
 * and an Interface element.
 */
#include "gvz/package/Interface.h"

#include "gvz/package/Addresses.h"
#include "gvz/package/Attributes.h"
#include "gvzcore/xml/XMLSerializer.h"

namespace GVZToolkit {

GVZInterface::GVZInterface(GVZString name, GVZString href, GVZString objectID) noexcept
    : m_name(std::move(name)), m_href(std::move(href)), m_objectID(std::move(objectID))
{}

// The built-in kinds supply just a name and an object id; the link is the same viewer page address
// for each of them.
GVZInterface::GVZInterface(const WellKnown& known) : GVZInterface(known.name, viewerPageAddress(), known.objectID) {}

void GVZInterface::parseAttributeList(const char** list)
{
    const Attributes attributes(list, kPackagePrefixes);
    attributes.read("name", m_name);
    attributes.read("href", m_href);
    attributes.read("objectId", m_objectID);
}

// The flags play no part: the element and its three attributes go out in whichever document is
// being written.
void GVZInterface::serializeXML(GVZXMLSerializer& serializer, std::uint32_t /*flags*/)
{
    serializer.startElement(u"Interface", Prefix::kGVZ);
    serializer.addAttribute(u"objectId", m_objectID);
    serializer.addAttribute(u"name", m_name);
    serializer.addAttribute(u"href", m_href);
    serializer.endElement();
}

} // namespace GVZToolkit
