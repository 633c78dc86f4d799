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

    const std::vector<GVZInstance*> instances = entry->second.groupedByRenderable();
    for (const GVZInstance* instance : instances)
        giveReferencedID(instance->renderable(), serializer);
    serializer.startElement(u"Instances", namespaceXML(flags));
    for (GVZInstance* instance : instances)
        instance->serializeXML(serializer, flags);
    serializer.endElement();
}

void GVZContent::giveReferencedID(GVZRenderable* renderable, GVZXMLSerializer& serializer)
{
    // Else the content document would give it one, perhaps after this reference has been written without.
    if (!renderable || !renderable->id().empty())
        return;
    renderable->setId(serializer.nextUUID(/*squash=*/true));
    if (renderable->content() != this)
        return;
    const auto refile = [&](auto& index, auto& element) {
        index.erase({}, element);
        index.insert(element.id(), element);
    };
    if (auto* object = dynamic_cast<GVZObject*>(renderable))
        refile(m_library.objects, *object);
    else if (auto* feature = dynamic_cast<GVZFeature*>(renderable))
        refile(m_library.features, *feature);
}

} // namespace GVZToolkit
