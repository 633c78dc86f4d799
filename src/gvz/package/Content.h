#pragma once

#include "gvz/package/reader/ContentReader.h"
#include "gvz/package/reader/ContentResourceReader.h"
#include "gvz/package/utility/AddedNamespaces.h"
#include "gvz/package/utility/IDIndex.h"
#include "gvz/package/utility/ResourceInstances.h"
#include "gvzcore/Owner.h"

#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace GVZCore {
class GVZUUID;
}

namespace GVZToolkit {

class GVZContentManager;
class GVZPackageReader;

/// The content reader part of a content. Both of a content's readers have a provideVersion(), and an override in the
/// content itself would serve both; but only the content document tells the content's version.
class GVZVersionedContentReader : public GVZContentReader
{
public:
    const GVZString& version() const noexcept { return m_version; }
    const char* provideVersion(const char* version) final;

private:
    GVZString m_version = u"1.0";
};

/// The content library of a package: the elements and shared property sets of one content document, and the instances
/// that the sections place in their graphics. It is the reader of both kinds of document and keeps all that it is
/// provided, until it is unloaded. Of two elements with one id the later is found, and links to the earlier stay good.
///
/// A query that finds nothing gives null, never an empty iterator. Used by one thread at a time.
class GVZContent : public GVZVersionedContentReader,
                   public GVZContentResourceReader,
                   public GVZOwnable,
                   public GVZXMLBuildable,
                   public GVZXMLSerializable
{
public:
    using tUnresolvedList = GVZXMLBuildable::tUnresolvedList;
    template <class Element>
    using tFound = std::unique_ptr<GVZCachingIterator<Element*>>;

    /// A content that load() reads from the package. Both constructors borrow their first argument and refuse null.
    GVZContent(GVZPackageReader* packageReader, GVZString id);
    /// A new content, which counts as loaded. An empty id is replaced by a generated one.
    GVZContent(GVZContentManager* contentManager, GVZString id);
    ~GVZContent() override;

    const GVZString& id() const noexcept { return m_id; }
    /// The name of the content document in the package.
    GVZString href() const;
    bool isLoaded() const noexcept { return m_loaded; }

    /// Null when there is none, or no longer.
    GVZContentManager* contentManager() const noexcept { return m_contentManager; }
    void setContentManager(GVZContentManager* contentManager) noexcept { m_contentManager = contentManager; }
    /// The content manager's source of ids. Throws GVZNullPointerException without a manager.
    GVZUUID& getIDProvider() const;
    /// Ends the part of `leaving` in this content. A primary owner hands it to the content manager, or else to another
    /// of its owners; when there is none, the content is deleted.
    void releaseBy(GVZOwner& leaving) noexcept;

    /// The two XML callbacks that fill this content.
    GVZContentReader& contentReader() noexcept { return *this; }
    GVZContentResourceReader& resourceReader() noexcept { return *this; }

    const IDIndex<GVZClass>& classes() const noexcept { return m_library.classes; }
    const IDIndex<GVZFeature>& features() const noexcept { return m_library.features; }
    const IDIndex<GVZEntity>& entities() const noexcept { return m_library.entities; }
    /// Nested objects too.
    const IDIndex<GVZObject>& objects() const noexcept { return m_library.objects; }
    const IDIndex<GVZGroup>& groups() const noexcept { return m_library.groups; }
    const IDIndex<GVZPropertySet>& sharedPropertySets() const noexcept { return m_library.sharedSets; }
    const IDIndex<GVZInstance>& instances() const noexcept { return m_instances; }

    /// Searches objects, groups, entities, features and classes, in this order.
    GVZContentElement* getElement(const GVZString& id) const;
    tFound<GVZEntity> findEntitiesByClass(const GVZClass* element) const;
    tFound<GVZFeature> findFeaturesByClass(const GVZClass* element) const;
    tFound<GVZObject> findObjectsByEntity(const GVZEntity* element) const;
    tFound<GVZObject> findObjectsByFeature(const GVZFeature* element) const;

    // A `resourceID` is the object id of the section content resource from which instances were read.

    /// An empty id stands for every resource, in id order.
    tFound<GVZInstance> findInstancesByRenderable(const GVZRenderable* renderable,
                                                  const GVZString& resourceID = {}) const;
    /// Grouped by renderable. Throws GVZInvalidArgumentException unless isResourceLoaded().
    tFound<GVZInstance> findInstancesByResourceID(const GVZString& resourceID) const;
    /// Whether the resource was read, or any instance of it filed, be it by a read that failed later.
    bool isResourceLoaded(const GVZString& resourceID) const { return m_resourceInstances.contains(resourceID); }
    /// Counts the resource as read with the instances that it filed, also when it filed none: a document without
    /// instances is then read once, as any other is.
    void noteResourceRead(const GVZString& resourceID) { m_resourceInstances.try_emplace(resourceID); }
    /// Files the instances of the old id under the new one, after any that are there, and moves its record as loaded.
    void changeResourceID(const GVZString& oldObjectID, const GVZString& newObjectID);
    /// Chooses the resource whose instances the section content form writes.
    void setInstanceResourceID(GVZString resourceID) noexcept { m_instanceResourceID = std::move(resourceID); }

    /// Declares that the resource's instances live here and no longer in the package: its stream is written from
    /// them, and an unload with the refuse flag spares them. Merely reading a resource does not record it.
    void recordLoadedResource(const GVZString& resourceID) { m_loadedResources.insert(resourceID); }
    const std::set<GVZString>& loadedResources() const noexcept { return m_loadedResources; }

    std::unique_ptr<GVZClass> provideClass(std::unique_ptr<GVZClass> element,
                                           const tUnresolvedList& unresolved) override;
    std::unique_ptr<GVZFeature> provideFeature(std::unique_ptr<GVZFeature> element,
                                               const tUnresolvedList& unresolved) override;
    std::unique_ptr<GVZEntity> provideEntity(std::unique_ptr<GVZEntity> element,
                                             const tUnresolvedList& unresolved) override;
    /// Throws GVZIllegalStateException when the object's entity has not been provided.
    std::unique_ptr<GVZObject> provideObject(std::unique_ptr<GVZObject> element,
                                             const tUnresolvedList& unresolved) override;
    std::unique_ptr<GVZGroup> provideGroup(std::unique_ptr<GVZGroup> element,
                                           const tUnresolvedList& unresolved) override;
    std::unique_ptr<GVZPropertySet> provideSharedProperty(std::unique_ptr<GVZPropertySet> set,
                                                          const tUnresolvedList& unresolved) override;
    std::unique_ptr<GVZObject> provideChildObject(std::unique_ptr<GVZObject> child, GVZObject* parent,
                                                  const tUnresolvedList& unresolved) override;
    std::unique_ptr<GVZPropertySet> providePropertySet(std::unique_ptr<GVZPropertySet> set, GVZPropertyContainer& owner,
                                                       const tUnresolvedList& unresolved) override;
    /// Throws GVZUnexpectedException when `renderableRef` names neither an object nor a feature.
    std::unique_ptr<GVZInstance> provideInstance(std::unique_ptr<GVZInstance> instance, const GVZString& renderableRef,
                                                 const GVZString& resourceID) override;
    void resolveClasses(const char* name) override;
    void resolveEntities(const char* name) override;
    void resolveGroups(const char* name) override;
    void resolvePropertySets(const char* name) override;

    /// Parses the content document into `reader`, leaving this content as it is.
    virtual void load(GVZContentReader& reader);
    /// Reads the content document unless it is loaded. After a failure it is not loaded, and keeps what was filed:
    /// the first failure keeps what it read, and a later one keeps what was there before it, so that the links handed
    /// out stay good and a document is held once. A success files what it read over what was there.
    virtual void load(GVZContentReader* filter = nullptr, std::uint32_t providerFlags = kProvideAll);
    /// Deletes every element and instance. With `refuseIfInUse`, does nothing while a loaded resource is recorded.
    virtual bool unload(bool refuseIfInUse);
    /// False when the resource has no instances, or with `refuseIfInUse` when it is recorded as loaded. A resource
    /// that was read without instances no longer counts as read, unless it was refused.
    virtual bool unloadResourceInstances(const GVZString& resourceID, bool refuseIfInUse);

    using GVZXMLBuildable::parseAttributeList;
    /// Reads the manifest's "Content" element.
    void parseAttributeList(const char** attributes) override;
    /// Writes the manifest's entry, the content document, or the instances of the chosen resource.
    void serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags) override;
    /// Declares a namespace on the root of the content document. Throws GVZUnexpectedException for a prefix that is
    /// declared already, "gvz" and "schemaLocation", which the root declares itself, among them.
    const GVZXMLNamespace* addNamespace(const GVZString& prefix, const GVZString& uri) override;

private:
    /// For an element, the elements that name it, in filing order.
    template <class Named, class Naming>
    using tReverseIndex = std::unordered_map<const Named*, std::vector<Naming*>>;
    /// Elements with an id that each names, in the order recorded.
    template <class Element>
    using tPending = std::vector<std::pair<Element*, GVZString>>;

