#pragma once

#include "gvz/presentation/utility/ContentPresentationNodeContainer.h"
#include "gvz/presentation/utility/ResourceLink.h"

namespace GVZToolkit {

/// One labelled entry of a view's tree. It owns its children.
class GVZContentPresentationNode : public GVZContentPresentationNodeContainer, public PresentationElement
{
public:
    explicit GVZContentPresentationNode(GVZString label = {}, GVZString id = {}) noexcept
        : PresentationElement(std::move(id)), m_label(std::move(label))
    {}

    /// Throws GVZInvalidArgumentException for an empty id.
    virtual void setID(const GVZString& id);
    virtual const GVZString& id() const { return storedID(); }
    virtual void setLabel(const GVZString& label) { m_label = label; }
    virtual const GVZString& label() const { return m_label; }

    // An icon is given by a URI, or by a resource and its section, which must live until the node has been written.
    // Writing turns the resource into the URI, unless there is one.

    virtual void setDefaultIconResource(GVZResource* resource) { m_defaultIcon.resource = resource; }
    virtual void setDefaultIconResource(GVZResource* resource, GVZSection* section)
    {
        m_defaultIcon.pointAt(resource, section);
    }
    virtual void setDefaultIconURI(const GVZString& uri) { m_defaultIcon.uri = uri; }
    virtual const GVZString& defaultIconURI() const { return m_defaultIcon.uri; }

    virtual void setActiveIconResource(GVZResource* resource) { m_activeIcon.resource = resource; }
    virtual void setActiveIconResource(GVZResource* resource, GVZSection* section)
    {
        m_activeIcon.pointAt(resource, section);
    }
    virtual void setActiveIconURI(const GVZString& uri) { m_activeIcon.uri = uri; }
    virtual const GVZString& activeIconURI() const { return m_activeIcon.uri; }

    virtual void setExpandedIconResource(GVZResource* resource) { m_expandedIcon.resource = resource; }
    virtual void setExpandedIconResource(GVZResource* resource, GVZSection* section)
    {
        m_expandedIcon.pointAt(resource, section);
    }
    virtual void setExpandedIconURI(const GVZString& uri) { m_expandedIcon.uri = uri; }
    virtual const GVZString& expandedIconURI() const { return m_expandedIcon.uri; }

    virtual void addChildNode(GVZContentPresentationNode* node) { addNode(node); }
    void addChildNode(std::unique_ptr<GVZContentPresentationNode> node) { addNode(std::move(node)); }
    virtual std::unique_ptr<GVZIterator<GVZContentPresentationNode*>> getChildNodes() const { return getNodes(); }
    virtual void removeChildNode(GVZContentPresentationNode* node, bool deleteNode) { removeNode(node, deleteNode); }

    virtual void setExclusivity(bool exclusive) { m_exclusive = exclusive; }
    virtual bool exclusivity() const { return m_exclusive; }
    virtual void setHidden(bool hidden) { m_hidden = hidden; }
    virtual bool hidden() const { return m_hidden; }
    /// The view or node that it was last added to, or null.
    virtual GVZContentPresentationNodeContainer* parent() const { return m_parent; }

    /// The resource whose document holds the node, or null.
    GVZResource* containingResource() const;

    void parseAttributeList(const char** list) override;
    void serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags) override;

private:
    friend class GVZContentPresentationNodeContainer;

    GVZString m_label;
    ResourceLink m_defaultIcon;
    ResourceLink m_activeIcon;
    ResourceLink m_expandedIcon;
    bool m_exclusive = false;
    bool m_hidden = false;
    GVZContentPresentationNodeContainer* m_parent = nullptr;
};

} // namespace GVZToolkit
