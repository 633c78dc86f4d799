/*
 * Adds the list of base classes to what a content element reads and writes, under the attribute
 * classRefs in both directions.
 */
#include "gvz/package/Class.h"

#include "gvz/package/utility/ReferenceList.h"

namespace GVZToolkit {

void GVZClass::parseAttributeList(const char** attributes, tUnresolvedList& unresolved)
{
    _parseAttributes(attributes, {{"classRefs", kClassReferences}}, unresolved);
}

void GVZClass::serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags)
{
    _serializeAs(u"Class", serializer, flags);
}

void GVZClass::_serializeAttributes(GVZXMLSerializer& serializer)
{
    // The inherited attributes are written first, and classRefs follows them.
    GVZContentElement::_serializeAttributes(serializer);
    addReferenceList(serializer, u"classRefs", m_classes);
}

void GVZClass::_collectBaseElements(std::vector<const GVZContentElement*>& out) const
{
    // Appends to the list, so whatever the caller has already collected stays.
    out.insert(out.end(), m_classes.begin(), m_classes.end());
}

} // namespace GVZToolkit
