#include "gvz/package/utility/ResourceContainer.h"

#include "gvzcore/xml/XMLSerializer.h"

#include <type_traits>

namespace GVZToolkit {

namespace {

/// Both kinds of iterator, which one walk serves.
struct ResourceIterators : GVZResourceContainer::ResourceIterator, GVZResourceContainer::ResourceKVIterator
{};

/// Walks a stretch of an index, as resources alone or with their keys.
template <class Position>
class IndexIterator final : public GVZPositionIterator<ResourceIterators, Position>
{
public:
    using GVZPositionIterator<ResourceIterators, Position>::GVZPositionIterator;

    GVZResource*& get() override { return m_resource = current("ResourceIterator::get").second; }
    const GVZString& key() override
    {
        const auto& key = current("ResourceKVIterator::key").first;
        if constexpr (std::is_pointer_v<std::remove_cvref_t<decltype(key)>>)
            return *key; // pooled
        else
            return key;
    }
    GVZResource*& value() override { return m_resource = current("ResourceKVIterator::value").second; }

private:
    /// Fails under the name by which the caller knows the operation.
    const auto& current(const char* operation)
    {
        if (this->valid())
            return *this->position();
        const std::string method = std::string("GVZToolkit::GVZResourceContainer::") + operation;
        throw GVZDoesNotExistException(u"No more elements", method.c_str(),
                                       u"src/gvz/package/utility/ResourceContainer", __LINE__);
    }

