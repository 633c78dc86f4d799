// The builders that make an instance tree of an object definition.

#include "gvz/package/ObjectDefinition.h"
#include "objectframework/ObjectDefinitionFilter.h"
#include "objectframework/ObservableCache.h"
#include "objectframework/TreeBuilding.h"

namespace ObjectFramework {

using namespace GVZToolkit;

namespace {

class ObjectDefinitionRoad
{
public:
    ObjectDefinitionRoad(GVZObjectDefinition* definition, const ObservableFactory::ObjectDefinitionFilter* filter,
                         ObservableCache* cache)
        : m_definition(definition), m_filter(filter), m_cache(cache)
    {}

    InstanceTreeNode::Subtree enter(GVZDefinedObjectInstance& instance)
    {
        Visit* repeated = nullptr;
        if (mayRecur(instance)) {
            const auto [visit, isFirst] = m_visits.try_emplace(&instance);
            if (std::exchange(visit->second.isOnPath, true))
                return nullptr;
            if (!isFirst) {
                countRepeat(instance);
                repeated = &visit->second;
            }
        }

        InstanceTreeNode::Subtree node = makeNode();
        const GVZString* resourceID = m_filter ? m_filter->findQualifier(instance) : nullptr;
        if (!resourceID)
            throw GVZUnexpectedException(u"Instance parent resource ID not found.");
        node->setObservable(allocate<ObservableLegacyStoredInstance>(
            u"Unable to create an ObservableLegacyStoredInstance.", &instance, m_definition, *resourceID));
        if (m_cache)
            cacheObservableOf(*node);
        if (repeated)
            shareLabel(*node, repeated->label);
        return node;
    }

    static KeyedChildren<GVZDefinedObjectInstance> childrenOf(const GVZDefinedObjectInstance& instance)
    {
        KeyedChildren<GVZDefinedObjectInstance> children;
        for (const auto& [id, child] : instance.childInstances())
            children.emplace_back(child->getSequence(), child);
        return children;
    }

    void leave(const GVZDefinedObjectInstance& instance)
    {
        if (mayRecur(instance))
            m_visits[&instance].isOnPath = false;
    }

private:
    struct Visit
    {
        bool isOnPath = false;
        const GVZString* label = nullptr; // pooled, once a repeat has asked for it
    };

    /// Only somebody's child can be met a second time.
    static bool mayRecur(const GVZDefinedObjectInstance& instance) { return instance.getParent() != nullptr; }

    void countRepeat(const GVZDefinedObjectInstance& instance)
    {
        constexpr std::size_t kFewestCharsPerNodeID = 2;
        m_repeats += 1 + instance.childInstances().size() + instance.nodes().chars() / kFewestCharsPerNodeID;
        if (m_repeats > ObservableFactory::kMaxRepeats)
            throw GVZOverflowException(u"The object definition repeats too many shared instances.");
    }

    /// The repeats of an instance show the label that the first of them found: each node would otherwise read all the
    /// properties of the instance, its object and its sets again. The label of a node made without one is pooled.
    static void shareLabel(InstanceTreeNode& node, const GVZString*& label)
    {
        if (label)
            node.showPooledLabel(*label);
        else
            label = &node.getLabel();
    }

    /// The cache takes the observable over, and the node takes it back however that ends: left with the cache, it
    /// would outlive the definition of a build that failed.
    void cacheObservableOf(InstanceTreeNode& node) const
    {
        Observable* observable = node.getObservable();
        try {
            m_cache->add(observable);
        } catch (...) {
            observable->own(node);
            throw;
        }
        observable->own(node);
    }

    GVZObjectDefinition* m_definition;
    const ObservableFactory::ObjectDefinitionFilter* m_filter;
    ObservableCache* m_cache;
    std::unordered_map<const GVZDefinedObjectInstance*, Visit> m_visits; // for each child met so far
    std::size_t m_repeats = 0;
};

} // namespace

InstanceTreeNode::Subtree ObservableFactory::InstanceTreeNodeBuilder::Build(GVZDefinedObjectInstance* instance,
                                                                            GVZObjectDefinition* objectDefinition,
                                                                            const ObjectDefinitionFilter* filter,
                                                                            InstanceTree* tree, ObservableCache* cache)
{
    if (!instance || !objectDefinition || !tree)
        return nullptr;
    ObjectDefinitionRoad road(objectDefinition, filter, cache);
    return buildSubtree(road, *instance, *tree);
}

std::unique_ptr<InstanceTree> ObservableFactory::InstanceTreeBuilder::Build(GVZObjectDefinition* objectDefinition,
                                                                            const ObjectDefinitionFilter* filter,
                                                                            ObservableCache* cache)
{
    std::vector<GVZDefinedObjectInstance*> roots;
    if (objectDefinition)
        objectDefinition->getRootInstances(roots);

    KeyedChildren<GVZDefinedObjectInstance> tops;
    for (GVZDefinedObjectInstance* root : roots)
        tops.emplace_back(root->getSequence(), root);
    ObjectDefinitionRoad road(objectDefinition, filter, cache);
    return buildTree(road, tops);
}

} // namespace ObjectFramework
