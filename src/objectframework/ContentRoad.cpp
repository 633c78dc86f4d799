// The builders that make observables of a section's content, and an instance tree of a presentation's view.

#include "gvz/package/Content.h"
#include "gvz/package/ContentManager.h"
#include "gvz/package/Role.h"
#include "gvz/package/Section.h"
#include "gvz/presentation/ContentPresentation.h"
#include "gvz/presentation/ContentPresentationReferenceNode.h"
#include "gvz/presentation/ContentPresentationResource.h"
#include "gvz/presentation/ContentPresentationView.h"
#include "objectframework/ContentWalk.h"
#include "objectframework/ObservableCache.h"
#include "objectframework/ObservableFactory.h"
#include "objectframework/TreeBuilding.h"

#include <algorithm>

namespace ObjectFramework {

using namespace GVZToolkit;

namespace {

class ContentRoad
{
public:
    explicit ContentRoad(const GVZSection& section) : m_manager(section.getContentManager())
    {
        // A manifest may list any number of contents that the sheet never reads: searched for each node, they would
        // cost their number times the nodes'.
        if (m_manager) {
            for (const auto& [id, content] : m_manager->contents()) {
                if (const std::size_t count = elementCount(*content); count != 0) {
                    m_searched.push_back(content);
                    m_unindexed += count;
                }
            }
        }
    }

    InstanceTreeNode::Subtree enter(const GVZContentPresentationNode& source)
    {
        if (!m_manager)
            return nullptr;
        InstanceTreeNode::Subtree node = makeNode(source.label());
        if (GVZContentElement* element = referencedElement(source))
            node->setObservable(ObservableFactory::ContentElementBuilder::Build(element, m_manager));
        return node;
    }

    static KeyedChildren<GVZContentPresentationNode> childrenOf(const GVZContentPresentationNodeContainer& source)
    {
        KeyedChildren<GVZContentPresentationNode> children;
        for (GVZContentPresentationNode* child : each(source.getNodes()))
            children.emplace_back(children.size(), child);
        return children;
    }

    static void leave(const GVZContentPresentationNode&) {}

private:
    /// The first content that has an element of the id gives it, as its getElement() would. Each node searching every
    /// content would cost their number times the nodes', so once the searches have cost as much as an index of all
    /// the elements would, the index answers.
    GVZContentElement* referencedElement(const GVZContentPresentationNode& source)
    {
        const auto* reference = dynamic_cast<const GVZContentPresentationReferenceNode*>(&source);
        if (!reference || reference->contentElementRefs().empty())
            return nullptr;
        const GVZString& id = reference->contentElementRefs();
        if (m_indexed)
            return m_index.lookup(id);

        // With a single content there is nothing to index.
        if (m_searched.size() > 1) {
            m_unindexed -= std::min(m_unindexed, m_searched.size());
            if (m_unindexed == 0) {
                for (const GVZContent* content : m_searched)
                    indexElementsOf(*content);
                m_indexed = true;
                return m_index.lookup(id);
            }
        }
        for (const GVZContent* content : m_searched) {
            if (GVZContentElement* element = content->getElement(id))
                return element;
        }
        return nullptr;
    }

    void indexElementsOf(const GVZContent& content)
    {
        m_index.insertMissing(content.objects());
        m_index.insertMissing(content.groups());
        m_index.insertMissing(content.entities());
        m_index.insertMissing(content.features());
        m_index.insertMissing(content.classes());
    }

    static std::size_t elementCount(const GVZContent& content) noexcept
    {
        return content.objects().size() + content.groups().size() + content.entities().size() +
               content.features().size() + content.classes().size();
    }

    GVZContentManager* m_manager;
    std::vector<const GVZContent*> m_searched; // in the order of their ids
    /// What searches may still cost before the index is made: the number of the elements.
    std::size_t m_unindexed = 0;
    bool m_indexed = false;
    IDIndex<GVZContentElement> m_index;
};

void cacheInstances(GVZSection& section, const GVZString& role, ObservableCache* cache)
{
    forEachContentDefinition(section, role, [&](const GVZResource& resource, const GVZContent& content) {
        if (!content.isResourceLoaded(resource.objectID()))
            return;
        for (GVZInstance* instance : each(content.findInstancesByResourceID(resource.objectID())))
            ObservableFactory::InstanceBuilder::Build(instance, content.contentManager(), resource.parentObjectID(),
                                                      cache);
    });
}

/// Only the section's first presentation resource is searched.
const GVZContentPresentation* findPresentation(GVZSection& section, const GVZString& id)
{
    const auto resources = section.findResourcesByRole(Role::kContentPresentation);
    auto* document = resources->valid() ? dynamic_cast<GVZContentPresentationResource*>(resources->get()) : nullptr;
    if (!document)
        return nullptr;
    for (const GVZContentPresentation* presentation : each(document->getPresentations())) {
        if (presentation->id() == id)
            return presentation;
    }
    return nullptr;
}

KeyedChildren<GVZContentPresentationNode> nodesOfView(const GVZContentPresentation& presentation, const GVZString& id)
{
    for (const GVZContentPresentationView* view : each(presentation.getViews())) {
        if (id.empty() || view->id() == id)
            return ContentRoad::childrenOf(*view);
    }
    return {};
}

} // namespace

MaybeOwned<ObservableInstance> ObservableFactory::InstanceBuilder::Build(GVZInstance* instance,
                                                                         GVZContentManager* contentManager,
                                                                         const GVZString& resourceID,
                                                                         ObservableCache* cache)
{
    auto observable =
        allocate<ObservableInstance>(u"Unable to create an ObservableInstance.", instance, contentManager, resourceID);
    if (!cache)
        return observable;
    // A sheet without a tree takes this road on every request, which must not pile up observables.
    return cache->adopt(std::move(observable));
}

std::unique_ptr<ObservableContentElement>
ObservableFactory::ContentElementBuilder::Build(GVZContentElement* element, GVZContentManager* contentManager)
{
    return allocate<ObservableContentElement>(u"Unable to create an ObservableContentElement.", contentManager,
                                              element);
}

InstanceTreeNode::Subtree ObservableFactory::InstanceTreeNodeBuilder::Build(GVZContentPresentationNode* node,
                                                                            GVZSection* section, InstanceTree* tree,
                                                                            ObservableCache* /*cache*/)
{
    if (!node || !section || !tree)
        return nullptr;
    ContentRoad road(*section);
    return buildSubtree(road, *node, *tree);
}

std::unique_ptr<InstanceTree> ObservableFactory::InstanceTreeBuilder::Build(GVZSection* section, const GVZString& role,
                                                                            const GVZString& presentationID,
                                                                            const GVZString& viewID,
                                                                            ObservableCache* cache)
{
    if (!section || role.empty())
        return nullptr;

    section->loadContentPresentations();
    cacheInstances(*section, role, cache);

    const auto* presentation = presentationID.empty() ? nullptr : findPresentation(*section, presentationID);
    if (!presentation)
        return nullptr;
    ContentRoad road(*section);
    return buildTree(road, nodesOfView(*presentation, viewID));
}

} // namespace ObjectFramework
