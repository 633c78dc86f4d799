/*
 * Implements a node that points to a content element and to a resource, and that gives URIs to
 * property references. Resource and URI displace each other in the setters, so the one set last
 * decides what is written. URIs of property references are kept in two tables, by object and by
 * id, and the object's entry wins in lookup and in writing. Serialization depends on the flags:
 * the presentation gets the XML attributes, while the descriptor pass first reports the content id
 * to the surrounding resource.
 */
#include "gvz/presentation/ContentPresentationReferenceNode.h"

#include "gvz/package/Attributes.h"
#include "gvz/package/Content.h"
#include "gvz/package/ContentElement.h"
#include "gvz/package/Resource.h"
#include "gvz/presentation/PropertyReference.h"
#include "gvzcore/xml/XMLSerializer.h"

#include <set>

namespace GVZToolkit {

namespace {

// The location defaults to that of the calling setter, so the exception points there.
GVZString nonEmpty(const GVZString& uri, const std::source_location& where = std::source_location::current())
{
    if (uri.empty())
        throw GVZInvalidArgumentException(u"URI cannot be a null string", where);
    return uri;
}

void writeURI(GVZXMLSerializer& serializer, const GVZString& referenceID, const GVZString& uri)
{
    serializer.startElement(u"PropertyReferenceURI");
    serializer.addAttribute(u"propertyReferenceID", referenceID);
    serializer.addAttribute(u"uri", uri);
    serializer.endElement();
}

} // namespace

void GVZContentPresentationReferenceNode::setContentElement(GVZContentElement* element)
{
    // The id is taken at this moment, so an id that the element receives later is not picked up.
    // Null clears both the text and the pointer.
    m_contentElementRefs = element ? element->id() : GVZString();
    m_contentElement = element;
}

void GVZContentPresentationReferenceNode::setResourceURI(const GVZString& uri)
{
    // The resource is cleared along with the change, but the section stays and is used again by a
    // later setResource() with one argument.
    m_resource.uri = uri;
    m_resource.resource = nullptr;
}

void GVZContentPresentationReferenceNode::setResource(GVZResource* resource)
{
    setResource(resource, m_resource.section);
}

void GVZContentPresentationReferenceNode::setResource(GVZResource* resource, GVZSection* section)
{
    // The empty first member clears the URI. A URI left over would be written in place of the new
    // resource's.
    m_resource = {{}, resource, section};
}

void GVZContentPresentationReferenceNode::setPropertyReferenceURI(const GVZString& referenceID, const GVZString& uri)
{
    m_urisByReferenceID.insert(referenceID, nonEmpty(uri));
}

void GVZContentPresentationReferenceNode::setPropertyReferenceURI(GVZPropertyReference& reference, const GVZString& uri)
{
    m_urisByReference.insert(&reference, nonEmpty(uri));
}

const GVZString& GVZContentPresentationReferenceNode::getPropertyReferenceURI(GVZPropertyReference& reference) const
{
    // Static, because the method returns a reference and needs an empty string that outlives the
    // call.
    static const GVZString kNone;
    const GVZString* found = m_urisByReference.find(&reference);
    if (!found)
        found = m_urisByReferenceID.find(reference.id());
    return found ? *found : kNone;
}

void GVZContentPresentationReferenceNode::parseAttributeList(const char** list)
{
    GVZContentPresentationNode::parseAttributeList(list);
    const Attributes attributes(list, kNoPrefixes);
    // Reads the ids as text and does not look up an element, so a node that was merely read has no
    // content id to report.
    attributes.read("contentElementRefs", m_contentElementRefs);
    GVZString text;
    if (attributes.read("resourceURI", text))
        setResourceURI(text);
    if (attributes.read("uri", text))
        setURI(text);
}

void GVZContentPresentationReferenceNode::serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags)
{
    // With neither flag set, nothing is written and the base class is not called.
    if (flags & Serialize::kContentPresentation) {
        const bool ownTags = !(flags & Serialize::kElementOpen);
        if (ownTags)
            serializer.startElement(u"ReferenceNode");
        serializer.addAttribute(u"contentElementRefs", m_contentElementRefs);
        serializer.addAttribute(u"resourceURI", m_resource.ensureURI(serializer));
        serializer.addAttribute(u"uri", m_uri);
        GVZContentPresentationNode::serializeXML(serializer, flags | Serialize::kElementOpen);
        // When a derived class has started the element, it still has attributes or content of its
        // own to place, so it calls serializePropertyReferenceURIs() itself, as the model view
        // node does.
        if (ownTags) {
            serializePropertyReferenceURIs(serializer);
            serializer.endElement();
        }
    } else if (flags & Serialize::kDescriptor) {
        reportContentID();
        GVZContentPresentationNode::serializeXML(serializer, flags);
    }
}

void GVZContentPresentationReferenceNode::serializePropertyReferenceURIs(GVZXMLSerializer& serializer) const
{
    // Avoids an empty wrapper element.
    if (m_urisByReference.empty() && m_urisByReferenceID.empty())
        return;
    serializer.startElement(u"PropertyReferenceURIs");
    // A reference's own URI comes before that of its id, and a document names each reference by id alone: read again,
    // a later entry of the id would take the place of the reference's own.
    std::set<GVZString> writtenIDs;
    for (const auto& [reference, target] : m_urisByReference) {
        // A reference may get its id only here, so the ids for the check below are collected while
        // writing.
        const GVZString& referenceID = reference->ensureID(serializer);
        writtenIDs.insert(referenceID);
        writeURI(serializer, referenceID, target);
    }
    for (const auto& [referenceID, target] : m_urisByReferenceID) {
        // Example: a reference with id r has its own URI A, and the id table maps r to B. A is
        // written and B is left out, just as getPropertyReferenceURI() would return A.
        if (!writtenIDs.contains(referenceID))
            writeURI(serializer, referenceID, target);
    }
    serializer.endElement();
}

void GVZContentPresentationReferenceNode::reportContentID() const
{
    // A node without an element, or with an element that has no content, has nothing to report.
    const GVZContent* content = m_contentElement ? m_contentElement->content() : nullptr;
    if (!content)
        return;
    // Null while the node is not in a presentation that belongs to a resource; the id is then not
    // reported.
    if (GVZResource* resource = containingResource())
        resource->addContentID(content->id());
}

} // namespace GVZToolkit
