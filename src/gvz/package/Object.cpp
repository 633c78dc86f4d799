/*
 * Keeps the tree of objects consistent from both ends and writes an object with its children
 * nested inside it. A child is in its parent's list exactly while its parent pointer names that
 * parent, so adding, removing and destroying change both sides. The pointers own nothing.
 */
#include "gvz/package/Object.h"

#include "gvz/package/utility/ReferenceList.h"

namespace GVZToolkit {

GVZObject::~GVZObject()
{
    // Clearing the back pointers keeps a child that outlives this object from calling
    // removeChildObject on a destroyed parent.
    for (GVZObject* child : m_children)
        child->m_parent = nullptr;
    if (m_parent)
        m_parent->removeChildObject(*this);
}

void GVZObject::addChildObject(GVZObject& child)
{
    if (child.m_parent == this)
        return;
    // Filed here first, so that if the list cannot grow the child still belongs to its old parent.
    m_children.push_back(&child);
    if (child.m_parent)
        child.m_parent->removeChildObject(child);
    // Must follow the removal above, which sets the child's parent to null.
    child.m_parent = this;
}

bool GVZObject::removeChildObject(GVZObject& child)
{
    if (child.m_parent != this)
        return false;

    // From the back, because a content deletes its elements in reverse.
    for (std::size_t index = m_children.size(); index-- > 0;) {
        if (m_children[index] == &child) {
            m_children.eraseAt(index);
            break;
        }
    }
    child.m_parent = nullptr;
    return true;
}

void GVZObject::parseAttributeList(const char** attributes, tUnresolvedList& unresolved)
{
    // Sets neither the entity nor the features; the references are passed on with the list of
    // unresolved ones.
    _parseAttributes(attributes, {{"entityRef", kEntityReference}, {"featureRefs", kFeatureReferences}}, unresolved);
}

void GVZObject::serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags)
{
    _serializeAs(u"Object", serializer, flags);
}

void GVZObject::_serializeAttributes(GVZXMLSerializer& serializer)
{
    GVZContentElement::_serializeAttributes(serializer);
    if (!m_entity)
        throw GVZNullPointerException(u"The entity reference in object should not be NULL");
    serializer.addAttribute(u"entityRef", m_entity->id());
    addReferenceList(serializer, u"featureRefs", m_features);
}

void GVZObject::_serializeChildren(GVZXMLSerializer& serializer, std::uint32_t flags)
{
    for (GVZObject* child : m_children)
        child->serializeXML(serializer, flags);
}

void GVZObject::_collectBaseElements(std::vector<const GVZContentElement*>& out) const
{
    // Only the direct base is added, and an object without an entity adds nothing.
    if (m_entity)
        out.push_back(m_entity);
}

} // namespace GVZToolkit
