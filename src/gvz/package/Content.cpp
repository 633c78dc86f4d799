// A content's life: its identity, its owners, loading and unloading, and the questions that it answers.

#include "gvz/package/Content.h"

#include "gvz/package/Attributes.h"
#include "gvz/package/ContentManager.h"
#include "gvz/package/reader/PackageReader.h"
#include "gvz/package/utility/Found.h"
#include "gvzcore/xml/XMLParser.h"

#include <algorithm>

namespace GVZToolkit {
namespace {

constexpr std::u16string_view kDocumentSuffix = u".content.xml";

template <class Index, class Key>
auto lookUpAll(const Index& index, const Key* key)
{
    const auto entry = index.find(key);
    return entry == index.end() ? nullptr : iteratorOrNull<GVZCachingIterator>(entry->second);
}

} // namespace

const char* GVZVersionedContentReader::provideVersion(const char* version)
{
    m_version = version;
    return version;
}

GVZContent::GVZContent(GVZPackageReader* packageReader, GVZString id)
    : m_id(std::move(id)), m_packageReader(packageReader)
{
    if (!packageReader)
        throw GVZInvalidArgumentException(u"The package reader pointer cannot be NULL in the content constructor.");
    if (!m_id.empty())
        m_href = m_id + kDocumentSuffix;
}

GVZContent::GVZContent(GVZContentManager* contentManager, GVZString id)
    : m_id(std::move(id)), m_contentManager(contentManager), m_loaded(true)
{
    if (!contentManager)
        throw GVZInvalidArgumentException(u"The content manager pointer cannot be NULL in the content constructor.");
    if (m_id.empty())
        m_id = getIDProvider().next(false);
    m_href = m_id + kDocumentSuffix;
}

GVZContent::~GVZContent()
{
    _notifyOwnersOfDeletion();
    GVZContent::unload(false);
}

GVZString GVZContent::href() const
{
    return m_href.empty() ? m_id + kDocumentSuffix : m_href;
}

void GVZContent::parseAttributeList(const char** list)
{
    const Attributes attributes(list, kPackagePrefixes);
    attributes.read("href", m_href);
    attributes.read("contentId", m_id);
    if (m_href.empty() || !m_id.empty())
        return;

    const std::size_t suffix = m_href.view().find(kDocumentSuffix);
    if (suffix == std::u16string_view::npos)
        throw GVZUnexpectedException(u"The content ID could not be determined");
    m_id = m_href.view().substr(0, suffix);
}

GVZUUID& GVZContent::getIDProvider() const
{
    if (!m_contentManager)
        throw GVZNullPointerException(u"ContentManager was not set for Content");
    return m_contentManager->getIDProvider();
}

void GVZContent::releaseBy(GVZOwner& leaving) noexcept
{
    const std::vector<GVZOwner*>& heirs = furtherOwners();
    if (owner() != &leaving || heirs.empty()) {
        releaseOwnable(leaving, this);
        return;
    }

    const auto manager = std::ranges::find(heirs, static_cast<GVZOwner*>(m_contentManager));
    GVZOwner& heir = manager != heirs.end() ? **manager : *heirs.back();
    // In this order the list of owners only shrinks, so nothing is allocated.
    disown(leaving, true);
    own(heir);
}

std::unique_ptr<GVZInputStream> GVZContent::openDocument(const std::source_location& where)
{
    if (!m_packageReader)
        throw GVZIllegalStateException(u"If a package reader is not set load cannot be called on the content", where);
    return m_packageReader->extractRequired(href());
}

void GVZContent::load(GVZContentReader& reader)
{
    parseXMLStream(*openDocument(), reader);
}

void GVZContent::load(GVZContentReader* documentFilter, std::uint32_t flags)
{
    if (m_loaded)
        return;
    const auto stream = openDocument();

    // The document is read into a library of its own, which links to nothing that was filed before: a failure can
    // then drop all of it, and leave what an earlier failure read, to which links may have been handed out.
    tLibrary earlier = std::exchange(m_library, {});
    const std::size_t filedEarlier = m_elements.size();

    GVZContentReader& reader = contentReader();
    GVZContentReader* const previousFilter = reader.filter();
    const std::uint32_t previousFlags = reader.providerFlags();
    reader.setProviderFlags(flags);
    if (documentFilter)
        reader.setFilter(documentFilter);
    try {
        parseXMLStream(*stream, reader);
        // The properties keep their attributes under the author's prefixes, which the root written again declares.
        m_readNamespaces = reader.declaredNamespaces();
        // Copies what is missing before it moves anything, so that running out of memory leaves the earlier library
        // whole.
        m_library.takeMissingFrom(earlier);
    } catch (...) {
        // The root may never have closed, and the caller's filter is only lent for this call.
        reader.setProviderFlags(previousFlags);
        if (documentFilter)
            reader.setFilter(previousFilter);
        if (filedEarlier != 0) {
            while (m_elements.size() > filedEarlier)
                m_elements.pop_back();
            m_library = std::move(earlier);
        }
        throw;
    }
    if (flags != previousFlags)
        reader.setProviderFlags(previousFlags);
    m_loaded = true;
}

void GVZContent::tLibrary::takeMissingFrom(tLibrary& earlier)
{
    classes.insertMissing(earlier.classes);
    features.insertMissing(earlier.features);
    entities.insertMissing(earlier.entities);
    objects.insertMissing(earlier.objects);
    groups.insertMissing(earlier.groups);
    sharedSets.insertMissing(earlier.sharedSets);
    // The keys are elements, and no element is in both libraries.
    classEntities.merge(earlier.classEntities);
    classFeatures.merge(earlier.classFeatures);
    entityObjects.merge(earlier.entityObjects);
    featureObjects.merge(earlier.featureObjects);
}

bool GVZContent::unload(bool refuseIfInUse)
{
    if (refuseIfInUse && !m_loadedResources.empty())
        return false;

    m_instances = {};
    m_namesakes.clear();
    m_resourceInstances.clear();
    m_loadedResources.clear();
    m_library = {};
    // Last filed first: a parent then goes before its children, which spares each of them the search in its list.
    while (!m_elements.empty())
        m_elements.pop_back();
    m_loaded = false;
    return true;
}

bool GVZContent::unloadResourceInstances(const GVZString& resourceID, bool refuseIfInUse)
{
    const auto entry = m_resourceInstances.find(resourceID);
    if (entry == m_resourceInstances.end() || (refuseIfInUse && m_loadedResources.contains(resourceID)))
        return false;
    if (entry->second.empty()) {
        m_resourceInstances.erase(entry);
        return false;
    }

    std::unordered_set<const GVZInstance*> leaving;
    for (const auto& instance : entry->second) {
        if (m_namesakes.contains(instance->id()))
            leaving.insert(instance.get());
        else
            m_instances.erase(instance->id(), *instance);
    }
    if (!leaving.empty())
        forgetNamesakes(entry->second, leaving);
    m_loadedResources.erase(resourceID);
    m_resourceInstances.erase(entry);
    return true;
}

void GVZContent::forgetNamesakes(const ResourceInstances& resource,
                                 const std::unordered_set<const GVZInstance*>& leaving)
{
    std::unordered_set<const std::vector<GVZInstance*>*> done; // an id may come many times
    for (const auto& instance : resource) {
        const auto namesakes = m_namesakes.find(instance->id());
        if (namesakes == m_namesakes.end() || !done.insert(&namesakes->second).second)
            continue;
        const GVZString& id = namesakes->first;
        std::vector<GVZInstance*>& held = namesakes->second;
        std::erase_if(held, [&](const GVZInstance* namesake) { return leaving.contains(namesake); });
        // The id finds the latest of those that stay, as it did before the later ones came.
        if (!held.empty())
            m_instances.insert(id, *held.back());
        else if (GVZInstance* found = m_instances.lookup(id))
            m_instances.erase(id, *found);
        if (held.size() < 2)
            m_namesakes.erase(namesakes);
    }
}

void GVZContent::changeResourceID(const GVZString& oldObjectID, const GVZString& newObjectID)
{
    if (oldObjectID == newObjectID)
        return;
    if (const auto entry = m_resourceInstances.find(oldObjectID); entry != m_resourceInstances.end()) {
        m_resourceInstances[newObjectID].takeFrom(entry->second);
        m_resourceInstances.erase(entry);
    }
    // A resource may be recorded before any of its instances is filed.
    if (m_loadedResources.erase(oldObjectID) != 0)
        m_loadedResources.insert(newObjectID);
}

GVZContentElement* GVZContent::getElement(const GVZString& id) const
{
    if (GVZObject* object = m_library.objects.lookup(id))
        return object;
    if (GVZGroup* group = m_library.groups.lookup(id))
        return group;
    if (GVZEntity* entity = m_library.entities.lookup(id))
        return entity;
    if (GVZFeature* feature = m_library.features.lookup(id))
        return feature;
    return m_library.classes.lookup(id);
}

auto GVZContent::findEntitiesByClass(const GVZClass* element) const -> tFound<GVZEntity>
{
    return lookUpAll(m_library.classEntities, element);
}

auto GVZContent::findFeaturesByClass(const GVZClass* element) const -> tFound<GVZFeature>
{
    return lookUpAll(m_library.classFeatures, element);
}

auto GVZContent::findObjectsByEntity(const GVZEntity* element) const -> tFound<GVZObject>
{
    return lookUpAll(m_library.entityObjects, element);
}

auto GVZContent::findObjectsByFeature(const GVZFeature* element) const -> tFound<GVZObject>
{
    return lookUpAll(m_library.featureObjects, element);
}

auto GVZContent::findInstancesByRenderable(const GVZRenderable* renderable, const GVZString& resourceID) const
    -> tFound<GVZInstance>
{
    auto [resource, end] = resourceID.empty() ? std::pair(m_resourceInstances.begin(), m_resourceInstances.end())
                                              : m_resourceInstances.equal_range(resourceID);
    std::vector<GVZInstance*> found;
    for (; resource != end; ++resource)
        std::ranges::copy(resource->second.of(renderable), std::back_inserter(found));
    return iteratorOrNull<GVZCachingIterator>(std::move(found));
}

auto GVZContent::findInstancesByResourceID(const GVZString& resourceID) const -> tFound<GVZInstance>
{
    const auto entry = m_resourceInstances.find(resourceID);
    if (entry == m_resourceInstances.end())
        throw GVZInvalidArgumentException(u"The given resource ID was not found in the map");
    return iteratorOrNull<GVZCachingIterator>(entry->second.groupedByRenderable());
}

} // namespace GVZToolkit
