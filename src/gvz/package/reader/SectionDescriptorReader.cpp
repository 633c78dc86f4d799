#include "gvz/package/reader/SectionDescriptorReader.h"

#include "gvz/package/Attributes.h"

namespace GVZToolkit {

void GVZSectionDescriptorReader::notifyStartElement(const char* name, const char** attributes)
{
    if (m_depth == 0) {
        if ((m_rootFlags & kRootElement) && (!m_rootFilter || m_rootFilter->provideRootElement(name)))
            provideRootElement(name);
        if (m_rootFlags & kRootAttributes)
            _provideAttributes(attributes);
    }
    // Properties below keep their attributes under the prefixes that inner elements declare too, and only the root
    // declares them when the descriptor is written again.
    m_declaredNamespaces.add(attributes);
    ++m_depth;
}

void GVZSectionDescriptorReader::notifyEndElement(const char* /*name*/)
{
    --m_depth;
}

void GVZSectionDescriptorReader::notifyStartDocument()
{
    m_depth = 0;
    m_declaredNamespaces.clear();
}

} // namespace GVZToolkit
