#include "gvz/opc/reader/CorePropertiesReader.h"

namespace GVZToolkit {
namespace {

using Reader = OPCCorePropertiesReader;
using Provide = GVZString (Reader::*)(const GVZString&);

struct tCoreProperty
{
    std::string_view prefix;
    std::string_view name;
    Provide provide;
};

constexpr tCoreProperty kProperties[] = {
    {"", "keywords", &Reader::_provideKeywords},
    {"", "contentType", &Reader::_provideContentType},
    {"", "category", &Reader::_provideCategory},
    {"", "version", &Reader::_provideVersion},
    {"", "revision", &Reader::_provideRevision},
    {"", "lastModifiedBy", &Reader::_provideLastModifiedBy},
    {"", "lastPrinted", &Reader::_provideLastPrinted},
    {"", "contentStatus", &Reader::_provideContentStatus},
    {"dc:", "creator", &Reader::_provideCreator},
    {"dc:", "identifier", &Reader::_provideIdentifier},
    {"dc:", "title", &Reader::_provideTitle},
    {"dc:", "subject", &Reader::_provideSubject},
    {"dc:", "description", &Reader::_provideDescription},
    {"dc:", "language", &Reader::_provideLanguage},
    {"dcterms:", "created", &Reader::_provideCreated},
    {"dcterms:", "modified", &Reader::_provideModified},
};

/// Null for an element that is no property.
Provide providerOf(std::string_view element)
{
    for (const auto& [prefix, name, provide] : kProperties) {
        if (element.substr(element.starts_with(prefix) ? prefix.size() : 0) == name)
            return provide;
    }
    return nullptr;
}

} // namespace

void OPCCorePropertiesReader::notifyStartElement(const char* name, const char** /*attributes*/)
{
    if (providerOf(name))
        m_text.destroy();
}

void OPCCorePropertiesReader::notifyEndElement(const char* name)
{
    if (const Provide provide = providerOf(name))
        (this->*provide)(std::exchange(m_text, {}));
}

void OPCCorePropertiesReader::notifyCharacterData(const char* data, int length)
{
    m_text._append(data, static_cast<std::size_t>(length), true);
}

} // namespace GVZToolkit
