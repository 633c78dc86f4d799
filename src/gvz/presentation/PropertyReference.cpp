#include "gvz/presentation/PropertyReference.h"

#include "gvz/package/Attributes.h"
#include "gvzcore/xml/XMLSerializer.h"

namespace GVZToolkit {

void GVZPropertyReference::parseAttributeList(const char** list)
{
    const Attributes attributes(list, kNoPrefixes);
    if (GVZString id; attributes.read("id", id))
        setID(id);

    Target target;
    attributes.read("name", target.name);
    attributes.read("category", target.category);
    attributes.read("label", target.label);
    if (attributes.read("setId", target.setID))
        setReferenceWithSetID(target.setID, target.name, target.category, target.label);
    else if (attributes.read("schemaId", target.schemaID))
        setReferenceWithSchemaID(target.schemaID, target.name, target.category, target.label);
    else
        setReference(target.name, target.category, target.label);
}

void GVZPropertyReference::serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags)
{
    if (!(flags & Serialize::kContentPresentation))
        return;
    const bool ownTags = !(flags & Serialize::kElementOpen);
    if (ownTags)
        serializer.startElement(u"PropertyReference");
    serializer.addAttribute(u"id", ensureID(serializer));
    serializer.addAttribute(u"setId", m_target.setID);
    serializer.addAttribute(u"schemaId", m_target.schemaID);
    serializer.addAttribute(u"name", m_target.name);
    serializer.addAttribute(u"category", m_target.category);
    serializer.addAttribute(u"label", m_target.label);
    if (ownTags)
        serializer.endElement();
}

void GVZPropertyReference::setReference(const GVZString& name, const GVZString& category, const GVZString& label)
{
    referTo({{}, {}, name, category, label});
}

void GVZPropertyReference::setReferenceWithSetID(const GVZString& setID, const GVZString& name,
                                                 const GVZString& category, const GVZString& label)
{
    if (setID.empty())
        throw GVZInvalidArgumentException(u"A non-null property set id must be provided");
    referTo({setID, {}, name, category, label});
}

void GVZPropertyReference::setReferenceWithSchemaID(const GVZString& schemaID, const GVZString& name,
                                                    const GVZString& category, const GVZString& label)
{
    if (schemaID.empty())
        throw GVZInvalidArgumentException(u"A non-null property schema id must be provided");
    referTo({{}, schemaID, name, category, label});
}

void GVZPropertyReference::referTo(Target target, const std::source_location& where)
{
    if (target.name.empty())
        throw GVZInvalidArgumentException(u"A non-null property name must be provided", where);
    m_target = std::move(target);
}

} // namespace GVZToolkit