    /// A set inside an element. Its owner was still being read, and may never arrive: `set` may be gone.
    struct tNestedSet
    {
        GVZPropertySet* set;
        std::vector<GVZString> references;
    };

    /// Everything that points to the filed elements.
    struct tLibrary
    {
        IDIndex<GVZClass> classes;
        IDIndex<GVZFeature> features;
        IDIndex<GVZEntity> entities;
        IDIndex<GVZObject> objects;
        IDIndex<GVZGroup> groups;
        IDIndex<GVZPropertySet> sharedSets;

        tReverseIndex<GVZClass, GVZEntity> classEntities;
        tReverseIndex<GVZClass, GVZFeature> classFeatures;
        tReverseIndex<GVZEntity, GVZObject> entityObjects;
        tReverseIndex<GVZFeature, GVZObject> featureObjects;

        tPending<GVZClass> pendingClasses;
        tPending<GVZEntity> pendingEntities;
        tPending<GVZGroup> pendingMembers;
        tPending<GVZPropertySet> pendingSets;
        std::vector<tNestedSet> nestedSets;

        /// Finds the elements of `earlier` that this library lacks, and the elements that name them. What is still
        /// pending in `earlier` is dropped.
        void takeMissingFrom(tLibrary& earlier);
    };

    template <class Element>
    Element& file(std::unique_ptr<Element> element, IDIndex<Element>& index, const tUnresolvedList& unresolved);
    /// Takes the nested sets that filed elements hold: adds their references to the pending ones and indexes them.
    IDIndex<GVZPropertySet> takeNestedSets();
    /// Drops the `leaving` instances of `resource` from the namesakes, and has each id that found one of them find the
    /// latest that is left.
    void forgetNamesakes(const ResourceInstances& resource, const std::unordered_set<const GVZInstance*>& leaving);
    std::unique_ptr<GVZInputStream> openDocument(const std::source_location& where = std::source_location::current());
    void serializeDocument(GVZXMLSerializer& serializer, std::uint32_t flags);
    void serializeInstances(GVZXMLSerializer& serializer, std::uint32_t flags);
    /// Gives a renderable that an instance names, and that lacks an id, the id by which it is written and found.
    void giveReferencedID(GVZRenderable* renderable, GVZXMLSerializer& serializer);

    GVZString m_id;
    GVZString m_href;
    GVZContentManager* m_contentManager = nullptr;
    GVZPackageReader* m_packageReader = nullptr;
    bool m_loaded = false;
    AddedNamespaces m_namespaces;
    /// The prefixes and URIs that the document declared when it was last read: its root's, then the first declaration
    /// of each other prefix that an inner element made.
    NamespaceDeclarations::List m_readNamespaces;

    std::vector<std::unique_ptr<GVZPropertySet>> m_elements; // in filing order, with the shared sets
    tLibrary m_library;

    std::map<GVZString, ResourceInstances> m_resourceInstances;
    IDIndex<GVZInstance> m_instances;
    /// For an id that more than one instance has had, those that have it, in filing order: the last is found. They are
    /// borrowed from m_resourceInstances, and leave with their resource.
    std::map<GVZString, std::vector<GVZInstance*>> m_namesakes;
    std::set<GVZString> m_loadedResources;
    GVZString m_instanceResourceID;
};

} // namespace GVZToolkit
