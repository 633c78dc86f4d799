#pragma once

#include "objectframework/InstanceTree.h"

namespace GVZToolkit {
class GVZContentPresentationNode;
class GVZSection;
} // namespace GVZToolkit

namespace ObjectFramework {

class ObservableCache;

/// Turns a sheet's content into observables and instance trees, on one of two roads: from its content definitions and
/// a view of a content presentation, or from its object definition. What reading the package throws passes, and a
/// build that throws frees the nodes that it made. The cache may be null throughout.
class ObservableFactory
{
public:
    // See objectframework/ObjectDefinitionFilter.h.
    class ObjectDefinitionFilter;
    class ObjectDefinitionToken;

    /// An instance that several parents name is built under each of them, so a few lines can describe a tree of any
    /// size. A build ends with GVZOverflowException when its repeated instances, their children and their graphics
    /// nodes add up to more than this. Instances that appear once are not limited.
    static constexpr std::size_t kMaxRepeats = 250'000;

    struct InstanceBuilder
    {
        /// With a cache the observable belongs to it, and is the one from before when that stands for the very same
        /// instance. Without one it belongs to the result.
        static MaybeOwned<ObservableInstance> Build(GVZToolkit::GVZInstance* instance,
                                                    GVZToolkit::GVZContentManager* contentManager,
                                                    const GVZString& resourceID, ObservableCache* cache);
    };

    struct ContentElementBuilder
    {
        static std::unique_ptr<ObservableContentElement> Build(GVZToolkit::GVZContentElement* element,
                                                               GVZToolkit::GVZContentManager* contentManager);
    };

    /// Builds a node with all below it, and has `tree` watch their observables. Null without a source, its
    /// definition or section, or a tree.
    struct InstanceTreeNodeBuilder
    {
        /// Children stand under their sequence numbers; one that is also an ancestor is left out. Throws
        /// GVZUnexpectedException for an instance of which `filter` saw no graphics node.
        static InstanceTreeNode::Subtree Build(GVZToolkit::GVZDefinedObjectInstance* instance,
                                               GVZToolkit::GVZObjectDefinition* objectDefinition,
                                               const ObjectDefinitionFilter* filter, InstanceTree* tree,
                                               ObservableCache* cache);
        /// Children stand under their positions. A reference node presents its element, if the section's contents have
        /// it. Null for a section without a content manager.
        static InstanceTreeNode::Subtree Build(GVZToolkit::GVZContentPresentationNode* node,
                                               GVZToolkit::GVZSection* section, InstanceTree* tree,
                                               ObservableCache* cache);
    };

    struct InstanceTreeBuilder
    {
        /// The tree of an object definition that was read through `filter`; only a root for null. The definition must
        /// live for as long as the tree is queried.
        static std::unique_ptr<InstanceTree> Build(GVZToolkit::GVZObjectDefinition* objectDefinition,
                                                   const ObjectDefinitionFilter* filter, ObservableCache* cache);
        /// Caches the instances of the section's resources of `role`, and then builds the tree of a view (an empty id
        /// means the first). Null without a section or a role, or when there is no such presentation; only a root when
        /// there is no such view.
        static std::unique_ptr<InstanceTree> Build(GVZToolkit::GVZSection* section, const GVZString& role,
                                                   const GVZString& presentationID, const GVZString& viewID,
                                                   ObservableCache* cache);
    };
};

} // namespace ObjectFramework
