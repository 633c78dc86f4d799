/*
 * Holds the part that all nodes of a presentation tree share: the id, the search for the resource
 * around a node, and the label, flags and icons as XML attributes. Derived nodes call
 * parseAttributeList() first and then read their own attributes, and call serializeXML() with
 * kElementOpen to add these attributes to an element they have started.
 */
#include "gvz/presentation/ContentPresentationNode.h"

#include "gvz/package/Attributes.h"
#include "gvz/package/Resource.h"
#include "gvz/presentation/ContentPresentation.h"
#include "gvz/presentation/ContentPresentationView.h"
#include "gvz/presentation/utility/ContentPresentationContainer.h"
#include "gvzcore/xml/XMLSerializer.h"

namespace GVZToolkit {

void GVZContentPresentationNode::setID(const GVZString& id)
{
    if (id.empty())
        throw GVZInvalidArgumentException(u"A null id cannot be assigned to a content presentation node");
    storeID(id);
}

GVZResource* GVZContentPresentationNode::containingResource() const
{
    // Climbs over the enclosing nodes to the first container that is not a node. A detached tree,
    // a view without a presentation, or a parent that is no resource ends in null.
    const GVZContentPresentationNodeContainer* top = parent();
    while (const auto* node = dynamic_cast<const GVZContentPresentationNode*>(top))
        top = node->parent();
    const auto* view = dynamic_cast<const GVZContentPresentationView*>(top);
    const GVZContentPresentation* presentation = view ? view->parent() : nullptr;
    return presentation ? dynamic_cast<GVZResource*>(presentation->parent()) : nullptr;
}

void GVZContentPresentationNode::parseAttributeList(const char** list)
{
    const Attributes attributes(list, kNoPrefixes);
    // An absent attribute leaves the flag as it is; a present one sets it by comparison with the
    // exact text "true".
    if (const auto value = attributes.find("hidden"))
        setHidden(value == "true");
    if (const auto value = attributes.find("exclusivity"))
        setExclusivity(value == "true");

    GVZString text;
    // An id that is present but empty makes setID() throw, while a missing one is accepted and
    // leaves the stored id alone.
    if (attributes.read("id", text))
        setID(text);
    if (attributes.read("label", text))
        setLabel(text);
    if (attributes.read("defaultIconURI", text))
        setDefaultIconURI(text);
    if (attributes.read("activeIconURI", text))
        setActiveIconURI(text);
    if (attributes.read("expandedIconURI", text))
        setExpandedIconURI(text);
}

void GVZContentPresentationNode::serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags)
{
    if (!(flags & Serialize::kContentPresentation)) {
        nodeSerializer().serializeXML(serializer, flags);
        return;
    }
    const bool ownTags = !(flags & Serialize::kElementOpen);
    if (ownTags)
        serializer.startElement(u"Node");
    serializer.addAttribute(u"id", ensureID(serializer));
    serializer.addAttribute(u"label", m_label);
    // The flags are written just when set, since a new node starts with both false.
    if (m_exclusive)
        serializer.addAttribute(u"exclusivity", u"true");
    if (m_hidden)
        serializer.addAttribute(u"hidden", u"true");
    serializer.addAttribute(u"defaultIconURI", m_defaultIcon.ensureURI(serializer));
    serializer.addAttribute(u"activeIconURI", m_activeIcon.ensureURI(serializer));
    serializer.addAttribute(u"expandedIconURI", m_expandedIcon.ensureURI(serializer));
    nodeSerializer().serializeXML(serializer, flags);
    if (ownTags)
        serializer.endElement();
}

} // namespace GVZToolkit
