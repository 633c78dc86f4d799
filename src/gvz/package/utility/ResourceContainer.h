#pragma once

#include "gvz/package/Resource.h"
#include "gvzcore/win32/UUID.h"

#include <map>
#include <memory>
#include <memory_resource>
#include <optional>
#include <set>
#include <unordered_map>
#include <utility>

namespace GVZToolkit {

/// The resources of one section, found by href, object id, role and MIME type. Each is owned or only watched. Used by
/// one thread at a time.
///
/// Iterators are never null unless stated. They borrow the container, and do not survive the removal of the resource
/// on which they stand, nor of that on which they began or the one behind their last. Equal keys come in the order of
/// addition.
class GVZResourceContainer : protected GVZOwner, public GVZResource::NotificationSink
{
public:
    using ResourceIterator = GVZIterator<GVZResource*>;
    using ResourceKVIterator = GVZKVIterator<GVZString, GVZResource*>;

    GVZResourceContainer() = default;
    GVZResourceContainer(const GVZResourceContainer&) = delete;
    GVZResourceContainer& operator=(const GVZResourceContainer&) = delete;
    /// Deletes the resources that it owns, and leaves the others.
    ~GVZResourceContainer() override;

    void notifyOwnableDeletion(IGVZOwnable& ownable) override;

    /// Detaches every resource of the role. The result lists them, standing past its end until it is reset; it is null
    /// with `deleteIfOwned`, and when no role held sorts at or after this one.
    virtual std::unique_ptr<ResourceIterator> removeResourcesByRole(const GVZString& role, bool deleteIfOwned);

    /// Owns or watches `resource`, and gives it an href if it has none; null is ignored. With `replace` it takes the
    /// href and the object id from those who have them, and the holder of the href is detached: that is the result,
    /// unless it was deleted. Without, it is found by role and MIME type only where those keys are taken. After a
    /// throw nothing has changed hands.
    virtual GVZResource* addResource(GVZResource* resource, bool own, bool replace = true, bool deleteReplaced = true,
                                     const GVZResource* parent = nullptr);
    /// Owns the resource, and deletes one of its own that it replaces. Returns the resource added.
    GVZResource* addResource(std::unique_ptr<GVZResource> resource);

    /// Takes a resource out of the container; every removal comes through here. Returns it, or null when it was
    /// deleted. One that the container owned and did not delete is the caller's now.
    virtual GVZResource* _detachResource(GVZResource* resource, bool deleteIfOwned);

    /// Detaches a resource that is found by its href. Null when nothing is; GVZTypeMismatchException when another is.
    GVZResource* removeResource(GVZResource& resource, bool deleteIfOwned);

    GVZResource* findResourceByHREF(const GVZString& href) const;
    GVZResource* findResourceByObjectID(const GVZString& objectID) const;
    std::unique_ptr<ResourceIterator> findResourcesByRole(const GVZString& role) const;

    // Each of these walks a whole index, in the order of its keys.
    std::unique_ptr<ResourceKVIterator> getResourcesByRole() const;
    std::unique_ptr<ResourceKVIterator> getResourcesByMIME() const;
    std::unique_ptr<ResourceKVIterator> getResourcesByHREF() const;
    /// The number of resources that are found by their hrefs.
    std::size_t resourceCount() const noexcept { return m_byHRef.size(); }
    bool holdsResource(const GVZResource& resource) const { return m_entries.contains(&resource); }

    void notifyResourceHRefChanging(GVZResource* resource) override;
    void notifyResourceHRefChanged(GVZResource* resource) override;

    /// The first part of the hrefs that resources are published under.
    void setContainerName(GVZString name) noexcept { m_name = std::move(name); }
    /// Writes the manifest's "Toc", publishing the resources as it goes, or a descriptor's "Resources".
    GVZXMLSerializable& getSerializable() noexcept { return m_serializer; }

protected:
    /// Files a resource that it holds under the object id that the resource has taken since; others are left alone.
    void refileObjectID(GVZResource& resource);

private:
    class _Serializer final : public GVZXMLSerializable
    {
    public:
        explicit _Serializer(GVZResourceContainer& container) noexcept : m_container(container) {}
        void serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags) override;

    private:
        GVZResourceContainer& m_container;
    };

    using UniqueIndex = std::pmr::map<GVZString, GVZResource*>;
    /// Object ids are only looked up, never walked.
    using LookupIndex = std::pmr::unordered_map<GVZString, GVZResource*>;
    /// Orders pooled texts, which stand for themselves, by their value.
    struct ByText
    {
        using is_transparent = void;
        bool operator()(const GVZString* left, const GVZString* right) const { return *left < *right; }
        bool operator()(const GVZString* left, const GVZString& right) const { return *left < right; }
        bool operator()(const GVZString& left, const GVZString* right) const { return left < *right; }
    };
    /// Keyed by a resource's role or MIME type as it was when filed. Those texts are pooled, so the key stays.
    using SharedIndex = std::pmr::multimap<const GVZString*, GVZResource*, ByText>;

    /// Where a resource was filed, so that it leaves without a search, whatever has become of its texts.
    struct Entry
    {
        std::optional<SharedIndex::iterator> byRole;
        std::optional<SharedIndex::iterator> byMIME;
        GVZString objectID;
        const GVZResource* parent = nullptr;
    };

    UniqueIndex::iterator file(GVZResource& resource, const GVZResource* parent);
    /// Files the resource under the object id that it has now, in place of the one that it had.
    void fileObjectID(GVZResource& resource, Entry& entry);
    void unfile(GVZResource& resource) noexcept;
    void leaveParent(GVZResource& resource, const Entry& entry) noexcept;
    void publish(GVZResource& resource, const GVZString& id);

    /// Where the nodes of the indexes below come from, so that they lie together and go back to the heap in a few large
    /// blocks: freed one at a time, each would make the allocator read its cold neighbours, the resources.
    std::pmr::unsynchronized_pool_resource m_nodes;
    std::pmr::unordered_map<const GVZResource*, Entry> m_entries{&m_nodes};
    UniqueIndex m_byHRef{&m_nodes};
    LookupIndex m_byObjectID{&m_nodes};
    SharedIndex m_byRole{&m_nodes};
    SharedIndex m_byMIME{&m_nodes};
    // The entries filed last, which show where the next of the same key goes.
    std::optional<SharedIndex::iterator> m_lastByRole;
    std::optional<SharedIndex::iterator> m_lastByMIME;
    std::map<const GVZResource*, std::set<GVZResource*>> m_children;
    GVZUUID m_hrefSource;
    GVZString m_name;
    _Serializer m_serializer{*this};
};

} // namespace GVZToolkit
