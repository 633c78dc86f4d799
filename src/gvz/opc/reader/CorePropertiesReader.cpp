#include "gvz/opc/reader/CorePropertiesReader.h"

#include "gvz/opc/Constants.h"

namespace GVZToolkit {
namespace {

using Reader = OPCCorePropertiesReader;

struct tCoreProperty
{
    std::u16string_view space;
    std::string_view name;
    GVZString (Reader::*provide)(const GVZString&);
};

constexpr std::u16string_view kCore = OPC::kCorePropertiesNamespace;
constexpr std::u16string_view kDublinCore = OPC::kDublinCoreNamespace;
constexpr std::u16string_view kDublinCoreTerms = OPC::kDublinCoreTermsNamespace;

constexpr tCoreProperty kProperties[] = {
    {kCore, "keywords", &Reader::_provideKeywords},
    {kCore, "contentType", &Reader::_provideContentType},
    {kCore, "category", &Reader::_provideCategory},
    {kCore, "version", &Reader::_provideVersion},
    {kCore, "revision", &Reader::_provideRevision},
    {kCore, "lastModifiedBy", &Reader::_provideLastModifiedBy},
    {kCore, "lastPrinted", &Reader::_provideLastPrinted},
    {kCore, "contentStatus", &Reader::_provideContentStatus},
    {kDublinCore, "creator", &Reader::_provideCreator},
    {kDublinCore, "identifier", &Reader::_provideIdentifier},
    {kDublinCore, "title", &Reader::_provideTitle},
    {kDublinCore, "subject", &Reader::_provideSubject},
    {kDublinCore, "description", &Reader::_provideDescription},
    {kDublinCore, "language", &Reader::_provideLanguage},
    {kDublinCoreTerms, "created", &Reader::_provideCreated},
    {kDublinCoreTerms, "modified", &Reader::_provideModified},
};

constexpr std::string_view kDeclaration = "xmlns:";

} // namespace

const GVZString* OPCCorePropertiesReader::namespaceOf(std::string_view prefix) const noexcept
{
    for (auto binding = m_bindings.rbegin(); binding != m_bindings.rend(); ++binding) {
        if (binding->prefix == prefix)
            return &binding->uri;
    }
    return nullptr;
}

OPCCorePropertiesReader::Provide OPCCorePropertiesReader::providerOf(std::string_view element) const noexcept
{
    const std::size_t colon = element.find(':');
    const std::string_view name = colon == std::string_view::npos ? element : element.substr(colon + 1);
    const GVZString* space = colon == std::string_view::npos ? nullptr : namespaceOf(element.substr(0, colon));
    if (colon != std::string_view::npos && !space)
        return nullptr;
    for (const auto& property : kProperties) {
        if (name == property.name && (!space || *space == property.space))
            return property.provide;
    }
    return nullptr;
}

void OPCCorePropertiesReader::notifyStartDocument()
{
    // A document that ended part way leaves its open elements' declarations behind.
    m_bindings.clear();
    m_depth = 0;
}

void OPCCorePropertiesReader::notifyStartElement(const char* name, const char** attributes)
{
    ++m_depth;
    for (const char** pair = attributes; pair && *pair; pair += 2) {
        const std::string_view attribute = pair[0];
        if (attribute.starts_with(kDeclaration))
            m_bindings.push_back({std::string(attribute.substr(kDeclaration.size())), GVZString(pair[1]), m_depth});
    }
    if (providerOf(name))
        m_text.destroy();
}

void OPCCorePropertiesReader::notifyEndElement(const char* name)
{
    if (const Provide provide = providerOf(name))
        (this->*provide)(std::exchange(m_text, {}));
    while (!m_bindings.empty() && m_bindings.back().depth == m_depth)
        m_bindings.pop_back();
    --m_depth;
}

void OPCCorePropertiesReader::notifyCharacterData(const char* data, int length)
{
    m_text._append(data, static_cast<std::size_t>(length), true);
}

} // namespace GVZToolkit
