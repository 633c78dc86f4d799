#pragma once

#include "gvz/presentation/ContentPresentationNode.h"
#include "gvzcore/SkipList.h"

namespace GVZToolkit {

class GVZContentElement;
class GVZPropertyReference;

/// A node that stands for a content element, a resource or any URI, and may carry a URI for each property reference.
/// It borrows the objects that it is given, which must live until it has been written.
class GVZContentPresentationReferenceNode : public GVZContentPresentationNode
{
public:
    using GVZContentPresentationNode::GVZContentPresentationNode;

    /// Refers to the element by the id that it has now; null refers to none.
    virtual void setContentElement(GVZContentElement* element);
    /// The id of the content element that the node stands for.
    virtual const GVZString& contentElementRefs() const { return m_contentElementRefs; }

    /// The resource is given by a URI or as an object: setting one forgets the other.
    virtual void setResourceURI(const GVZString& uri);
    virtual void setResource(GVZResource* resource);
    virtual void setResource(GVZResource* resource, GVZSection* section);
    virtual const GVZString& resourceURI() const { return m_resource.uri; }

    /// Both throw GVZInvalidArgumentException for an empty URI.
    virtual void setPropertyReferenceURI(const GVZString& referenceID, const GVZString& uri);
    virtual void setPropertyReferenceURI(GVZPropertyReference& reference, const GVZString& uri);
    /// The URI stored under the reference itself, else that under its id, else an empty one.
    virtual const GVZString& getPropertyReferenceURI(GVZPropertyReference& reference) const;

    virtual void setURI(const GVZString& uri) { m_uri = uri; }
    virtual const GVZString& uri() const { return m_uri; }

    void parseAttributeList(const char** list) override;
    /// For a section descriptor it writes nothing, but tells the containing resource which content it refers to.
    /// Into an open element it writes all but the property reference URIs.
    void serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags) override;

protected:
    void serializePropertyReferenceURIs(GVZXMLSerializer& serializer) const;

private:
    void reportContentID() const;

    GVZContentElement* m_contentElement = nullptr;
    GVZString m_contentElementRefs;
    ResourceLink m_resource;
    GVZString m_uri;
    GVZSkipList<GVZPropertyReference*, GVZString> m_urisByReference;
    GVZStringKeySkipList<GVZString> m_urisByReferenceID;
};

} // namespace GVZToolkit
