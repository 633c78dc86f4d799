#pragma once

#include "gvz/presentation/utility/ElementList.h"

namespace GVZToolkit {

class GVZContentPresentationNode;

/// Owns nodes, in order: the top-level nodes of a view, or the children of a node.
class GVZContentPresentationNodeContainer
{
public:
    using _Serializer = ElementList;

    virtual ~GVZContentPresentationNodeContainer() = default;

    /// Takes the node over, unless it throws (GVZInvalidArgumentException for null). A node of the same id is deleted
    /// and gives up its place.
    virtual void addNode(GVZContentPresentationNode* node);
    void addNode(std::unique_ptr<GVZContentPresentationNode> node);
    /// The same, but the node goes before the one that stands at `position` now. A position beyond the end is a
    /// GVZUnexpectedException.
    virtual void insertAt(GVZContentPresentationNode* node, std::size_t position);
    void insertAt(std::unique_ptr<GVZContentPresentationNode> node, std::size_t position);
    /// Later changes to the container do not show in the iterator.
    virtual std::unique_ptr<GVZIterator<GVZContentPresentationNode*>> getNodes() const;
    /// A node that is not deleted is the caller's, and names this container as its parent until it joins another.
    virtual void removeNode(GVZContentPresentationNode* node, bool deleteNode);

    /// Writes "Nodes".
    _Serializer& nodeSerializer() noexcept { return m_nodes; }

private:
    OwningElementList m_nodes{u"Nodes"};
};

} // namespace GVZToolkit
