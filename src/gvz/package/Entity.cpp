/*
 * Links entities to one another, and to their classes and features, and turns these links into
 * attributes and back. The lists hold plain pointers and own nothing.
 */
#include "gvz/package/Entity.h"

#include "gvz/package/utility/ReferenceList.h"

namespace GVZToolkit {

void GVZEntity::addReferencedEntity(GVZEntity& entity)
{
    // Linking A to B twice leaves one B in A's list and one A in B's. An entity linked to itself
    // appears in both of its own lists.
    if (!m_referencedIndex.insert(&entity).second)
        return;
    m_referencedEntities.push_back(&entity);
    entity.m_referringEntities.push_back(this);
}

void GVZEntity::parseAttributeList(const char** attributes, tUnresolvedList& unresolved)
{
    _parseAttributes(
        attributes,
        {{"entityRefs", kEntityReferences}, {"classRefs", kClassReferences}, {"featureRefs", kFeatureReferences}},
        unresolved);
}

void GVZEntity::serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags)
{
    _serializeAs(u"Entity", serializer, flags);
}

void GVZEntity::_serializeAttributes(GVZXMLSerializer& serializer)
{
    GVZContentElement::_serializeAttributes(serializer);
    addReferenceList(serializer, u"entityRefs", m_referencedEntities);
    addReferenceList(serializer, u"classRefs", m_classes);
    addReferenceList(serializer, u"featureRefs", m_features);
}

void GVZEntity::_collectBaseElements(std::vector<const GVZContentElement*>& out) const
{
    // Appends to what is already there. Features and referenced entities are left out, as they are
    // not bases.
    out.insert(out.end(), m_classes.begin(), m_classes.end());
}

} // namespace GVZToolkit
