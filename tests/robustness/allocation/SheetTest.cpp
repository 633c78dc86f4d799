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

namespace Robustness {
namespace {

TEST(AllocationInASheet, AnOperationWithoutAResultCodeThrows)
{
    const std::unique_ptr<ZrEVarnSection> sheet(ZrEVarnSection::create(false));
    const auto withoutMemory = [](auto operation) {
        return TestSupport::thrownBy([&] {
            const FailingAllocation failure(1, Shortage::kPassing);
            operation();
        });
    };

    constexpr char kNoTree[] =
        "GVZMemoryException: Unable to create an InstanceTree or unable to create an ObjectDefinitionFilter";
    EXPECT_EQ(withoutMemory([&] { sheet->createStandardInstanceTree(); }), kNoTree);
    EXPECT_EQ(withoutMemory([&] { sheet->createMarkupInstanceTree(); }), kNoTree);

    const GVZCore::GVZString parameter = u"instance,plan,1";
    std::set<ObjectFramework::Observable*> found;
    EXPECT_EQ(withoutMemory([&] { sheet->findObservablesFromParam(&parameter, &found); }),
              "GVZMemoryException: Out of memory allocating param buffer.");
}

TEST(AllocationInASheet, ATreeThatCannotBeReplacedLeavesNone)
{
    PackageOnDisk package{objectsPackage()};
    Host::Viewer viewer{package.file(), kPassword};
    ZrEVarnSection& section = viewer.sheets().front().section();
    const GVZCore::GVZString door = u"instance,apage,1";
    bool struck = true;
    for (std::size_t n = 1; struck; ++n) {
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
            const FailingAllocation failure(n, Shortage::kPassing);
            bool made = false;
            try {
                made = section.createStandardInstanceTree() != nullptr;
            } catch (const GVZCore::GVZMemoryException&) {
            }
            struck = failure.struck();
            return made;
        }();
        // Neither the empty tree nor the lack of one holds the door.
        std::set<ObjectFramework::Observable*> found;
        EXPECT_FALSE(section.findObservablesFromParam(&door, &found))
            << "allocation " << n << (replaced ? ": replaced" : ": not replaced");
    }
}

/// The sheet of the drawing package in a viewer, once loaded.
struct LoadedDrawing
{
    PackageOnDisk package{drawingPackage()};
    Host::Viewer viewer{package.file(), kPassword};
    Host::Sheet& sheet = viewer.sheets().front();
    HRESULT loaded = sheet.load();
    ZrEVarnSection& section = sheet.section();
};

TEST(AllocationInASheet, LinksThatStayShownFailTheRequestToStopHighlightingThem)
{
    // The paper keeps its own colour, so no contrast puts the links right behind the request.
    LoadedDrawing drawing;
    ASSERT_EQ(drawing.loaded, S_OK);
    Host::Sheet& sheet = drawing.sheet;
    ZrEVarnSection& section = drawing.section;
    ASSERT_FALSE(sheet.contents().links.empty());
    bool struck = true;
    for (std::size_t n = 1; struck; ++n) {
        ASSERT_EQ(section.highlightLinks(true), S_OK);
        const HRESULT result = [&] {
            const FailingAllocation failure(n, Shortage::kPassing);
            const HRESULT answered = section.highlightLinks(false);
            struck = failure.struck();
            return answered;
        }();
        const auto links = sheet.contents().links;
        const bool hidden = std::ranges::none_of(links, [](const auto& link) { return link.shown; });
        EXPECT_TRUE(result == E_OUTOFMEMORY || (result == S_OK && hidden)) << "allocation " << n << ": " << result;
    }
}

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
        ASSERT_EQ(section.setViewString(rectangle.get()), S_OK);
        const HRESULT result = [&] {
            const FailingAllocation failure(n, Shortage::kPassing);
            const HRESULT answered = section.setViewString(named.get());
            struck = failure.struck();
            return answered;
        }();
        CComBSTR view;
        ASSERT_EQ(section.getViewString(view.put()), S_OK);
        EXPECT_TRUE(result == E_OUTOFMEMORY || (result == S_OK && view.view() == named.view()))
            << "allocation " << n << ": " << result << ", " << GVZCore::GVZString(view.view()).toUTF8();
    }
}

} // namespace
} // namespace Robustness
