/*
 * Shows the labels of two kinds of tree to a visitor through one shared walk(). That keeps a stack
 * of its own instead of recursing, so a deep tree cannot exhaust the call stack.
 */
#include "host/viewer/Outline.h"

#include "gvz/package/Bookmark.h"
#include "objectframework/InstanceTree.h"

#include <vector>

namespace Host {
namespace {

using GVZToolkit::GVZBookmark;
using ObjectFramework::InstanceTreeNode;

/// `visit` is given an entry of a list of children and its depth, and returns the list below that entry.
template <class Children, class Visit>
void walk(const Children& top, Visit visit)
{
    // Holds the next and end positions of each open level, so its size less one is the depth.
    std::vector path{std::pair(top.begin(), top.end())};
    while (!path.empty()) {
        auto& [next, end] = path.back();
        if (next == end) {
            path.pop_back();
            continue;
        }
        const Children& below = visit(*next, path.size() - 1);
        // Must come before emplace_back(), which may move the pairs and leave `next` dangling.
        ++next;
        path.emplace_back(below.begin(), below.end());
    }
}

} // namespace

void walkOutline(const GVZBookmark& root, const OutlineVisitor& visit)
{
    // The return type is spelled out to keep a reference; returned by value, the list would be
    // gone while walk() still holds its iterators.
    walk(root.children(), [&](const auto& bookmark, std::size_t depth) -> const GVZBookmark::Children& {
        visit(bookmark->name(), depth);
        return bookmark->children();
    });
}

void walkOutline(const ObjectFramework::InstanceTree& tree, const OutlineVisitor& visit)
{
    if (!tree.getRoot())
        return;
    walk(tree.getRoot()->getChildren(), [&](const auto& entry, std::size_t depth) -> const InstanceTreeNode::Children& {
        visit(entry.second->getLabel(), depth);
        return entry.second->getChildren();
    });
}

} // namespace Host
