/*
 * Checks how a sheet's operations report an allocation that fails: by an exception, by
 * E_OUTOFMEMORY, or by leaving things as they were. The sweeps load one sheet and keep it for all
 * their rounds, so what a round changes is put back before the next failure is armed.
 * answerWithout() arms, asks and notes whether the failure was reached; the state is then looked
 * at with memory available.
 */
#include "evarncore/OpenPackage.h"
#include "evarncore/ZrEVarnSection.h"
#include "gvzcore/Exception.h"
#include "objectframework/InstanceTree.h"
#include "objectframework/InstanceTreeNode.h"
#include "robustness/allocation/FailingAllocation.h"
#include "robustness/support/Packages.h"
#include "robustness/support/Sweep.h"
#include "support/Expectations.h"
#include "support/Listener.h"

#include <algorithm>
#include <array>

namespace Robustness {
namespace {

// No sweep here: the very first allocation of each operation fails, on a sheet that has no
// package.
TEST(AllocationInASheet, AnOperationWithoutAResultCodeThrows)
{
    const std::unique_ptr<ZrEVarnSection> sheet(ZrEVarnSection::create(false));
    const auto withoutMemory = [](auto operation) {
        return TestSupport::thrownBy([&] {
            // Lives inside the call that is watched, so the exception ends the shortage on its way
            // out, before its text is put together.
            const FailingAllocation failure(1, Shortage::kPassing);
            operation();
        });
    };

    constexpr char kNoTree[] =
        "GVZMemoryException: Unable to create an InstanceTree or unable to create an ObjectDefinitionFilter";
    EXPECT_EQ(withoutMemory([&] { sheet->createStandardInstanceTree(); }), kNoTree);
    EXPECT_EQ(withoutMemory([&] { sheet->createMarkupInstanceTree(); }), kNoTree);

    // The parameter and the set are made outside the guard, so the refused allocation is the
    // operation's own.
    const GVZCore::GVZString parameter = u"instance,plan,1";
    std::set<ObjectFramework::Observable*> found;
    EXPECT_EQ(withoutMemory([&] { sheet->findObservablesFromParam(&parameter, &found); }),
              "GVZMemoryException: Out of memory allocating param buffer.");
}

// Replaces a tree that has nodes. Whether the new one is made or not, nothing of the old may be
// reachable, even though the host asks for a tree in the middle of the old one's destruction.
TEST(AllocationInASheet, ATreeThatCannotBeReplacedLeavesNone)
{
    PackageOnDisk package{objectsPackage()};
    Host::Viewer viewer{package.file(), kPassword};
    ZrEVarnSection& section = viewer.sheets().front().section();
    const GVZCore::GVZString door = u"instance,apage,1";
    bool struck = true;
    for (std::size_t n = 1; struck; ++n) {
        // The round before left an empty tree or none. Releasing that and asking again gives one
        // with nodes, which the listener below needs.
        ASSERT_EQ(section.releaseInstanceTree(), S_OK);
        ObjectFramework::InstanceTree* tree = nullptr;
        ASSERT_EQ(section.getInstanceTree(&tree), S_OK);
        ASSERT_NE(tree, nullptr);
        // The host hears of each node that goes, and may ask for the tree from there.
        const TestSupport::Listener<ObjectFramework::InstanceDestructionMessage> listener(
            *tree->getRoot()->getChildren().value(0), [&](auto&) {
                ObjectFramework::InstanceTree* asked = nullptr;
                section.getInstanceTree(&asked);
            });
        const bool replaced = [&] {
            // Armed during the destruction as well, so the host's question from the listener is
            // part of the sweep.
            const FailingAllocation failure(n, Shortage::kPassing);
            bool made = false;
            try {
                // A null result and a memory exception both count as not replaced.
                made = section.createStandardInstanceTree() != nullptr;
            } catch (const GVZCore::GVZMemoryException&) {
            }
            struck = failure.struck();
            return made;
        }();
        // Neither the empty tree nor the lack of one holds the door.
        std::set<ObjectFramework::Observable*> found;
        // A door found here would come from a tree that outlived its replacement or was brought
        // back by the host's question.
        EXPECT_FALSE(section.findObservablesFromParam(&door, &found))
            << "allocation " << n << (replaced ? ": replaced" : ": not replaced");
    }
}

/// What `request` answers when the n-th allocation from its start fails; `struck` tells whether it got that far.
template <class Request>
HRESULT answerWithout(std::size_t n, bool& struck, Request request)
{
    const FailingAllocation failure(n, Shortage::kPassing);
    const HRESULT answered = request();
    // Read after the request and before the guard goes. If the request throws, this is skipped and
    // `struck` keeps its value.
    struck = failure.struck();
    return answered;
}

/// The sheet of the drawing package in a viewer, once loaded.
struct LoadedDrawing
{
    // The order of the members is the order of the steps: file, viewer, sheet, load. The two
    // references point into the viewer and are good only as long as this object.
    PackageOnDisk package{drawingPackage()};
    Host::Viewer viewer{package.file(), kPassword};
    Host::Sheet& sheet = viewer.sheets().front();
    // Kept for the test to assert, because a fatal assertion cannot be made in an initializer.
    HRESULT loaded = sheet.load();
    ZrEVarnSection& section = sheet.section();
};

// Success may be reported only if no link is shown any more. A link that could not be hidden has
// to turn the answer into E_OUTOFMEMORY.
TEST(AllocationInASheet, LinksThatStayShownFailTheRequestToStopHighlightingThem)
{
    // The paper keeps its own colour, so no contrast puts the links right behind the request.
    LoadedDrawing drawing;
    ASSERT_EQ(drawing.loaded, S_OK);
    Host::Sheet& sheet = drawing.sheet;
    ZrEVarnSection& section = drawing.section;
    // With no links, none would count as shown and the check below would pass without testing
    // anything.
    ASSERT_FALSE(sheet.contents().links.empty());
    bool struck = true;
    for (std::size_t n = 1; struck; ++n) {
        // Shows the links again, since the last round may have hidden them.
        ASSERT_EQ(section.highlightLinks(true), S_OK);
        const HRESULT result = answerWithout(n, struck, [&] { return section.highlightLinks(false); });
        const auto links = sheet.contents().links;
        const bool hidden = std::ranges::none_of(links, [](const auto& link) { return link.shown; });
        EXPECT_TRUE(result == E_OUTOFMEMORY || (result == S_OK && hidden)) << "allocation " << n << ": " << result;
    }
}

// The view is set once and only read in the sweep. A success with another text, such as an empty
// one, is what must not happen.
TEST(AllocationInASheet, ANamedViewIsAnsweredByItsNameOrNotAtAll)
{
    LoadedDrawing drawing;
    ASSERT_EQ(drawing.loaded, S_OK);
    ZrEVarnSection& section = drawing.section;
    ASSERT_EQ(section.setViewString(CComBSTR(u"Main entrance").get()), S_OK);
    bool struck = true;
    for (std::size_t n = 1; struck; ++n) {
        CComBSTR view;
        std::vector<GVZCore::GVZString> state;
        const auto [viewResult, stateResult] = [&] {
            // One count runs through both requests: if the first makes k allocations, n = k + 1
            // strikes the first allocation of the second.
            const FailingAllocation failure(n, Shortage::kPassing);
            const HRESULT viewAnswered = section.getViewString(view.put());
            const HRESULT stateAnswered = section.getInitialURIParameters(&state);
            struck = failure.struck();
            return std::pair(viewAnswered, stateAnswered);
        }();
        EXPECT_TRUE(viewResult == E_OUTOFMEMORY || (viewResult == S_OK && view.view() == u"Main entrance"))
            << "allocation " << n << ": " << viewResult;
        EXPECT_TRUE(stateResult == E_OUTOFMEMORY ||
                    (stateResult == S_OK && !state.empty() && state.front() == u"view=Main entrance"))
            << "allocation " << n << ": " << stateResult;
    }
}

TEST(AllocationInASheet, ANamedViewThatIsSetKeepsItsName)
{
    LoadedDrawing drawing;
    ASSERT_EQ(drawing.loaded, S_OK);
    ZrEVarnSection& section = drawing.section;
    const CComBSTR rectangle(u"1,2,3,4");
    const CComBSTR named(u"Main entrance");
    bool struck = true;
    for (std::size_t n = 1; struck; ++n) {
        // Back to an unnamed view, so that the name cannot be left over from the round before.
        ASSERT_EQ(section.setViewString(rectangle.get()), S_OK);
        const HRESULT result = answerWithout(n, struck, [&] { return section.setViewString(named.get()); });
        CComBSTR view;
        ASSERT_EQ(section.getViewString(view.put()), S_OK);
        // After a failure only the answer is judged, not which view is set. After a success the
        // text must be the name.
        EXPECT_TRUE(result == E_OUTOFMEMORY || (result == S_OK && view.view() == named.view()))
            << "allocation " << n << ": " << result << ", " << GVZCore::GVZString(view.view()).toUTF8();
    }
}

// The door is made of two nodes that lie apart, so measuring can fail with one of them done. The
// caller's box must not then hold the extents of that one alone.
TEST(AllocationInASheet, ExtentsThatCannotAllBeMeasuredLeaveTheBoxAsItWas)
{
    using namespace TestSupport;
    const OpenPackage sheet(
        {graphics("plan", "(Node 1 0 0 10 10)(Node 2 20 20 30 30)"), objects("plan", instance("door", "1,2"))});
    ASSERT_EQ(sheet.load(), S_OK);
    ObjectFramework::InstanceTree* tree = nullptr;
    ASSERT_EQ(sheet->getInstanceTree(&tree), S_OK);
    const GVZCore::GVZString parameter = u"instance,plan,1";
    std::set<ObjectFramework::Observable*> found;
    ASSERT_TRUE(sheet->findObservablesFromParam(&parameter, &found));
    ObjectFramework::Observable* door = *found.begin();
    bool struck = true;
    for (std::size_t n = 1; struck; ++n) {
        // No coordinate of the nodes is negative, so -1 marks a side that was not written. A box
        // of 0, 0, 10, 10 after a failure would be the first node's.
        std::array<double, 4> box{-1, -1, -1, -1};
        bool any = false;
        const HRESULT result =
            answerWithout(n, struck, [&] { return sheet->getObservableExtents(door, box.data(), &any); });
        if (FAILED(result)) {
            EXPECT_FALSE(any) << "allocation " << n << ": " << result;
            EXPECT_THAT(box, testing::Each(-1)) << "allocation " << n << ": " << result;
        } else {
            // Success has to say that something was measured; the box itself is compared only
            // after a failure.
            EXPECT_TRUE(any) << "allocation " << n;
        }
    }
}

} // namespace
} // namespace Robustness
