/*
 * Reads a presentation's id and label from parsed attributes, and writes them back around its
 * views. Parsing goes through the same setters that callers use, so an id that reads as empty is
 * refused there too.
 */
#include "gvz/presentation/ContentPresentation.h"

#include "gvz/package/Attributes.h"
#include "gvzcore/xml/XMLSerializer.h"

namespace GVZToolkit {

GVZContentPresentation::~GVZContentPresentation()
{
    // Told before the members and bases go, so that an owner can still cast to this type.
    _notifyOwnersOfDeletion();
}

void GVZContentPresentation::setID(const GVZString& id)
{
    if (id.empty())
        throw GVZInvalidArgumentException(u"A null id cannot be assigned to a content presentation");
    storeID(id);
}

void GVZContentPresentation::parseAttributeList(const char** list)
{
    const Attributes attributes(list, kNoPrefixes);
    GVZString text;
    if (attributes.read("id", text))
        setID(text);
    if (attributes.read("label", text))
        setLabel(text);
}

void GVZContentPresentation::serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags)
{
    const bool inDocument = flags & Serialize::kContentPresentation;
    if (inDocument) {
        serializer.startElement(u"Presentation");
        serializer.addAttribute(u"id", ensureID(serializer));
        serializer.addAttribute(u"label", m_label);
    }
    // The flag governs only the enclosing element; the views get the flags either way.
    viewSerializer().serializeXML(serializer, flags);
    if (inDocument)
        serializer.endElement();
}

} // namespace GVZToolkit
