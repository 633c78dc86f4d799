#pragma once

#include "gvz/package/reader/ObjectDefinitionReader.h"
#include "gvzcore/StringPool.h"
#include "objectframework/ObservableFactory.h"
#include "objectframework/ObservableToken.h"

#include <map>
#include <memory_resource>
#include <unordered_map>
#include <vector>

namespace ObjectFramework {

/// A graphics node, by its id as an object definition writes it and the id of the resource that it lies in.
class ObservableFactory::ObjectDefinitionToken : public ObservableToken
{
public:
    ObjectDefinitionToken(GVZString nodeID, GVZString qualifier) noexcept
        : m_nodeID(std::move(nodeID)), m_qualifier(std::move(qualifier))
    {}
    ObjectDefinitionToken(const ObjectDefinitionToken&) = default;
    ObjectDefinitionToken& operator=(const ObjectDefinitionToken&) = default;
    ~ObjectDefinitionToken() override { _notifyOwnersOfDeletion(); }

    /// By node id, where an empty one counts as "0", and then by qualifier. Against another class of token, by address.
    bool operator<(const ObservableToken& other) const override;
    bool operator<(const ObjectDefinitionToken& other) const;
    /// Whether neither orders before the other.
    bool operator==(const ObjectDefinitionToken& other) const;
    /// Alike for equal tokens, and seeded like the hash of a document's texts, as the ids come from documents.
    std::size_t hash() const noexcept;

    const GVZString& nodeID() const noexcept { return m_nodeID; }
    const GVZString& qualifier() const noexcept { return m_qualifier; }

private:
    std::pair<std::u16string_view, std::u16string_view> key() const noexcept;

    GVZString m_nodeID;
    GVZString m_qualifier;
};

/// Indexes an object definition while it is read. It serves one definition, from its first document on, and what it
/// finds lives as long as that does. Like the definition, it knows only the first object and instance of each id.
class ObservableFactory::ObjectDefinitionFilter : public GVZToolkit::GVZObjectDefinitionReader
{
public:
    ObjectDefinitionFilter() : GVZObjectDefinitionReader(nullptr, kProvideInstances) {}

    /// The object id of the graphics resource that the instances read from now on belong to.
    void setTokenQualifier(const GVZString& qualifier) { m_qualifier = GVZStringPool::instance().insert(qualifier); }

    std::unique_ptr<GVZToolkit::GVZDefinedObject>
    provideObject(std::unique_ptr<GVZToolkit::GVZDefinedObject> object) override;
    std::unique_ptr<GVZToolkit::GVZDefinedObjectInstance>
    provideInstance(std::unique_ptr<GVZToolkit::GVZDefinedObjectInstance> instance) override;

    // Each gives null when there is none.
    GVZToolkit::GVZDefinedObject* findObject(const GVZString& id) const;
    /// The first instance that covers the node. Nothing on the way to a tree asks this, so the nodes of the instances
    /// are indexed only here, those that came since it was last asked: not to be called on two threads at once.
    GVZToolkit::GVZDefinedObjectInstance* findInstance(const ObjectDefinitionToken& token) const;
    /// The qualifier under which `instance` was read, also when it covers no graphics node.
    const GVZString* findQualifier(const GVZToolkit::GVZDefinedObjectInstance& instance) const;

private:
    /// Pooled, so that the entries of the many instances read under one qualifier share its text.
    const GVZString* m_qualifier = GVZStringPool::instance().empty();
    /// Where the nodes of the two indexes below come from, so that they lie together and go back to the heap in a few
    /// large blocks: freed one at a time, each would make the allocator read its cold neighbours, the instances.
    std::pmr::unsynchronized_pool_resource m_nodes;
    /// Not noexcept, so that the table keeps each token's hash rather than read its texts again as it grows.
    struct TokenHash
    {
        std::size_t operator()(const ObjectDefinitionToken& token) const { return token.hash(); }
    };
    // Hashed, as nothing needs its order: a tree compared each new token with a dozen or more others.
    mutable std::pmr::unordered_map<ObjectDefinitionToken, GVZToolkit::GVZDefinedObjectInstance*, TokenHash>
        m_instancesByToken{&m_nodes};
    // Which instance came first of each id, and under which qualifier. Ordered: hashed, the table read every node again
    // as it grew.
    std::pmr::map<GVZString, const GVZString*> m_qualifiersByInstanceID{&m_nodes};
    /// The first instance of each id with its qualifier, in the order in which they came. The reader numbers the
    /// instances that it meets, so that where no id came twice each stands at its sequence less one, and finds its
    /// qualifier without a search.
    std::vector<std::pair<GVZToolkit::GVZDefinedObjectInstance*, const GVZString*>> m_firstInstances;
    /// How many of them have their nodes in the index by token.
    mutable std::size_t m_instancesIndexed = 0;
    std::unordered_map<GVZString, GVZToolkit::GVZDefinedObject*> m_objectsByID;
};

} // namespace ObjectFramework
