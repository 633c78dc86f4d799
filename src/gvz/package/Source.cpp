/*
 * Fills a section's source from an attribute list and writes it back as a Source element.
 */
#include "gvz/package/Source.h"

#include "gvz/package/Attributes.h"
#include "gvzcore/xml/XMLSerializer.h"

namespace GVZToolkit {

GVZSource::GVZSource(GVZString href, GVZString provider, GVZString objectID) noexcept
    : m_href(std::move(href)), m_provider(std::move(provider)), m_objectID(std::move(objectID))
{}

void GVZSource::parseAttributeList(const char** list)
{
    const Attributes attributes(list, kSectionPrefixes);
    attributes.read("href", m_href);
    attributes.read("provider", m_provider);
    attributes.read("objectId", m_objectID);
}

void GVZSource::serializeXML(GVZXMLSerializer& serializer, std::uint32_t /*flags*/)
{
    // The prefix is fixed and the flags are ignored, as GVZSection writes this element only inside
    // its manifest entry, where no section namespace applies.
    serializer.startElement(u"Source", Prefix::kGVZ);
    serializer.addAttribute(u"provider", m_provider);
    serializer.addAttribute(u"href", m_href);
    serializer.addAttribute(u"objectId", m_objectID);
    serializer.endElement();
}

} // namespace GVZToolkit
