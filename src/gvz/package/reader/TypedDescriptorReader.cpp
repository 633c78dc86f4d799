#include "gvz/package/reader/TypedDescriptorReader.h"

#include "gvz/package/CoordinateSystem.h"
#include "gvz/package/GraphicResource.h"
#include "gvz/package/Property.h"
#include "gvz/package/Role.h"
#include "gvz/package/SectionContentResource.h"
#include "gvz/package/reader/DescriptorVocabulary.h"

namespace GVZToolkit {

namespace {

// The odd depths below a list item hold wrappers, such as "Properties", whose names do not matter.
constexpr std::uint32_t kRootDepth = 0;
constexpr std::uint32_t kTopLevelDepth = 1;
constexpr std::uint32_t kListItemDepth = 2;
constexpr std::uint32_t kResourceDetailDepth = 4;
constexpr std::uint32_t kCoordinateSystemDetailDepth = 6;

template <class Rule>
const Rule* findRule(std::span<const Rule> rules, std::string_view name, std::uint32_t flags) noexcept
{
    for (const Rule& rule : rules) {
        if ((rule.flag & flags) && rule.name == name)
            return &rule;
    }
    return nullptr;
}

} // namespace

std::unique_ptr<GVZResource> Rule::buildByRole(GVZXMLElementBuilder& builder, const char** attributes,
                                               GVZPackageReader* packageReader)
{
    auto resource = builder.buildResource(attributes, packageReader);
    if (resource->role() == Role::kContentDefinition)
        return builder.buildSectionContentResource(attributes, packageReader);
    return resource;
}

GVZTypedDescriptorReader::GVZTypedDescriptorReader(const tDescriptorVocabulary& vocabulary,
                                                   GVZPackageReader* packageReader,
                                                   std::uint32_t providerFlags) noexcept
    : m_vocabulary(vocabulary), m_packageReader(packageReader), m_providerFlags(providerFlags)
{}

GVZTypedDescriptorReader::~GVZTypedDescriptorReader() = default;

std::string_view GVZTypedDescriptorReader::localName(const char* name) const noexcept
{
    return withoutPrefix(name, m_vocabulary.prefixes);
}

void GVZTypedDescriptorReader::notifyStartDocument()
{
    GVZSectionDescriptorReader::notifyStartDocument();
    m_list = List::kNone;
    m_coordinateSystem = nullptr;
    m_resource.reset();
}

void GVZTypedDescriptorReader::_provideAttributes(const char** attributes)
{
    std::uint32_t wanted = m_providerFlags;
    for (const auto [name, value] : Attributes(attributes, m_vocabulary.prefixes)) {
        if (const tAttributeRule* rule = findRule(m_vocabulary.rootAttributes, name, wanted)) {
            wanted &= ~rule->flag;
            rule->provide(*this, value.data());
        }
    }
}

void GVZTypedDescriptorReader::notifyStartElement(const char* name, const char** attributes)
{
    const std::uint32_t level = depth();
    GVZSectionDescriptorReader::notifyStartElement(name, attributes);

    const std::string_view element = localName(name);
    switch (level) {
    case kRootDepth:
        if (element != m_vocabulary.root)
            m_providerFlags = 0;
        break;
    case kTopLevelDepth:
        startTopLevel(element, attributes);
        break;
    case kListItemDepth:
        startListItem(element, attributes);
        break;
    case kResourceDetailDepth:
        if (m_resource)
            startResourceDetail(element, attributes);
        break;
    case kCoordinateSystemDetailDepth:
        if (m_coordinateSystem && element == "Property")
            m_coordinateSystem->addProperty(m_elementBuilder->buildProperty(attributes));
        break;
    default:
        break;
    }
}

void GVZTypedDescriptorReader::notifyEndElement(const char* name)
{
    GVZSectionDescriptorReader::notifyEndElement(name);
    if (depth() == kTopLevelDepth)
        m_list = List::kNone;
    else if (depth() == kListItemDepth && m_resource)
        endResource();
}

void GVZTypedDescriptorReader::startTopLevel(std::string_view name, const char** attributes)
{
    if (provides(m_vocabulary.property.flag) && name == "Properties")
        m_list = List::kProperties;
    else if (provides(m_vocabulary.resourcesFlag) && name == "Resources")
        m_list = List::kResources;
    else if (const tElementRule* rule = findRule(m_vocabulary.elements, name, m_providerFlags))
        rule->provide(*this, attributes);
}

void GVZTypedDescriptorReader::startListItem(std::string_view name, const char** attributes)
{
    if (m_list == List::kProperties && name == m_vocabulary.property.name) {
        m_vocabulary.property.provide(*this, attributes);
    } else if (m_list == List::kResources) {
        m_resourceRule = findRule(m_vocabulary.resources, name, m_providerFlags);
        if (m_resourceRule)
            m_resource = m_resourceRule->build(*m_elementBuilder, attributes, m_packageReader);
    }
}

void GVZTypedDescriptorReader::startResourceDetail(std::string_view name, const char** attributes)
{
    if (name == "Property") {
        m_resource->addProperty(m_elementBuilder->buildProperty(attributes));
    } else if (m_vocabulary.relationships && name == "Relationship") {
        m_resource->addRelationship(m_elementBuilder->buildResourceRelationship(attributes, m_packageReader));
    } else if (m_vocabulary.coordinateSystems && name == "CoordinateSystem") {
        if (auto* graphic = dynamic_cast<GVZGraphicResource*>(m_resource.get())) {
            auto system = m_elementBuilder->buildCoordinateSystem(attributes);
            GVZCoordinateSystem* added = system.get();
            graphic->addCoordinateSystem(std::move(system));
            m_coordinateSystem = added;
        }
    }
}

void GVZTypedDescriptorReader::endResource()
{
    m_coordinateSystem = nullptr;
    m_resourceRule->provide(*this, std::move(m_resource));
}

} // namespace GVZToolkit
