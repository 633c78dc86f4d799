/*
 * Refuses namespaces with an empty prefix or URI, and keeps an object's default prefix in the
 * shared string pool.
 */
#include "gvzcore/xml/XMLElement.h"

#include "gvzcore/Exception.h"
#include "gvzcore/StringPool.h"

namespace GVZCore {

GVZXMLNamespaceBase::GVZXMLNamespaceBase(GVZString prefix, GVZString uri)
    : m_prefix(std::move(prefix)), m_uri(std::move(uri))
{
    // Tests the members, because the parameters have been moved from by now.
    if (m_prefix.empty() || m_uri.empty())
        throw GVZInvalidArgumentException(u"The full namespace definition must be provided.");
}

const GVZXMLNamespaceBase* GVZXMLSerializableBase::addNamespace(const GVZString&, const GVZString&)
{
    throw GVZNotImplementedException(u"This serializable entity does not support additional namespaces.");
}

void GVZXMLSerializableBase::setDefaultNamespace(const GVZString& prefix)
{
    m_defaultNamespace = GVZStringPool::instance().insert(prefix);
}

const GVZString& GVZXMLSerializableBase::defaultNamespace() const
{
    // The pointer is null until a prefix is set; the pool's empty text then gives the returned
    // reference something to refer to.
    return m_defaultNamespace ? *m_defaultNamespace : *GVZStringPool::instance().empty();
}

} // namespace GVZCore
