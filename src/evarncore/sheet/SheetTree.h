#pragma once

#include "evarncore/InstanceTreeData.h"
#include "evarncore/Internal.h"
#include "objectframework/InstanceTree.h"
#include "platform/windows/CriticalSection.h"

#include <ranges>
#include <vector>

/// One of a sheet's two instance trees, with what it was built from.
struct SheetTree
{
    explicit SheetTree(GVZString role = {}) { data.role = std::move(role); }
    ~SheetTree() { release(); }

    /// Deletes the tree before the definition that its observables point into. The caller holds the lock.
    void release() noexcept
    {
        // All is taken out first: a handler of a dying node may ask for the tree, and one built meanwhile stays with
        // its own definition.
        std::unique_ptr<InstanceTree> oldTree = std::move(tree);
        std::unique_ptr<GVZObjectDefinition> oldDefinition = std::move(data.objectDefinition);
        std::unique_ptr<ObservableFactory::ObjectDefinitionFilter> oldFilter = std::move(data.filter);
        oldTree.reset();
        oldDefinition.reset();
        oldFilter.reset();
    }

    /// Exchanges everything but the role, the lock and the refusal of builds.
    void swapContents(SheetTree& other) noexcept
    {
        tree.swap(other.tree);
        data.objectDefinition.swap(other.data.objectDefinition);
        data.filter.swap(other.data.filter);
    }

    /// Takes the lock, and hands `visit` each observable until that returns a failure. What `visit` removes from the
    /// tree meanwhile, as a handler of the host's may, is passed over; it may even release the tree.
    template <class Visit>
    void visitObservables(Visit visit)
    {
        const std::lock_guard held(lock);
        if (!tree)
            return;
        const auto observables = std::views::keys(tree->getObservables());
        for (Observable* observable : std::vector(observables.begin(), observables.end())) {
            if (tree && tree->watches(observable) && FAILED(visit(*observable)))
                return;
        }
    }

    /// Held to build, release or walk the tree: the loader's thread walks that of the markups. Messages are dispatched
    /// with it held, so it comes before every other lock of the sheet.
    CRITICAL_SECTION lock;
    InstanceTreeData data;
    /// Null until it is built.
    std::unique_ptr<InstanceTree> tree;
    /// While a tree that could not be replaced goes: no tree is built then, so that the sheet is left without one.
    bool buildsRefused = false;
};
