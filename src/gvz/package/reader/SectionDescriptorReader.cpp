#include "gvz/package/reader/SectionDescriptorReader.h"

#include <string_view>

namespace GVZToolkit {

void GVZSectionDescriptorReader::notifyStartElement(const char* name, const char** attributes)
{
    if (m_depth == 0) {
        if ((m_rootFlags & kRootElement) && (!m_rootFilter || m_rootFilter->provideRootElement(name)))
            provideRootElement(name);
        if (m_rootFlags & kRootAttributes)
            _provideAttributes(attributes);
        recordNamespaces(attributes);
    }
    ++m_depth;
}

void GVZSectionDescriptorReader::notifyEndElement(const char* /*name*/)
{
    --m_depth;
}

void GVZSectionDescriptorReader::notifyStartDocument()
{
    m_depth = 0;
    m_rootNamespaces.clear();
}

void GVZSectionDescriptorReader::recordNamespaces(const char** attributes)
{
    constexpr std::string_view kDeclaration = "xmlns:";
    for (const char** attribute = attributes; attribute && attribute[0] && attribute[1]; attribute += 2) {
        if (const std::string_view name = attribute[0]; name.starts_with(kDeclaration))
            m_rootNamespaces.emplace_back(GVZString(name.substr(kDeclaration.size())), GVZString(attribute[1]));
    }
}

} // namespace GVZToolkit