    GVZResource* m_resource = nullptr; // callers get a copy, which keeps the index out of their reach
};

template <class Position>
auto walk(Position first, Position last)
{
    return allocate<IndexIterator<Position>>(u"Failed to allocate iterator", first, last);
}

template <class Index>
GVZResource* lookUp(const Index& index, const GVZString& key)
{
    const auto entry = index.find(key);
    return entry == index.end() ? nullptr : entry->second;
}

/// Leaves an entry that has gone to another resource.
template <class Index>
void eraseOwnEntry(Index& index, const GVZString& key, const GVZResource& resource)
{
    if (const auto entry = index.find(key); entry != index.end() && entry->second == &resource)
        index.erase(entry);
}

/// Files under a key that others may share, after those that have it. `last` is the entry filed last, which stands
/// after all others of its key. Resources mostly come grouped by key, so it usually shows the place, found with two
/// comparisons where a search would compare the key in full at every level.
template <class Index>
auto fileShared(Index& index, const GVZString& pooled, GVZResource& resource,
                std::optional<typename Index::iterator>& last)
{
    const auto place = last && *(*last)->first == pooled ? std::next(*last) : index.end();
    last = index.emplace_hint(place, &pooled, &resource);
    return *last;
}

template <class Index>
void unfileShared(Index& index, typename Index::iterator entry, std::optional<typename Index::iterator>& last) noexcept
{
    if (last == entry)
        last.reset();
    index.erase(entry);
}

} // namespace

GVZResourceContainer::~GVZResourceContainer()
{
    // Nothing is to be found here once the container goes, so the unique indexes go at once rather than key by key.
    // The resources go one at a time, because deleting one may delete others that are held here.
    m_byHRef.clear();
    m_byObjectID.clear();
    while (!m_byRole.empty()) {
        GVZResource* const resource = m_byRole.begin()->second;
        unfile(*resource);
        releaseOwnable(*this, resource);
    }
}

void GVZResourceContainer::notifyOwnableDeletion(IGVZOwnable& ownable)
{
    if (auto* resource = dynamic_cast<GVZResource*>(&ownable); resource && holdsResource(*resource))
        _detachResource(resource, false);
}

std::unique_ptr<GVZResourceContainer::ResourceIterator>
GVZResourceContainer::removeResourcesByRole(const GVZString& role, bool deleteIfOwned)
{
    if (m_byRole.lower_bound(role) == m_byRole.end())
        return nullptr;

    auto removed =
        allocate<GVZBasicIteratorImpl<GVZResource*>>(u"Failed to allocate memory", toVector(findResourcesByRole(role)));
    for (; removed->valid(); removed->next()) {
        // Deleting one may delete others of the role, which have left by then.
        if (GVZResource* resource = removed->get(); m_entries.contains(resource))
            _detachResource(resource, deleteIfOwned);
    }
    return deleteIfOwned ? nullptr : std::move(removed);
}

GVZResource* GVZResourceContainer::addResource(GVZResource* resource, bool own, bool replace, bool deleteReplaced,
                                               const GVZResource* parent)
{
    if (!resource)
        return nullptr;
    if (resource->href().empty())
        resource->setHRef(m_hrefSource.next(false));

    // First all that can fail, then what displaces other resources.
    const bool wasHeld = holdsResource(*resource);
    UniqueIndex::iterator byHRef;
    try {
        byHRef = file(*resource, parent);
        if (own)
            resource->own(*this);
        else
            resource->addOwner(*this);
    } catch (...) {
        if (!wasHeld)
            unfile(*resource);
        throw;
    }

    if (!replace)
        return nullptr;
    if (!resource->objectID().empty())
        m_byObjectID.at(resource->objectID()) = resource;
    GVZResource* const replaced = std::exchange(byHRef->second, resource);
    return replaced == resource ? nullptr : _detachResource(replaced, deleteReplaced);
}

GVZResource* GVZResourceContainer::addResource(std::unique_ptr<GVZResource> resource)
{
    addResource(resource.get(), true);
    return resource.release();
}

GVZResource* GVZResourceContainer::_detachResource(GVZResource* resource, bool deleteIfOwned)
{
    if (!resource)
        return nullptr;

    unfile(*resource);
    const bool owned = resource->owner() == this;
    if (owned && !deleteIfOwned) {
        resource->disown(*this, true);
        return resource;
    }
    releaseOwnable(*this, resource);
    return owned ? nullptr : resource;
}

GVZResource* GVZResourceContainer::removeResource(GVZResource& resource, bool deleteIfOwned)
{
    const GVZResource* const found = findResourceByHREF(resource.href());
    if (!found)
        return nullptr;
    if (found != &resource)
        throw GVZTypeMismatchException(u"Resource with matching HREF was found but was not the same object");
    return _detachResource(&resource, deleteIfOwned);
}

GVZResource* GVZResourceContainer::findResourceByHREF(const GVZString& href) const
{
    return lookUp(m_byHRef, href);
}

GVZResource* GVZResourceContainer::findResourceByObjectID(const GVZString& objectID) const
{
    return lookUp(m_byObjectID, objectID);
}

std::unique_ptr<GVZResourceContainer::ResourceIterator>
GVZResourceContainer::findResourcesByRole(const GVZString& role) const
{
    const auto [first, last] = m_byRole.equal_range(role);
    return walk(first, last);
}

std::unique_ptr<GVZResourceContainer::ResourceKVIterator> GVZResourceContainer::getResourcesByRole() const
{
    return walk(m_byRole.begin(), m_byRole.end());
}

std::unique_ptr<GVZResourceContainer::ResourceKVIterator> GVZResourceContainer::getResourcesByMIME() const
{
    return walk(m_byMIME.begin(), m_byMIME.end());
}

std::unique_ptr<GVZResourceContainer::ResourceKVIterator> GVZResourceContainer::getResourcesByHREF() const
{
    return walk(m_byHRef.begin(), m_byHRef.end());
}

void GVZResourceContainer::notifyResourceHRefChanging(GVZResource* resource)
{
    if (resource)
        eraseOwnEntry(m_byHRef, resource->href(), *resource);
}

void GVZResourceContainer::notifyResourceHRefChanged(GVZResource* resource)
{
    if (resource)
        m_byHRef.insert_or_assign(resource->href(), resource);
}

/// Adds the entries that the resource lacks, and takes none from another. Wherever it throws, unfile() undoes it.
/// Returns the entry of its href, whoever holds it.
GVZResourceContainer::UniqueIndex::iterator GVZResourceContainer::file(GVZResource& resource, const GVZResource* parent)
{
    Entry& entry = m_entries[&resource];
    resource.addNotificationSink(this);

    if (!entry.byRole)
        entry.byRole = fileShared(m_byRole, resource.role(), resource, m_lastByRole);
    if (!entry.byMIME)
        entry.byMIME = fileShared(m_byMIME, resource.mime(), resource, m_lastByMIME);
    const auto byHRef = m_byHRef.try_emplace(resource.href(), &resource).first;

    fileObjectID(resource, entry);

    if (parent) {
        leaveParent(resource, entry);
        entry.parent = parent;
        m_children[parent].insert(&resource);
    }
    return byHRef;
}

void GVZResourceContainer::fileObjectID(GVZResource& resource, Entry& entry)
{
    if (entry.objectID != resource.objectID()) {
        eraseOwnEntry(m_byObjectID, entry.objectID, resource);
        entry.objectID = resource.objectID();
    }
    if (!entry.objectID.empty())
        m_byObjectID.try_emplace(entry.objectID, &resource);
}

void GVZResourceContainer::refileObjectID(GVZResource& resource)
{
    if (const auto entry = m_entries.find(&resource); entry != m_entries.end())
        fileObjectID(resource, entry->second);
}

void GVZResourceContainer::unfile(GVZResource& resource) noexcept
{
    resource.removeNotificationSink(this);
    const auto node = m_entries.extract(&resource);
    if (!node)
        return;

    const Entry& entry = node.mapped();
    if (entry.byRole)
        unfileShared(m_byRole, *entry.byRole, m_lastByRole);
    if (entry.byMIME)
        unfileShared(m_byMIME, *entry.byMIME, m_lastByMIME);
    eraseOwnEntry(m_byHRef, resource.href(), resource);
    eraseOwnEntry(m_byObjectID, entry.objectID, resource);
    m_children.erase(&resource);
    leaveParent(resource, entry);
}

void GVZResourceContainer::leaveParent(GVZResource& resource, const Entry& entry) noexcept
{
    if (const auto siblings = m_children.find(entry.parent); siblings != m_children.end())
        siblings->second.erase(&resource);
}

void GVZResourceContainer::publish(GVZResource& resource, const GVZString& id)
{
    resource.assignPublishedHRef(m_name, id);
    // A resource without an object id has just taken this one, under which it is to be found like any other.
    fileObjectID(resource, m_entries.at(&resource));
    if (const auto children = m_children.find(&resource); children != m_children.end()) {
        for (GVZResource* child : children->second)
            child->setParentObjectID(resource.objectID());
    }
}

void GVZResourceContainer::_Serializer::serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags)
{
    const SharedIndex& resources = m_container.m_byRole;
    const bool inManifest = (flags & Serialize::kManifest) != 0;
    const bool nothingToDescribe =
        resources.empty() || (resources.size() == 1 && *resources.begin()->first == Role::kDescriptor);

    if (inManifest)
        serializer.startElement(u"Toc", Prefix::kGVZ);
    else if ((flags & Serialize::kDescriptor) && !nothingToDescribe)
        serializer.startElement(u"Resources", namespaceXML(flags));
    else
        return;

    for (const auto& [role, resource] : resources) {
        if (inManifest && *role != Role::kDescriptor)
            m_container.publish(*resource, serializer.nextUUID(false));
        resource->serializeXML(serializer, flags);
    }
    serializer.endElement();
}

} // namespace GVZToolkit
