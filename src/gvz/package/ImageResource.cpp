/*
 * Reads and writes the XML attributes that an image adds to a graphic resource. The base class
 * takes part in both directions: it parses the same list first, and it writes into the element
 * that is started here.
 */
#include "gvz/package/ImageResource.h"

#include "gvz/package/Attributes.h"
#include "gvzcore/xml/XMLSerializer.h"

namespace GVZToolkit {

void GVZImageResource::parseAttributeList(const char** list)
{
    GVZGraphicResource::parseAttributeList(list);

    const Attributes attributes(list, kSectionPrefixes);
    attributes.read("invertColors", m_invertColors);
    attributes.read("scanned", m_scanned);
    // Read through a 32-bit local because the field is a single byte; when the read returns false,
    // the field keeps its value.
    if (std::int32_t depth = 0; attributes.read("colorDepth", depth))
        m_colorDepth = static_cast<std::uint8_t>(depth);
    attributes.read("scannedResolution", m_scannedResolution);
    attributes.read("originalExtents", m_originalExtents);
}

void GVZImageResource::serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags)
{
    if (!(flags & Serialize::kDescriptor)) {
        GVZGraphicResource::serializeXML(serializer, flags);
        return;
    }

    serializer.startElement(u"ImageResource", namespaceXML(flags));
    // The element is already started, which kElementOpen tells the base. The children further down
    // get the caller's flags without that bit.
    GVZGraphicResource::serializeXML(serializer, flags | Serialize::kElementOpen);
    if (m_scanned)
        serializer.addAttribute(u"scanned", u"true");
    if (m_invertColors)
        serializer.addAttribute(u"invertColors", u"true");
    if (m_scannedResolution > 0)
        serializer.addAttribute(u"scannedResolution", m_scannedResolution);
    if (m_colorDepth != 0)
        serializer.addAttribute(u"colorDepth", m_colorDepth);
    serializeRectangle(serializer, u"originalExtents", m_originalExtents);
    serializeChildren(serializer, flags);
    serializer.endElement();
}

} // namespace GVZToolkit
