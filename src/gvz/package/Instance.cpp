/*
 * Reads an instance's attributes from XML and writes them back as one Instance element. Parsing
 * does not set the renderable: that pointer has to come through setRenderable before the instance
 * is written.
 */
#include "gvz/package/Instance.h"

#include "gvz/package/Attributes.h"
#include "gvz/package/ContentElement.h"
#include "gvzcore/xml/XMLSerializer.h"

namespace GVZToolkit {

void GVZInstance::parseAttributeList(const char** list)
{
    const Attributes attributes(list, kNoPrefixes);
    attributes.read("id", m_id);
    attributes.read("node", m_node);
    attributes.read("geometricVariation", m_geometricVariation);
    // Stricter than the booleans of the other documents.
    if (const auto visible = attributes.find("visible"))
        m_visible = visible == "true";
    // An absent attribute keeps the current value, but one that is present counts as true only for
    // the exact text "true": transparent="1" gives false.
    if (const auto transparent = attributes.find("transparent"))
        m_transparent = transparent == "true";
}

void GVZInstance::serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags)
{
    if (!(flags & Serialize::kSectionContent))
        return;

    serializer.startElement(u"Instance", Prefix::kGVZ);
    serializer.addAttribute(u"id", m_id);
    // The start tag and the id have already gone to the serializer, so a throw here leaves the
    // element unfinished.
    if (!m_renderable)
        throw GVZNullPointerException(u"The renderable reference in object should not be NULL");
    serializer.addAttribute(u"renderableRef", m_renderable->id());
    serializer.addAttribute(u"node", m_node);
    // Only a departure from the defaults, visible and not transparent, is written.
    if (!m_visible)
        serializer.addAttribute(u"visible", u"false");
    if (m_transparent)
        serializer.addAttribute(u"transparent", u"true");
    if (m_geometricVariation != kNoGeometricVariation)
        serializer.addAttribute(u"geometricVariation", m_geometricVariation);
    serializer.endElement();
}

} // namespace GVZToolkit
