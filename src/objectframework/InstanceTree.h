#pragma once

#include "objectframework/InstanceTreeNode.h"

#include <map>
#include <memory_resource>
#include <unordered_map>

namespace ObjectFramework {

/// The hierarchy of observables that the host shows for a sheet. It owns its nodes, watches the observables that they
/// present, and is used on one thread. It may go before or after the cache of those observables.
class InstanceTree : public GVZOwner
{
public:
    using ObservableMap = std::pmr::map<Observable*, std::uint64_t, tPointeeLess>;

    /// Starts with an unlabelled root.
    InstanceTree();
    InstanceTree(const InstanceTree&) = delete;
    InstanceTree& operator=(const InstanceTree&) = delete;
    /// Deletes the nodes that clear() has not.
    ~InstanceTree() override;

    void notifyOwnableDeletion(IGVZOwnable& ownable) override;

    /// Deletes every node, and the root last.
    virtual void clear();
    /// Takes `node` from its parent, and deletes it with all below it.
    virtual void removeNode(InstanceTreeNode* node);
    /// Watches `observable` until it is deleted; null is ignored. An equivalent one that is there keeps its entry.
    virtual void addObservable(Observable* observable, std::uint64_t value);
    /// Whether `target` lies below `node`.
    virtual bool containsNode(const InstanceTreeNode* node, const InstanceTreeNode* target) const;
    /// Whether `candidate` lies above `node`.
    virtual bool hasAncestor(const InstanceTreeNode* node, const InstanceTreeNode* candidate) const;

    static void deleteSubtree(InstanceTreeNode* node) noexcept { InstanceTreeNode::deleteSubtree(node); }

    /// Null after clear().
    InstanceTreeNode* getRoot() const noexcept { return m_root.get(); }
    /// Each distinct observable of the tree, with the value that it was added with.
    const ObservableMap& getObservables() const noexcept { return m_observables; }
    /// Goes by the address alone, so it may be asked of an observable that has been deleted.
    bool watches(IGVZOwnable* observable) const { return m_watched.contains(observable); }

private:
    /// Where the nodes of the two indexes come from, so that they lie together and go back to the heap in a few large
    /// blocks: freed one at a time, each would make the allocator read its cold neighbours.
    std::pmr::unsynchronized_pool_resource m_nodes;
    InstanceTreeNode::Subtree m_root;
    ObservableMap m_observables{&m_nodes};
    /// Those whose equivalent came first, with their values, in the order of addition among equivalents: when the one
    /// with the entry goes, the next of them takes it.
    std::pmr::multimap<Observable*, std::uint64_t, tPointeeLess> m_waiting{&m_nodes};
    /// Where each watched one stands: in one of the two above, or in neither when filing it failed.
    struct Place
    {
        ObservableMap::iterator entry;
        decltype(m_waiting)::iterator waiting;
    };
    std::pmr::unordered_map<IGVZOwnable*, Place> m_watched{&m_nodes};
    bool m_clearing = false;
};

} // namespace ObjectFramework
