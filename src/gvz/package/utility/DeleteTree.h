#pragma once

#include <memory>
#include <utility>
#include <vector>

namespace GVZToolkit {

/// Deletes the nodes in `pending` and all their descendants, in no particular order, without recursing or allocating.
/// For the destructor of a node whose depth a document controls; each node has lost its children when its turn comes.
template <class Node>
void deleteTree(std::vector<std::unique_ptr<Node>>& pending,
                std::vector<std::unique_ptr<Node>> Node::* childrenOf) noexcept
{
    while (!pending.empty()) {
        std::unique_ptr<Node> node = std::move(pending.back());
        pending.pop_back();
        auto& children = (*node).*childrenOf;
        if (children.empty())
            continue;

        // Go on with the node's children, while the node keeps what else is pending until they are done. It takes the
        // place of its first child, and that child takes the place that the node has just left.
        pending.swap(children);
        if (!children.empty()) {
            children.push_back(std::move(pending.front()));
            pending.front() = std::move(node);
        }
    }
}

} // namespace GVZToolkit
