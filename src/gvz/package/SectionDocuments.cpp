// How a section reads the documents among its resources.

#include "gvz/package/Content.h"
#include "gvz/package/ContentManager.h"
#include "gvz/package/ObjectDefinition.h"
#include "gvz/package/Section.h"
#include "gvz/package/reader/PackageReader.h"
#include "gvz/package/reader/SectionDescriptorReader.h"
#include "gvzcore/xml/XMLParser.h"

namespace GVZToolkit {

namespace {

/// Tells a reader and its filters which resource they are reading, for as long as it lives. A filter given here is
/// chained only that long, because the reader may be a content that all sections share.
class ResourceInReading
{
public:
    ResourceInReading(GVZContentResourceReader& reader, GVZContentResourceReader* filter) noexcept
        : m_reader(reader), m_previousFilter(reader.filter())
    {
        if (filter)
            reader.setFilter(filter);
    }
    ResourceInReading(const ResourceInReading&) = delete;
    ResourceInReading& operator=(const ResourceInReading&) = delete;
    ~ResourceInReading()
    {
        ignoringFailure([this] { m_reader.setObjectID({}); });
        m_reader.setFilter(m_previousFilter);
    }

    void name(const GVZResource& resource) { m_reader.setObjectID(resource.objectID()); }

private:
    GVZContentResourceReader& m_reader;
    GVZContentResourceReader* m_previousFilter;
};

} // namespace

std::unique_ptr<GVZInputStream> GVZSection::openResource(GVZResource& resource)
{
    return GVZPackageReader::requireEntry(resource.getInputStream(false), resource.href());
}

std::vector<GVZResource*> GVZSection::resourcesToRead(GVZResource* resource, std::initializer_list<GVZString> roles)
{
    if (resource)
        return {resource};

    std::vector<GVZResource*> resources;
    for (const GVZString& role : roles) {
        for (GVZResource* found : each(findResourcesByRole(role)))
            resources.push_back(found);
    }
    return resources;
}

void GVZSection::readDescriptor(GVZSectionDescriptorReader& reader, GVZInputStream& stream)
{
    // The properties keep their attributes under the author's prefixes, which the descriptor written again declares;
    // those that were kept before a failure need them too.
    try {
        parseXMLStream(stream, reader);
    } catch (...) {
        m_readNamespaces = reader.declaredNamespaces();
        throw;
    }
    m_readNamespaces = reader.declaredNamespaces();
}

void GVZSection::readDescriptor(GVZSectionDescriptorReader& reader, GVZResource& resource)
{
    readDescriptor(reader, *openResource(resource));
}

GVZResource* GVZSection::readDescriptor(GVZSectionDescriptorReader* reader)
{
    if (!reader)
        throw GVZInvalidArgumentException(u"A section descriptor reader interface must be provided");

    const std::vector<GVZResource*> descriptors = resourcesToRead(nullptr, {Role::kDescriptor});
    if (descriptors.empty())
        throw GVZDoesNotExistException(u"This section does not have a descriptor");

    // A descriptor that lists itself deletes this resource while it is being read.
    const GVZString href = descriptors.front()->href();
    readDescriptor(*reader, *openResource(*descriptors.front()));
    return findResourceByHREF(href);
}

void GVZSection::readContentDefinition(GVZContentResourceReader& reader, GVZInputStream& stream)
{
    parseXMLStream(stream, reader);
}

void GVZSection::readContentDefinition(GVZContentResourceReader& reader, GVZResource* resource)
{
    for (GVZResource* definition : resourcesToRead(resource, {Role::kContentDefinition})) {
        ResourceInReading reading(reader, nullptr);
        reading.name(*definition);
        readContentDefinition(reader, *openResource(*definition));
    }
}

void GVZSection::getContentDefinitions(ContentMap& contents, GVZContentResourceReader* filter, bool load)
{
    for (GVZResource* definition : resourcesToRead(nullptr, {Role::kContentDefinition})) {
        if (GVZContent* content = getContentDefinition(definition, filter, load))
            contents.insert(definition->objectID(), content);
    }
}

std::unique_ptr<GVZCachingIterator<GVZContent*>> GVZSection::getContentDefinitions(GVZContentResourceReader* filter,
                                                                                   bool load)
{
    ContentMap contents;
    getContentDefinitions(contents, filter, load);
    if (contents.empty())
        return nullptr;

    auto found = allocate<GVZCachingIterator<GVZContent*>>(u"Failed to allocate iterator");
    for (const auto& [objectID, content] : contents)
        found->add(content);
    return found;
}

GVZContent* GVZSection::getContentDefinition(GVZResource* resource, GVZContentResourceReader* filter, bool load)
{
    if (!resource || resource->role() != Role::kContentDefinition)
        return nullptr;

    const auto recorded = m_resourceContentIDs.find(resource);
    if (recorded == m_resourceContentIDs.end() || recorded->second.empty())
        throw GVZUnexpectedException(u"Could not determine the content ID associated with resource.");
    if (!m_contentManager)
        throw GVZUnexpectedException(u"The section does not have a content manager.");
    GVZContent* content = m_contentManager->getContent(recorded->second.front());
    if (!content)
        throw GVZUnexpectedException(u"No content found for the content resource.");

    if (load)
        content->load();
    else if (!content->isLoaded())
        return nullptr;

    if (!content->isResourceLoaded(resource->objectID())) {
        ResourceInReading reading(content->resourceReader(), filter);
        reading.name(*resource);
        try {
            readContentDefinition(content->resourceReader(), *openResource(*resource));
        } catch (...) {
            // The instances read so far would make the next call take the resource for read.
            content->unloadResourceInstances(resource->objectID(), /*refuseIfInUse=*/false);
            throw;
        }
        content->noteResourceRead(resource->objectID());
    }
    return content;
}

void GVZSection::readObjectDefinition(GVZObjectDefinitionReader& reader, GVZInputStream& stream)
{
    parseXMLStream(stream, reader);
}

void GVZSection::readObjectDefinition(GVZObjectDefinitionReader& reader, GVZResource* resource)
{
    for (GVZResource* definition : resourcesToRead(resource, {Role::kMarkupObjectDefinition, Role::kObjectDefinition}))
        readObjectDefinition(reader, *openResource(*definition));
}

std::unique_ptr<GVZObjectDefinition> GVZSection::getObjectDefinition(GVZObjectDefinitionReader* filter,
                                                                     GVZResource* resource)
{
    auto definition = allocate<GVZObjectDefinition>(u"Failed to allocate instance tree", m_packageReader);
    definition->setFilter(filter);
    readObjectDefinition(*definition, resource);
    return definition;
}

std::unique_ptr<GVZObjectDefinition> GVZSection::getObjectDefinition()
{
    return GVZSection::getObjectDefinition(nullptr, nullptr);
}

} // namespace GVZToolkit
