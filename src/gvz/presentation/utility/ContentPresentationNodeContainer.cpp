#include "gvz/presentation/utility/ContentPresentationNodeContainer.h"

#include "gvz/presentation/ContentPresentationNode.h"

namespace GVZToolkit {

namespace {
constexpr char16_t kNullNode[] = u"A non-null node must be provided";
}

void GVZContentPresentationNodeContainer::addNode(GVZContentPresentationNode* node)
{
    if (!node)
        throw GVZInvalidArgumentException(kNullNode);
    m_nodes.add(*node);
    node->m_parent = this;
}

void GVZContentPresentationNodeContainer::addNode(std::unique_ptr<GVZContentPresentationNode> node)
{
    handOver(std::move(node), [this](auto* owned) { addNode(owned); });
}

void GVZContentPresentationNodeContainer::insertAt(GVZContentPresentationNode* node, std::size_t position)
{
    if (!node)
        throw GVZInvalidArgumentException(kNullNode);
    m_nodes.addAt(*node, position);
    node->m_parent = this;
}

void GVZContentPresentationNodeContainer::insertAt(std::unique_ptr<GVZContentPresentationNode> node,
                                                   std::size_t position)
{
    handOver(std::move(node), [&](auto* owned) { insertAt(owned, position); });
}

std::unique_ptr<GVZIterator<GVZContentPresentationNode*>> GVZContentPresentationNodeContainer::getNodes() const
{
    return m_nodes.snapshot<GVZContentPresentationNode>();
}

void GVZContentPresentationNodeContainer::removeNode(GVZContentPresentationNode* node, bool deleteNode)
{
    m_nodes.take(node, deleteNode);
}

} // namespace GVZToolkit
