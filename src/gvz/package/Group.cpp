/*
 * Reads and writes a group's list of member references, and lends the members out through an
 * iterator; the group does not own them.
 */
#include "gvz/package/Group.h"

#include "gvz/package/utility/ReferenceList.h"

namespace GVZToolkit {

std::unique_ptr<GVZIterator<GVZContentElement*>> GVZGroup::getElements() const
{
    // Callers must test for null before iterating; elements() gives an empty list instead.
    return m_elements.empty() ? nullptr : m_elements.iterator();
}

void GVZGroup::parseAttributeList(const char** attributes, tUnresolvedList& unresolved)
{
    _parseAttributes(attributes, {{"contentElementRefs", kElementReferences}}, unresolved);
}

void GVZGroup::serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags)
{
    _serializeAs(u"Group", serializer, flags);
}

void GVZGroup::_serializeAttributes(GVZXMLSerializer& serializer)
{
    GVZContentElement::_serializeAttributes(serializer);
    addReferenceList(serializer, u"contentElementRefs", m_elements);
}

} // namespace GVZToolkit
