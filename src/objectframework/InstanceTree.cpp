#include "objectframework/InstanceTree.h"

#include <algorithm>

namespace ObjectFramework {

InstanceTree::InstanceTree() : m_root(std::make_unique<InstanceTreeNode>().release()) {}

InstanceTree::~InstanceTree()
{
    InstanceTree::clear();
    for (const auto& [observable, entry] : m_watched)
        observable->removeOwner(*this);
}

void InstanceTree::notifyOwnableDeletion(IGVZOwnable& ownable)
{
    const auto watched = m_watched.extract(&ownable);
    if (watched && watched.mapped() != m_observables.end())
        m_observables.erase(watched.mapped());
}

void InstanceTree::clear()
{
    // The handlers of the dying nodes may still ask for the root.
    deleteSubtree(m_root.get());
    std::ignore = m_root.release();
}

void InstanceTree::removeNode(InstanceTreeNode* node)
{
    if (node == getRoot()) {
        clear();
        return;
    }
    if (InstanceTreeNode* parent = node ? node->getParent() : nullptr) {
        InstanceTreeNode::Children& siblings = parent->getChildren();
        const auto entry = std::ranges::find(siblings, node, [](const auto& sibling) { return sibling.second; });
        if (entry != siblings.end())
            siblings.erase(entry->first);
    }
    deleteSubtree(node);
}

void InstanceTree::addObservable(Observable* observable, std::uint64_t value)
{
    if (!observable)
        return;

    // In this order, a failure leaves nothing that could outlive the observable unnoticed.
    const auto [watched, isNew] = m_watched.try_emplace(observable, m_observables.end());
    try {
        observable->addOwner(*this);
    } catch (...) {
        if (isNew)
            m_watched.erase(watched);
        throw;
    }
    if (const auto [entry, isFirst] = m_observables.try_emplace(observable, value); isFirst)
        watched->second = entry;
}

bool InstanceTree::containsNode(const InstanceTreeNode* node, const InstanceTreeNode* target) const
{
    std::vector<const InstanceTreeNode*> pending{node};
    while (!pending.empty()) {
        const InstanceTreeNode* next = pending.back();
        pending.pop_back();
        if (!next)
            continue;
        for (const auto& [key, child] : next->getChildren()) {
            if (child == target)
                return true;
            pending.push_back(child);
        }
    }
    return false;
}

bool InstanceTree::hasAncestor(const InstanceTreeNode* node, const InstanceTreeNode* candidate) const
{
    for (const InstanceTreeNode* above = node ? node->getParent() : nullptr; above; above = above->getParent()) {
        if (above == candidate)
            return true;
    }
    return false;
}

} // namespace ObjectFramework
