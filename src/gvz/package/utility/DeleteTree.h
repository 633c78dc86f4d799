#pragma once

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace GVZToolkit {

/// Deletes the nodes in `pending` and all their descendants, without recursing or allocating, for the destructor of a
/// node whose depth a document controls. `empty`, when given, runs on each node in the order of recursive destructors
/// that go through their children in order: a node before its children, a child's descendants before its next
/// sibling. When a node itself is freed, relative to its descendants, is not promised, so whatever others may see of
/// its end belongs in `empty`; each node has lost its children when it is freed.
template <class Node>
void deleteTree(std::vector<std::unique_ptr<Node>>& pending, std::vector<std::unique_ptr<Node>> Node::* childrenOf,
                void (Node::*empty)() noexcept = nullptr) noexcept
{
    std::ranges::reverse(pending); // the next node at the back
    // A node that has children while others are pending keeps those beside it, and lies under its children until they
    // are done. While there are keepers, one of them lies at the bottom of `pending`.
    std::size_t keepers = 0;
    while (!pending.empty()) {
        std::unique_ptr<Node> node = std::move(pending.back());
        pending.pop_back();
        auto& children = (*node).*childrenOf;
        if (pending.empty() && keepers > 0) {
            --keepers;
            pending.swap(children); // what it kept, the next node at the back
            continue;
        }

        if (empty)
            ((*node).*empty)();
        if (children.empty())
            continue;

        std::ranges::reverse(children);
        pending.swap(children);
        if (!children.empty()) {
            // The node takes the place of its last child, and that child goes on top of what the node keeps, into the
            // room that the node has just left there.
            children.push_back(std::move(pending.front()));
            pending.front() = std::move(node);
            ++keepers;
        }
    }
}

} // namespace GVZToolkit
