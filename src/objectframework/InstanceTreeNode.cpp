#include "objectframework/InstanceTreeNode.h"

#include "gvzcore/StringPool.h"
#include "objectframework/ObservableUtility.h"

namespace ObjectFramework {

InstanceTreeNode::~InstanceTreeNode()
{
    ignoringFailure([this] { dispatch(InstanceDestructionMessage(this)); });
}

void InstanceTreeNode::deleteSubtree(InstanceTreeNode* top) noexcept
{
    // The parent links are the way back up, so the walk needs neither stack nor heap.
    for (InstanceTreeNode* node = top; node;) {
        if (node->m_children.empty()) {
            delete std::exchange(node, node == top ? nullptr : node->m_parent);
            continue;
        }
        const auto [key, child] = *node->m_children.begin();
        node->m_children.erase(key);
        if (child)
            child->m_parent = std::exchange(node, child);
    }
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
