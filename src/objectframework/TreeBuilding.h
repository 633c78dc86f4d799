#pragma once

#include "gvzcore/Memory.h"
#include "objectframework/InstanceTree.h"

#include <vector>

// What the two roads of ObservableFactory share.

namespace ObjectFramework {

/// The items below a source item, each with the key that its node gets.
template <class Source>
using KeyedChildren = std::vector<std::pair<unsigned long, Source*>>;

template <class... Label>
InstanceTreeNode::Subtree makeNode(const Label&... label)
{
    return InstanceTreeNode::Subtree(
        allocate<InstanceTreeNode>(u"Unable to create an InstanceTreeNode.", label...).release());
}

/// Builds the node of `top` and all below it, at any depth, and has `tree` watch their observables, children first.
///
/// `road.enter(source)` makes a node, or null to leave the source out; `road.childrenOf(source)` then lists what lies
/// below it, and `road.leave(source)` follows when all of that is built.
template <class Road, class Source>
InstanceTreeNode::Subtree buildSubtree(Road& road, Source& top, InstanceTree& tree)
{
    struct Level
    {
        Source* source;
        InstanceTreeNode* node;
        KeyedChildren<Source> children;
        std::size_t next = 0;
    };

    InstanceTreeNode::Subtree subtree = road.enter(top);
    std::vector<Level> path;
    if (subtree)
        path.push_back({&top, subtree.get(), road.childrenOf(top)});

    while (!path.empty()) {
        Level& level = path.back();
        if (level.next == level.children.size()) {
            tree.addObservable(level.node->getObservable(), reinterpret_cast<std::uintptr_t>(level.node));
            road.leave(*level.source);
            path.pop_back();
            continue;
        }
        const auto [key, source] = level.children[level.next++];
        if (InstanceTreeNode::Subtree child = road.enter(*source)) {
            InstanceTreeNode* node = child.get();
            level.node->addChild(key, std::move(child));
            path.push_back({source, node, road.childrenOf(*source)});
        }
    }
    return subtree;
}

/// A new tree with the subtrees of `tops` under its root.
template <class Road, class Source>
std::unique_ptr<InstanceTree> buildTree(Road& road, const KeyedChildren<Source>& tops)
{
    auto tree = allocate<InstanceTree>(u"Unable to create an InstanceTree.");
    for (const auto& [key, source] : tops) {
        if (InstanceTreeNode::Subtree subtree = buildSubtree(road, *source, *tree))
            tree->getRoot()->addChild(key, std::move(subtree));
    }
    return tree;
}

} // namespace ObjectFramework
