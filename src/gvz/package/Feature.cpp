/*
 * Reads and writes a feature's class references, which are also the base elements that it reports.
 */
#include "gvz/package/Feature.h"

#include "gvz/package/utility/ReferenceList.h"

namespace GVZToolkit {

void GVZFeature::parseAttributeList(const char** attributes, tUnresolvedList& unresolved)
{
    _parseAttributes(attributes, {{"classRefs", kClassReferences}}, unresolved);
}

void GVZFeature::serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags)
{
    _serializeAs(u"Feature", serializer, flags);
}

void GVZFeature::_serializeAttributes(GVZXMLSerializer& serializer)
{
    GVZContentElement::_serializeAttributes(serializer);
    // The attribute name has to match the one in parseAttributeList(), or written references would
    // not be read back.
    addReferenceList(serializer, u"classRefs", m_classes);
}

void GVZFeature::_collectBaseElements(std::vector<const GVZContentElement*>& out) const
{
    out.insert(out.end(), m_classes.begin(), m_classes.end());
}

} // namespace GVZToolkit
