/*
 * Reads a relationship's object id and type, and settles which id is written for it.
 */
#include "gvz/package/ResourceRelationship.h"

#include "gvz/package/Attributes.h"
#include "gvz/package/Resource.h"

namespace GVZToolkit {

const GVZString& GVZResourceRelationship::resourceID() const
{
    if (!m_objectID.empty())
        return m_objectID;
    if (!m_target)
        throw GVZInvalidArgumentException(u"No ObjectID or resource provided");
    // Looked up on each call, so a later change of the target's id shows.
    return m_target->objectID();
}

void GVZResourceRelationship::parseAttributeList(const char** list)
{
    const Attributes attributes(list, kSectionPrefixes);
    attributes.read("objectId", m_objectID);
    attributes.read("type", m_type);
}

} // namespace GVZToolkit
