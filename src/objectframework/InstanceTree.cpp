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
    if (!watched)
        return;
    const Place place = watched.mapped();
    if (place.waiting != m_waiting.end())
        m_waiting.erase(place.waiting);
    if (place.entry == m_observables.end())
        return;

    auto entry = m_observables.extract(place.entry);
    if (m_clearing || m_waiting.empty())
        return;
    // The dying observable is still whole, and so can still be compared.
    const auto dying = static_cast<Observable*>(watched.key());
    const auto next = m_waiting.lower_bound(dying);
    if (next == m_waiting.end() || *dying < *next->first)
        return;
    // The entry itself is handed on, so that a deletion, which a destructor may tell, allocates nothing.
    entry.key() = next->first;
    entry.mapped() = next->second;
    m_watched.at(next->first) = {m_observables.insert(std::move(entry)).position, m_waiting.end()};
    m_waiting.erase(next);
}

void InstanceTree::clear()
{
    // The handlers of the dying nodes may still ask for the root. As every node goes, none of the observables that
    // they present takes over the entry of another, and nothing is compared: the package model may be gone already.
    m_clearing = true;
    deleteSubtree(m_root.get());
    m_clearing = false;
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
    const auto [watched, isNew] = m_watched.try_emplace(observable, Place{m_observables.end(), m_waiting.end()});
    try {
        observable->addOwner(*this);
    } catch (...) {
        if (isNew)
            m_watched.erase(watched);
        throw;
    }
    Place& place = watched->second;
    if (place.entry != m_observables.end() || place.waiting != m_waiting.end())
        return;
    if (const auto [entry, isFirst] = m_observables.try_emplace(observable, value); isFirst)
        place.entry = entry;
    else
        place.waiting = m_waiting.emplace(observable, value);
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
