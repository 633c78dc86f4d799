#pragma once

#include "gvzapp/MessageDispatcher.h"
#include "gvzcore/SkipList.h"
#include "objectframework/ObservablePresentationItem.h"

#include <memory>

namespace ObjectFramework {

class InstanceTreeNode;

/// From a node to the handlers registered with it: it is being destroyed. Its children are gone, its observable is not.
struct InstanceDestructionMessage : GVZApplicationFramework::GVZAppMessage
{
    GVZ_APP_MESSAGE(InstanceDestructionMessage);
    explicit InstanceDestructionMessage(InstanceTreeNode* dying) : node(dying) {}

    InstanceTreeNode* node;
};

/// One node of an InstanceTree. Deleting a node leaves its children alone: see deleteSubtree().
class InstanceTreeNode : public GVZApplicationFramework::GVZAppMessageDispatcher, public ObservableNode
{
public:
    using Children = GVZSkipList<unsigned long, InstanceTreeNode*>;

    /// Deletes a node and all below it: children in key order and before their parent, at any depth. Takes null.
    ///
    /// A handler of a dying node may delete another subtree, also one above the dying node: what is left of that one
    /// goes at once, in the same order, and the deletion that it interrupted goes on above it.
    static void deleteSubtree(InstanceTreeNode* top) noexcept;

    struct SubtreeDeleter
    {
        void operator()(InstanceTreeNode* top) const noexcept { deleteSubtree(top); }
    };
    /// Owns a node that has no parent, with all below it.
    using Subtree = std::unique_ptr<InstanceTreeNode, SubtreeDeleter>;

    /// The label will be that of the observable.
    InstanceTreeNode() = default;
    explicit InstanceTreeNode(GVZString label) : m_givenLabel(std::move(label)), m_label(&m_givenLabel) {}
    InstanceTreeNode(const InstanceTreeNode&) = delete;
    InstanceTreeNode& operator=(const InstanceTreeNode&) = delete;
    ~InstanceTreeNode() override;

    /// Asks the observable at most once.
    const GVZString& getLabel() override;
    /// Shows `pooled`, a text of the GVZStringPool, in place of what the observable would give.
    void showPooledLabel(const GVZString& pooled) noexcept { m_label = &pooled; }

    InstanceTreeNode* getParent() const noexcept { return m_parent; }
    void setParent(InstanceTreeNode* parent) noexcept { m_parent = parent; }
    Children& getChildren() noexcept { return m_children; }
    const Children& getChildren() const noexcept { return m_children; }
    /// Deletes the subtree that stood under `key` before.
    void addChild(unsigned long key, Subtree child);

private:
    class SubtreeDeletion;

    InstanceTreeNode* m_parent = nullptr;
    Children m_children;
    GVZString m_givenLabel;
    const GVZString* m_label = nullptr; // that one, or a pooled text
};

} // namespace ObjectFramework
