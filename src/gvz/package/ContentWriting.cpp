// The three forms in which a content writes itself.

#include "gvz/package/Content.h"
#include "gvz/package/utility/DocumentRoot.h"

namespace GVZToolkit {
namespace {

/// Whether the root of a content document declares the prefix itself, whatever else it declares.
bool declaredByRoot(const GVZString& prefix)
{
    return prefix == u"gvz" || prefix == u"schemaLocation";
}

template <class Element>
void serializeList(const GVZString& name, const IDIndex<Element>& elements, GVZXMLSerializer& serializer,
                   std::uint32_t flags)
{
    if (elements.empty())
        return;
    serializer.startElement(name, Prefix::kGVZ);
    for (Element* element : elements.inIDOrder()) {
        if constexpr (std::is_same_v<Element, GVZObject>) {
            if (element->parent())
                continue; // its parent writes it
        }
        element->serializeXML(serializer, flags);
    }
    serializer.endElement();
}

} // namespace

const GVZXMLNamespace* GVZContent::addNamespace(const GVZString& prefix, const GVZString& uri)
{
    // A second declaration of one of these would leave the document malformed.
    if (declaredByRoot(prefix))
        throw GVZUnexpectedException(u"This namespace has already been defined.");
    return &m_namespaces.add(prefix, uri);
}

void GVZContent::serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags)
{
    if (flags & Serialize::kManifest) {
        serializer.startElement(u"Content", Prefix::kGVZ);
        serializer.addAttribute(u"href", href());
        serializer.addAttribute(u"contentId", m_id);
        serializer.addAttribute(u"mime", u"text/xml");
        serializer.endElement();
    } else if (flags & Serialize::kContent) {
        serializeDocument(serializer, flags);
    } else if (flags & Serialize::kSectionContent) {
        serializeInstances(serializer, flags);
    }
}

void GVZContent::serializeDocument(GVZXMLSerializer& serializer, std::uint32_t flags)
{
    serializer.startElement(u"Content", namespaceXML(flags));
    declareDocumentNamespace(serializer, u"GVZ-Content:" + version(), u"/global/gvz/content.xsd");
    for (const auto& [prefix, declaration] : m_namespaces)
        serializer.addAttribute(prefix, declaration.uri(), Prefix::kXMLNS);
    // What the document read declared, under which its properties keep their attributes, unless it is declared above:
    // the root's own prefix and its schema are written anew, and a prefix that was added takes the added URI.
    for (const auto& [prefix, uri] : m_readNamespaces) {
        if (!prefix.empty() && !declaredByRoot(prefix) && !m_namespaces.contains(prefix))
            serializer.addAttribute(prefix, uri, Prefix::kXMLNS);
    }
    serializer.addAttribute(u"version", version());

    serializeList(u"SharedProperties", m_library.sharedSets, serializer, flags);
    serializeList(u"Classes", m_library.classes, serializer, flags);
    serializeList(u"Features", m_library.features, serializer, flags);
    serializeList(u"Entities", m_library.entities, serializer, flags);
    serializeList(u"Objects", m_library.objects, serializer, flags);
    serializeList(u"Groups", m_library.groups, serializer, flags);
    serializer.endElement();
}

void GVZContent::serializeInstances(GVZXMLSerializer& serializer, std::uint32_t flags)
{
    const auto entry = m_resourceInstances.find(m_instanceResourceID);
    if (m_instanceResourceID.empty() || entry == m_resourceInstances.end() || entry->second.empty())
        return;

    serializer.startElement(u"Instances", namespaceXML(flags));
    for (GVZInstance* instance : entry->second.groupedByRenderable())
        instance->serializeXML(serializer, flags);
    serializer.endElement();
}

} // namespace GVZToolkit
