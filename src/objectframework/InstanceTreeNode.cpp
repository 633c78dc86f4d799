#include "objectframework/InstanceTreeNode.h"

#include "gvzcore/StringPool.h"
#include "objectframework/ObservableUtility.h"

#include <optional>

namespace ObjectFramework {

InstanceTreeNode::~InstanceTreeNode()
{
    ignoringFailure([this] { dispatch(InstanceDestructionMessage(this)); });
}

/// A deletion of a subtree that runs on this thread. The parent links are the way back up, so it needs neither stack
/// nor heap, and the nodes on the way from the next one up to the top are those that it has begun and not finished.
class InstanceTreeNode::SubtreeDeletion
{
public:
    static void run(InstanceTreeNode* top) noexcept
    {
        for (SubtreeDeletion* running = t_innermost; running; running = running->m_outer) {
            if (const auto depth = running->depthOf(top)) {
                running->continueThrough(*depth);
                return;
            }
        }
        SubtreeDeletion deletion(top);
        deletion.continueThrough(0);
    }

    SubtreeDeletion(const SubtreeDeletion&) = delete;
    SubtreeDeletion& operator=(const SubtreeDeletion&) = delete;
    ~SubtreeDeletion() { t_innermost = m_outer; }

private:
    explicit SubtreeDeletion(InstanceTreeNode* top) noexcept : m_next(top), m_outer(t_innermost) { t_innermost = this; }

    /// How far `node` stands below the top, when this deletion has begun it and not finished it.
    std::optional<int> depthOf(const InstanceTreeNode* node) const noexcept
    {
        const InstanceTreeNode* above = m_next;
        for (int depth = m_depth; depth >= 0; --depth, above = above->m_parent) {
            if (above == node)
                return depth;
        }
        return std::nullopt;
    }

    /// Goes on until the node on its way up at `depth` is deleted, or a handler of a dying node has taken the deletion
    /// past it.
    void continueThrough(int depth) noexcept
    {
        while (m_next && m_depth >= depth) {
            InstanceTreeNode* const node = m_next;
            if (node->m_children.empty()) {
                m_next = m_depth-- == 0 ? nullptr : node->m_parent;
                delete node;
                continue;
            }
            const auto [key, child] = *node->m_children.begin();
            node->m_children.erase(key);
            if (child) {
                child->m_parent = node;
                m_next = child;
                ++m_depth;
            }
        }
    }

    static thread_local SubtreeDeletion* t_innermost;

    InstanceTreeNode* m_next;
    int m_depth = 0;
    SubtreeDeletion* const m_outer;
};

thread_local InstanceTreeNode::SubtreeDeletion* InstanceTreeNode::SubtreeDeletion::t_innermost = nullptr;

void InstanceTreeNode::deleteSubtree(InstanceTreeNode* top) noexcept
{
    if (top)
        SubtreeDeletion::run(top);
}

const GVZString& InstanceTreeNode::getLabel()
{
    if (!m_label) {
        ObservableUtility::LabelCollector collector;
        ObservableUtility().getLabel(getObservable(), &collector);
        // The value of a property is pooled already, and any number of nodes may share a long one.
        m_label = GVZStringPool::instance().insert(collector.getLabel());
    }
    return *m_label;
}

void InstanceTreeNode::addChild(unsigned long key, Subtree child)
{
    InstanceTreeNode* replaced = m_children.lookup(key);
    m_children.insert(key, child.get());
    child.release()->m_parent = this;
    deleteSubtree(replaced);
}

} // namespace ObjectFramework
