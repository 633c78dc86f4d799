#include "gvz/package/reader/ManifestReader.h"

#include "gvz/package/Attributes.h"
#include "gvz/package/Content.h"
#include "gvz/package/Dependency.h"
#include "gvz/package/Interface.h"
#include "gvz/package/SectionBuilder.h"
#include "gvz/package/reader/PackageReader.h"
#include "gvz/presentation/PackageContentPresentations.h"

namespace GVZToolkit {

namespace {

constexpr std::uint32_t kRootDepth = 0;
constexpr std::uint32_t kListDepth = 1;
constexpr std::uint32_t kItemDepth = 2;
constexpr std::uint32_t kSourceDepth = 3;
constexpr std::uint32_t kResourceDepth = 4; // inside a wrapper, whose name does not matter

constexpr Keyword<GVZManifestReader::ProviderFlag> kLists[] = {
    {"Properties", GVZManifestReader::kProvideProperties}, {"Interfaces", GVZManifestReader::kProvideInterfaces},
    {"Sections", GVZManifestReader::kProvideSections},     {"Dependencies", GVZManifestReader::kProvideDependencies},
    {"Contents", GVZManifestReader::kProvideContents},     {"Presentations", GVZManifestReader::kProvidePresentations},
};

} // namespace

GVZManifestReader::GVZManifestReader(GVZPackageReader* packageReader, std::uint8_t providerFlags)
    : m_packageReader(packageReader), m_providerFlags(providerFlags)
{}

GVZManifestReader::~GVZManifestReader() = default;

template <class Item>
Item GVZManifestReader::provide(Item (GVZManifestReader::*slot)(Item), Item item)
{
    if (m_filter)
        item = (m_filter->*slot)(std::move(item));
    return (this->*slot)(std::move(item));
}

template <class Element>
std::unique_ptr<Element>
GVZManifestReader::provideCurrent(std::unique_ptr<Element> (GVZManifestReader::*slot)(std::unique_ptr<Element>))
{
    // The open list decides both what is built and which slot receives it.
    return provide(slot, std::unique_ptr<Element>(static_cast<Element*>(m_currentElement.release())));
}

void GVZManifestReader::notifyStartDocument()
{
    m_depth = 0;
    m_list = kProvideNone;
    m_currentElement.reset();
    m_foreignDocument = false;
    m_declaredNamespaces.clear();
}

void GVZManifestReader::notifyStartElement(const char* name, const char** attributes)
{
    const std::string_view element = withoutPrefix(name, kPackagePrefixes);
    // Properties below keep their attributes under the prefixes that inner elements declare too, and only the root
    // declares them when the manifest is written again.
    if (m_depth != kRootDepth && !m_foreignDocument)
        m_declaredNamespaces.add(attributes);
    if (m_depth == kRootDepth)
        startRoot(element, attributes);
    else if (m_depth == kListDepth)
        startList(element, attributes);
    else if (m_depth == kItemDepth)
        startItem(element, attributes);
    else if (m_list == kProvideSections && m_currentElement)
        startInsideSection(element, attributes);
    ++m_depth;
}

void GVZManifestReader::notifyEndElement(const char* /*name*/)
{
    --m_depth;
    if (m_depth == kItemDepth) {
        endItem();
    } else if (m_depth == kListDepth) {
        if (m_list == kProvidePresentations)
            provideCurrent(&GVZManifestReader::_provideContentPresentations);
        m_list = kProvideNone;
    }
}

void GVZManifestReader::startRoot(std::string_view name, const char** attributes)
{
    m_foreignDocument = name != "Manifest";
    if (m_foreignDocument)
        m_providerFlags = kProvideNone;
    else
        m_declaredNamespaces.add(attributes);
    if (!attributes)
        return;

    bool wantsVersion = (m_providerFlags & kProvideVersion) != 0;
    bool wantsObjectID = (m_providerFlags & kProvideObjectID) != 0;
    for (const auto [attribute, value] : Attributes(attributes, kPackagePrefixes)) {
        if (attribute == "version" && std::exchange(wantsVersion, false))
            provide(&GVZManifestReader::_provideVersion, GVZString::StringToDouble(value));
        else if (attribute == "objectId" && std::exchange(wantsObjectID, false))
            provide(&GVZManifestReader::_provideObjectID, value.data());
    }
}

void GVZManifestReader::startList(std::string_view name, const char** attributes)
{
    for (const auto& [word, list] : kLists) {
        if ((m_providerFlags & list) && name == word)
            m_list = list;
    }
    if (m_list == kProvidePresentations)
        m_currentElement = m_elementBuilder.buildPackageContentPresentations(attributes, m_packageReader);
}

void GVZManifestReader::startItem(std::string_view name, const char** attributes)
{
    if (m_list == kProvideProperties && name == "Property")
        m_currentElement = m_elementBuilder.buildProperty(attributes);
    else if (m_list == kProvideInterfaces && name == "Interface")
        m_currentElement = m_elementBuilder.buildInterface(attributes);
    else if (m_list == kProvideSections && name == "Section" && m_packageReader)
        m_currentElement = m_packageReader->_makeSectionBuilder().buildSection(attributes, m_packageReader);
    else if (m_list == kProvideDependencies && name == "Dependency")
        m_currentElement = m_elementBuilder.buildDependency(attributes);
    else if (m_list == kProvideContents && name == "Content")
        m_currentElement = m_elementBuilder.buildContent(attributes, m_packageReader);
}

void GVZManifestReader::startInsideSection(std::string_view name, const char** attributes)
{
    auto& section = static_cast<GVZSection&>(*m_currentElement);
    if (m_depth == kSourceDepth && name == "Source")
        section.setSource(*m_elementBuilder.buildSource(attributes));
    else if (m_depth == kResourceDepth && name == "Resource")
        section.addResource(m_elementBuilder.buildResource(attributes, m_packageReader));
}

void GVZManifestReader::endItem()
{
    switch (m_list) {
    case kProvideProperties:
        provideCurrent(&GVZManifestReader::_provideProperty);
        break;
    case kProvideInterfaces:
        provideCurrent(&GVZManifestReader::_provideInterface);
        break;
    case kProvideSections:
        if (auto section = provideCurrent(&GVZManifestReader::_provideSection); section && section->owner())
            std::ignore = section.release();
        break;
    case kProvideDependencies:
        provideCurrent(&GVZManifestReader::_provideDependency);
        break;
    case kProvideContents:
        provideCurrent(&GVZManifestReader::_provideContent);
        break;
    default:
        break;
    }
}

double GVZManifestReader::_provideVersion(double version)
{
    return version;
}

const char* GVZManifestReader::_provideObjectID(const char* objectID)
{
    return objectID;
}

std::unique_ptr<GVZDependency> GVZManifestReader::_provideDependency(std::unique_ptr<GVZDependency> dependency)
{
    return dependency;
}

std::unique_ptr<GVZInterface> GVZManifestReader::_provideInterface(std::unique_ptr<GVZInterface> documentInterface)
{
    return documentInterface;
}

std::unique_ptr<GVZProperty> GVZManifestReader::_provideProperty(std::unique_ptr<GVZProperty> property)
{
    return property;
}

std::unique_ptr<GVZSection> GVZManifestReader::_provideSection(std::unique_ptr<GVZSection> section)
{
    return section;
}

std::unique_ptr<GVZContent> GVZManifestReader::_provideContent(std::unique_ptr<GVZContent> content)
{
    return content;
}

std::unique_ptr<GVZPackageContentPresentations>
GVZManifestReader::_provideContentPresentations(std::unique_ptr<GVZPackageContentPresentations> presentations)
{
    return presentations;
}

} // namespace GVZToolkit
