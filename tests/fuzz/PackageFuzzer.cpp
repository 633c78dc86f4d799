// The input is a package in parts: the preamble is its header, and each part an entry. It is opened, its sheets are
// loaded and asked what a host asks, and its model is written.

#include "evarncore/K2DObservableCacheImpl.h"
#include "fuzz/Harness.h"
#include "fuzz/Parts.h"
#include "gvz/package/Manifest.h"
#include "gvz/package/Role.h"
#include "host/viewer/Viewer.h"
#include "objectframework/InstanceTree.h"
#include "objectframework/ObservableFactory.h"
#include "objectframework/PropertiesCollector.h"
#include "platform/com/Bstr.h"
#include "support/Files.h"

using namespace GVZCore;
using namespace GVZToolkit;
using namespace ObjectFramework;

namespace {

// The walks need a callback for their labels. Here the walk itself is the test, so the labels are
// dropped.
void ignoreLabel(const GVZString&, std::size_t) {}

// The answers are not checked. What counts is that each request returns without an exception,
// whatever the observable is.
void examine(ZrEVarnSection& section, Observable* observable)
{
    ObservableUtility::PropertiesCollector properties;
    ObservableUtility().getProperties(observable, &properties);
    section.highlightObservable(observable);
    section.setObservableNodeState(observable, true);
    std::array<double, 4> box{};
    bool found = false;
    section.getObservableExtents(observable, box.data(), &found);
}

// Walks the outline as a host would, then puts the requests above to each observable that is a key
// of the tree.
void examine(ZrEVarnSection& section, InstanceTree& tree)
{
    Host::walkOutline(tree, ignoreLabel);
    for (const auto& entry : tree.getObservables())
        examine(section, entry.first);
}

void examineTrees(Host::Sheet& sheet)
{
    ZrEVarnSection& section = sheet.section();
    // Both getters have the same signature, so one loop serves them through member pointers. A
    // tree that fails to build, or is null, is passed over.
    for (const auto getTree : {&ZrSection::getInstanceTree, &ZrSection::getMarkupInstanceTree}) {
        InstanceTree* tree = nullptr;
        if (SUCCEEDED((section.*getTree)(&tree)) && tree)
            examine(section, *tree);
    }
    // The view of a presentation makes a tree of the content's elements, which no request of the host builds.
    std::unique_ptr<InstanceTree> presented;
    // When the builder refuses, `presented` stays null and the step below is skipped.
    Fuzz::succeeds([&] {
        presented = ObservableFactory::InstanceTreeBuilder::Build(
            section.getToolkitSection(), GVZToolkit::Role::kContentDefinition, u"p", {}, section.getObservableCache());
    });
    if (presented)
        examine(section, *presented);
    // The instances of a content are in no tree.
    const GVZString nodes = u"instance,page,1;instance,page,2;instance,page,3";
    // A set, so that an observable named by more than one of the nodes is examined once.
    std::set<Observable*> named;
    section.findObservablesFromParam(&nodes, &named);
    for (Observable* observable : named)
        examine(section, observable);
}

// Loads the sheet first and then asks everything, even after a failed load, since a host may still
// hold such a sheet.
void examine(Host::Sheet& sheet)
{
    ZrEVarnSection& section = sheet.section();
    const bool loaded = SUCCEEDED(sheet.load());
    // Each outcome has its own duty: a load that succeeds must have ended its page, and one that
    // fails must have reported an error.
    Fuzz::require(loaded ? sheet.contents().pageEnded : sheet.problems().hasErrors(), "a load ends or says why not");
    Fuzz::require(sheet.progress() <= 100, "progress is a percentage");

    sheet.properties();
    sheet.layerNames();
    sheet.viewNames();
    sheet.state();
    examineTrees(sheet);

    VARIANT_BOOL classic = VARIANT_FALSE;
    section.isClassic(&classic);
    GVZString thumbnail;
    section.getThumbnailFile(&thumbnail);
    std::uint32_t width = 0;
    section.getThumbnailWidth(&width);
    section.setMarkupStatusDisplay(true);
    section.setMarkupVisible(false);
    section.applyPaperColorContrast();
}

void writeModel(Host::Viewer& viewer)
{
    for (const Host::Viewer::Entry& entry : viewer.entries()) {
        // Presentations are loaded before the section is written. If they are refused, the section
        // is still written in both forms.
        Fuzz::succeeds([&] { entry.section()->loadContentPresentations(); });
        Fuzz::written(*entry.section(), Serialize::kDescriptor);
        Fuzz::written(*entry.section(), Serialize::kManifest);
    }
}

} // namespace

void Fuzz::run(std::string_view input)
{
    // Static, so one folder serves every run in the process. A file left by one input would
    // therefore also fail the runs after it.
    static const TestSupport::TempFolder folder;
    {
        // The viewer reads from this stream, so the stream is declared first and goes last.
        const auto stream = TestSupport::streamOver(Parts(input).archive());
        std::optional<Host::Viewer> viewer;
        // The password is the one archive() encrypts with, so protected entries can be opened. A
        // refused package leaves the viewer empty, and only the check for files remains.
        if (succeeds([&] { viewer.emplace(*stream, kPassword); })) {
            viewer->walkBookmarks(ignoreLabel);
            for (Host::Sheet& sheet : viewer->sheets())
                examine(sheet);
            writeModel(*viewer);
        }
    }
    // This stands after the inner block because the viewer and the stream must be gone first.
    // Files they still hold while open are no finding.
    require(folder.temporaryFiles().empty(), "no temporary file is left");
}
