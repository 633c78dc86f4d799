#include "evarncore/messages/MarkupMessages.h"
#include "evarncore/sheet/ObjectDefinitions.h"
#include "evarncore/sheet/ObservableParameter.h"
#include "evarncore/sheet/ZrEVarnSectionImp.h"
#include "evarncore/util/WaitCursor.h"
#include "gvzapp/GlobalSection.h"
#include "objectframework/ObjectDefinitionFilter.h"

namespace {

using TreeBuilder = ObservableFactory::InstanceTreeBuilder;

HRESULT releaseTree(SheetTree& which)
{
    const std::lock_guard held(which.lock);
    which.release();
    return S_OK;
}

InstanceTree* replaceByEmptyTree(SheetTree& which, const std::source_location& caller = std::source_location::current())
{
    const std::lock_guard held(which.lock);
    // The old tree goes once the empty one stands in its place: a handler of a dying node may ask for the tree, and one
    // built then would leave its definition with the empty tree.
    SheetTree old;
    old.swapContents(which);
    try {
        allocating({u"Unable to create an InstanceTree or unable to create an ObjectDefinitionFilter", caller}, [&] {
            auto tree = std::make_unique<InstanceTree>();
            which.data.filter = std::make_unique<ObservableFactory::ObjectDefinitionFilter>();
            which.tree = std::move(tree);
        });
    } catch (...) {
        // Without an empty tree the sheet is left with none, which a handler of a dying node must not build anew.
        which.buildsRefused = true;
        old.release();
        which.buildsRefused = false;
        throw;
    }
    // A handler of a dying node may release or replace the empty tree in turn: what is handed out is what stands once
    // the old tree is gone.
    old.release();
    return which.tree.get();
}

} // namespace

HRESULT ZrEVarnSectionImp::getInstanceTree(InstanceTree** tree)
{
    return _getTree(m_standardTree, tree);
}

HRESULT ZrEVarnSectionImp::getMarkupInstanceTree(InstanceTree** tree)
{
    return _getTree(m_markupTree, tree);
}

HRESULT ZrEVarnSectionImp::_getTree(SheetTree& which, InstanceTree** tree)
{
    if (!tree)
        return E_INVALIDARG;
    const std::lock_guard held(which.lock);
    const HRESULT result = which.tree ? S_OK : _buildInstanceTrees(which, /*announce=*/false);
    if (SUCCEEDED(result))
        *tree = which.tree.get();
    return result;
}

HRESULT ZrEVarnSectionImp::getInstanceTreeData(InstanceTreeData** data)
{
    return _getTreeData(m_standardTree, data);
}

HRESULT ZrEVarnSectionImp::getMarkupInstanceTreeData(InstanceTreeData** data)
{
    return _getTreeData(m_markupTree, data);
}

HRESULT ZrEVarnSectionImp::_getTreeData(SheetTree& which, InstanceTreeData** data)
{
    return answer(data, [&] {
        // A tree that cannot be built shows as a record without a definition.
        InstanceTree* tree = nullptr;
        _getTree(which, &tree);
        return &which.data;
    });
}

HRESULT ZrEVarnSectionImp::buildInstanceTrees()
{
    const HRESULT standard = _buildInstanceTrees(m_standardTree, /*announce=*/true);
    return FAILED(standard) ? standard : _buildInstanceTrees(m_markupTree, /*announce=*/true);
}

HRESULT ZrEVarnSectionImp::_buildInstanceTrees(SheetTree& which, bool announce)
{
    const WaitCursor busy;
    const std::lock_guard held(which.lock);
    if (which.tree)
        return S_OK;
    if (!m_observableCache || which.buildsRefused)
        return E_FAIL;

    return failOnException([&] {
        const bool markup = &which == &m_markupTree;
        _fillTree(which, markup ? GVZString() : GVZString(Role::kContentDefinition));
        return markup && announce ? _announceFoundMarkups() : S_OK;
    });
}

void ZrEVarnSectionImp::_fillTree(SheetTree& which, const GVZString& contentRole)
{
    // No presentation is named, so this caches the instances of the content and leaves the tree to the definitions.
    SheetTree built;
    built.tree = TreeBuilder::Build(&_boundSection(), contentRole, {}, {}, m_observableCache.get());
    if (!built.tree) {
        const GVZAppGlobalSection* global = getGlobalSection();
        built.data =
            readObjectDefinitions(_boundSection(), global ? global->getToolkitSection() : nullptr, which.data.role);
    }
    if (GVZObjectDefinition* definition = built.data.objectDefinition.get())
        built.tree = TreeBuilder::Build(definition, built.data.filter.get(), m_observableCache.get());
    which.swapContents(built);
}

HRESULT ZrEVarnSectionImp::_announceFoundMarkups()
{
    HRESULT result = S_OK;
    m_markupTree.visitObservables([&](Observable& markup) {
        const ResponsePtr response = ask(MarkupFoundMessage(&markup, this, true));
        if (const auto* verdict = dynamic_cast<const MarkupFoundMessage::Response*>(response.get()))
            result = verdict->result;
        return result;
    });
    return result;
}

InstanceTree* ZrEVarnSectionImp::createStandardInstanceTree()
{
    return replaceByEmptyTree(m_standardTree);
}

InstanceTree* ZrEVarnSectionImp::createMarkupInstanceTree()
{
    return replaceByEmptyTree(m_markupTree);
}

HRESULT ZrEVarnSectionImp::releaseInstanceTree()
{
    return releaseTree(m_standardTree);
}

HRESULT ZrEVarnSectionImp::releaseMarkupInstanceTree()
{
    return releaseTree(m_markupTree);
}

bool ZrEVarnSectionImp::findObservablesFromParam(const GVZString* parameter, std::set<Observable*>* found)
{
    if (!found)
        return false;
    found->clear();
    if (!parameter || !m_observableCache)
        return false;

    return allocating(u"Out of memory allocating param buffer.", [&] {
        std::set<Observable*> named;
        for (const auto& [resourceID, node] : parseObservableParameter(parameter->view())) {
            if (Observable* observable = m_observableCache->findByNode(resourceID, node))
                named.insert(observable);
        }
        found->swap(named);
        return !found->empty();
    });
}
