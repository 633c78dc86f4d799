/*
 * Reads and writes a Units element, whose one attribute is its type and whose prefix follows the
 * section namespace in the flags.
 */
#include "gvz/package/Units.h"

#include "gvz/package/Attributes.h"
#include "gvzcore/xml/XMLSerializer.h"

namespace GVZToolkit {

void GVZUnits::parseAttributeList(const char** list)
{
    Attributes(list, kSectionPrefixes).read("type", m_type);
}

void GVZUnits::serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags)
{
    serializer.startElement(u"Units", namespaceXML(flags));
    serializer.addAttribute(u"type", m_type);
    serializer.endElement();
}

} // namespace GVZToolkit
