/*
 * Keeps the settings of a view and converts them from and to XML attributes. parseAttributeList()
 * goes through the public setters, so a parsed view obeys the same checks as one built in code,
 * and at most one of the two property ids is left set. serializeXML() writes the view's own
 * element only in a presentation document, but passes every call on to its property references and
 * nodes.
 */
#include "gvz/presentation/ContentPresentationView.h"

#include "gvz/package/Attributes.h"
#include "gvzcore/xml/XMLSerializer.h"

namespace GVZToolkit {

void GVZContentPresentationView::setID(const GVZString& id)
{
    if (id.empty())
        throw GVZInvalidArgumentException(u"A null id cannot be assigned to a content presentation view");
    storeID(id);
}

void GVZContentPresentationView::setPropertySetID(const GVZString& setID, bool useDefaultIfMissing)
{
    if (setID.empty())
        throw GVZInvalidArgumentException(u"Property Set ID cannot be NULL");
    // The new id is copied before the other is cleared, so a caller may pass the reference that
    // propertySchemaID() returned.
    m_setID = setID;
    m_schemaID.destroy();
    m_useDefaultIfMissing = useDefaultIfMissing;
}

void GVZContentPresentationView::setPropertySchemaID(const GVZString& schemaID, bool useDefaultIfMissing)
{
    if (schemaID.empty())
        throw GVZInvalidArgumentException(u"Property Schema ID cannot be NULL");
    m_schemaID = schemaID;
    m_setID.destroy();
    m_useDefaultIfMissing = useDefaultIfMissing;
}

void GVZContentPresentationView::parseAttributeList(const char** list)
{
    const Attributes attributes(list, kNoPrefixes);
    GVZString text;
    if (attributes.read("id", text))
        setID(text);
    if (attributes.read("label", text))
        setLabel(text);
    if (const auto value = attributes.find("hidden"))
        setHidden(value == "true");

    const auto useDefault = attributes.find("useDefaultPropertyIfMissing");
    // A missing "useDefaultPropertyIfMissing" counts as true beside "setId", but as false beside
    // "schemaId" below. The schema is applied last, which clears a set id that was read here.
    if (attributes.read("setId", text))
        setPropertySetID(text, useDefault.value_or("true") == "true");
    if (attributes.read("schemaId", text))
        setPropertySchemaID(text, useDefault == "true");
}

void GVZContentPresentationView::serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags)
{
    const bool inDocument = flags & Serialize::kContentPresentation;
    if (inDocument) {
        serializer.startElement(u"View");
        serializer.addAttribute(u"id", ensureID(serializer));
        serializer.addAttribute(u"label", m_label);
        serializer.addAttribute(u"setId", m_setID);
        serializer.addAttribute(u"schemaId", m_schemaID);
        // False is written out too, since leaving it out beside "setId" would be read back as
        // true.
        if (!m_setID.empty() || !m_schemaID.empty())
            serializer.addAttribute(u"useDefaultPropertyIfMissing", m_useDefaultIfMissing ? u"true" : u"false");
        if (m_hidden)
            serializer.addAttribute(u"hidden", u"true");
    }
    // Outside a presentation document these calls still matter: for a section descriptor,
    // reference nodes report their contents and write nothing.
    propertyReferenceSerializer().serializeXML(serializer, flags);
    nodeSerializer().serializeXML(serializer, flags);
    if (inDocument)
        serializer.endElement();
}

} // namespace GVZToolkit
