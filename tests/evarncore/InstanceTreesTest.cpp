/*
 * Exercises the instance trees that a sheet builds from its definition resources and the
 * observables it caches from the package's content. Each test describes a package as text
 * resources, opens it, and reads the outcome back as the labels of the tree or as the property
 * values of the observables that a parameter finds. Asking for a tree builds it when there is
 * none, so the order in which a test asks, loads, replaces and releases matters. The later tests
 * enter the sheet again from destruction handlers, and from a second thread while it loads.
 */
#include "evarncore/K2DObservableCacheImpl.h"
#include "evarncore/OpenPackage.h"
#include "evarncore/messages/SectionMessages.h"
#include "gvz/package/Section.h"
#include "objectframework/PropertiesCollector.h"
#include "support/Outline.h"

#include <future>
#include <utility>

namespace TestSupport {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;
using Texts = std::vector<std::string>;

// The instances and the parameters of the tests refer to these nodes by number, as in
// "instance,plan,2" for the second node of the graphics "plan".
constexpr char kNodes[] = "(Node 1 0 0 10 10)(Node 2 20 0 30 10)(Node 3 40 0 50 10)";

/// The labels of the standard tree, or what stands in the way.
std::string objectsOf(ZrSection& sheet)
{
    InstanceTree* tree = nullptr;
    const HRESULT result = sheet.getInstanceTree(&tree);
    // Three outcomes stay distinct: a failure gives its code, S_OK with a null tree gives "no
    // tree", and a tree without objects gives an empty string.
    if (result != S_OK)
        return result == E_FAIL ? "E_FAIL" : std::to_string(result);
    return tree ? outline(*tree->getRoot()) : "no tree";
}

/// Each property of each observable that `parameter` finds, as its value.
Texts find(ZrSection& sheet, const GVZString& parameter)
{
    // The null entry makes the check below catch a search that finds nothing but leaves the
    // caller's set as it was: the result would be false while the set still had one element.
    std::set<Observable*> found = {nullptr};
    const bool any = sheet.findObservablesFromParam(&parameter, &found);
    EXPECT_EQ(any, !found.empty());

    ObservableUtility::PropertiesCollector collector;
    for (Observable* observable : found)
        ObservableUtility().getProperties(observable, &collector);
    Texts values;
    for (const GVZProperty& property : collector.getProperties())
        values.push_back(property.value().toUTF8());
    // The set is ordered by address, which can differ from run to run, so the values are sorted to
    // compare with fixed lists. Capitals sort before small letters.
    std::ranges::sort(values);
    return values;
}

ResourceText named(std::string id, ResourceText resource)
{
    resource.id = std::move(id);
    return resource;
}

/// For the global section: the object "shared", which lends its name to its instances.
ResourceText sharedObject()
{
    return {"Resource", "library", "object definition", "text/xml",
            "<ObjectDefinition><Objects><Object id='shared'><Properties>" + property("name", "Shared") +
                "</Properties></Object></Objects></ObjectDefinition>"};
}

// The instance has no name of its own, so the label "Shared" in a tree proves that the definition
// in the global section was used.
const std::string kSharedInstance = "<Instance id='i' object='shared' nodes='1'/>";

/// A sheet whose graphics "plan" draw two objects of the package's content.
PackageText sheetWithContent(std::vector<ResourceText> more = {})
{
    more.push_back(graphics("plan", kNodes));
    // Puts the door on node 1 and the hinge on node 2 of "plan", and leaves node 3 free for a
    // test's own definition. Each renderableRef has to match the id of an Object in the content
    // library below.
    more.push_back({"Resource", "instances", "content definition", "text/xml",
                    "<SectionContent><Instances><Instance id='d' renderableRef='door' node='1'/>"
                    "<Instance id='h' renderableRef='hinge' node='2'/></Instances></SectionContent>",
                    "contentIds='c' parentObjectId='plan'"});
    return {.sheets = {{more}},
            .contentLibrary = "<Entities><Entity id='e'/></Entities><Objects><Object id='door' entityRef='e'>" +
                              property("kind", "door") + "</Object><Object id='hinge' entityRef='e'>" +
                              property("kind", "hinge") + "</Object></Objects>"};
}

TEST(InstanceTreesTest, TheTreeHoldsTheDefinitionsOfEveryGraphic)
{
    const ResourceText plan = graphics("plan", kNodes);
    const ResourceText site = graphics("site", kNodes, "2d vector overlay");
    const ResourceText door = objects("plan", instance("door", "1"));
    // Stays listed under "site" but loses its content, so the sheet finds a definition that it
    // cannot read. That must fail the whole tree, not just leave the document out.
    ResourceText missing = objects("site", "");
    missing.content.reset();

    const struct
    {
        const char* name;
        std::vector<ResourceText> resources;
        std::string labels;
        // The entries expected in the observable cache, which can be fewer than the labels: "bare"
        // stands in the tree but has no node, so its row has two labels and one object. Zero also
        // marks the rows in which no tree is built.
        std::size_t objects = 0;
    } cases[] = {
        {"no definition", {plan}, "no tree"},
        {"two documents of one parent",
         {plan, door, named("more", objects("plan", instance("wall", "2")))},
         "door wall",
         2},
        {"two parents", {plan, site, door, objects("site", instance("fence", "1"))}, "door fence", 2},
        {"a parent that is not there", {plan, door, objects("lost", instance("ghost", "1"))}, "door", 1},
        {"no parent", {plan, objects("", instance("ghost", "1"))}, "no tree"},
        {"markups only", {plan, objects("plan", instance("note", "1"), "markup object definition")}, "no tree"},
        {"a broken second document", {plan, site, door, objects("site", "<Instance")}, "E_FAIL"},
        {"a missing document", {plan, site, door, missing}, "E_FAIL"},
        {"an instance without nodes",
         {plan, objects("plan", instance("door", "1") + instance("bare", ""))},
         "door bare",
         1},
        {"a parent that is no stream", {image("photo"), objects("photo", instance("door", "1"))}, "E_FAIL"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        OpenPackage package(PackageText{{{row.resources}}});
        EXPECT_EQ(objectsOf(package.sheet()), row.labels);
        // The second answer must match the first in every row. A failed build that left a partial
        // tree behind would show here as labels in place of E_FAIL.
        EXPECT_EQ(objectsOf(package.sheet()), row.labels) << "when asked again";

        const bool built = row.objects > 0;
        InstanceTreeData* data = nullptr;
        // The data can be had even when the tree is absent or failed. Its role is set then too,
        // and only the definition and the filter depend on a finished build.
        ASSERT_EQ(package->getInstanceTreeData(&data), S_OK);
        EXPECT_EQ(data->role, u"object definition");
        EXPECT_EQ(data->objectDefinition != nullptr, built);
        EXPECT_EQ(data->filter != nullptr, built);
        package->releaseMarkupInstanceTree();
        // Counted after the markup tree is released, which must not take the standard tree's
        // entries with it.
        EXPECT_EQ(package->getObservableCache()->getTokenMap().size(), row.objects);
    }
}

TEST(InstanceTreesTest, ParentsThatShareAnObjectIdHaveTheirDocumentsReadOnce)
{
    OpenPackage package({graphics("plan", kNodes), graphics("twin", kNodes)});
    package.resource(u"twin").setObjectID(u"plan");

    // Counts how often its stream is opened. Each opening gives a fresh stream over the same text,
    // so without the counter a second read would look like any other success.
    struct CountedDocument : GVZResource
    {
        std::unique_ptr<GVZInputStream> getInputStream(bool) override
        {
            ++reads;
            return streamOver(*objects("plan", instance("door", "1")).content);
        }
        int reads = 0;
    };
    auto document = std::make_unique<CountedDocument>();
    document->setRole(Role::kObjectDefinition);
    document->setHRef(u"counted");
    document->setParentObjectID(u"plan");
    // Taken before the move, because the section owns the document afterwards. The object itself
    // stays where it is, so the reference holds for as long as the section keeps the document.
    const int& reads = document->reads;
    package->getToolkitSection()->addResource(std::move(document));

    EXPECT_EQ(objectsOf(package.sheet()), "door");
    // Two graphics now answer to the ID "plan", and reading per graphic instead of per ID would
    // give 2.
    EXPECT_EQ(reads, 1);
}

TEST(InstanceTreesTest, AParameterFindsObservablesBeforeAndAfterTheLoad)
{
    // The door sits on two nodes, so a parameter that names both must still find it once. The
    // instance "odd" uses node 0, to catch texts that are read as zero.
    OpenPackage package({graphics("plan", kNodes), objects("plan", instance("door", "1 2") + instance("odd", "0")),
                         graphics("site", kNodes), objects("site", instance("fence", "1"))});
    ASSERT_EQ(package->buildInstanceTrees(), S_OK);

    // Semicolons part the entries and commas their fields. Empty entries and fields are skipped,
    // and a number is read from the start of its text, so " +1st" is 1 and "none" is 0, which
    // finds "odd". An entry with too few or too many fields, or with a capital in "Instance",
    // finds nothing but does not stop the entries after it.
    const std::pair<const char16_t*, Texts> cases[] = {
        {u"instance,plan,1;instance,site,1", {"door", "fence"}},
        {u"instance,plan,1;instance,plan,2", {"door"}},
        {u";;instance,,site,, +1st,;", {"fence"}},
        {u"instance,plan,none", {"odd"}},
        {u"instance,plan;instance,plan,1,1;Instance,plan,1;instance,site,1", {"fence"}},
        {u"instance,site,2;instance,lost,1", {}},
        {u"", {}},
    };
    // The first round has only the trees to search, the second also a loaded scene. Both must give
    // the same answers.
    for (const bool loaded : {false, true}) {
        if (loaded) {
            ASSERT_EQ(package.load(), S_OK);
        }
        for (const auto& [parameter, labels] : cases)
            EXPECT_EQ(find(package.sheet(), parameter), labels) << GVZString(parameter).toUTF8() << ", " << loaded;
    }
}

TEST(InstanceTreesTest, ContentIsCachedOnceAndLeadsToTheScenesNodes)
{
    PackageText text =
        sheetWithContent({{"ContentPresentationResource", "presentation", "content presentation", "text/xml",
                           "<ContentPresentation><Presentations><Presentation id='P'><Views>"
                           "<View id='v'><Nodes><Node id='n' label='Walls'/></Nodes></View>"
                           "</Views></Presentation></Presentations></ContentPresentation>"}});
    OpenPackage package(text);
    ASSERT_EQ(package.load(), S_OK);
    // Content gives this sheet no tree, yet its observables are cached. Asking again must not add
    // them a second time, so the count stays at two, the door and the hinge.
    for (int request = 0; request < 3; ++request) {
        EXPECT_EQ(objectsOf(package.sheet()), "no tree") << "the sheet names no presentation";
        EXPECT_EQ(package->getObservableCache()->getTokenMap().size(), 2U);
    }
    EXPECT_THAT(find(package.sheet(), u"instance,plan,1;instance,plan,2"), ElementsAre("door", "hinge"));

    // Only the hinge uses node 2, so nodes 1 and 3 must stay without highlight.
    ASSERT_EQ(package->highlightObservable(package->getObservableCache()->findByNode(u"plan", 2)), S_OK);
    for (const auto& node : package.contents().nodes)
        EXPECT_EQ(node.highlighted, node.id == 2);
}

TEST(InstanceTreesTest, ContentAndDefinitionsStandSideBySide)
{
    PackageText text = sheetWithContent({objects("plan", instance("wall", "3"))});
    {
        OpenPackage package(text);
        EXPECT_EQ(objectsOf(package.sheet()), "wall");
        // The door comes from the content and the wall from the sheet's own definition. A
        // parameter finds both, although the tree above lists the wall alone.
        EXPECT_THAT(find(package.sheet(), u"instance,plan,1;instance,plan,3"), ElementsAre("door", "wall"));
    }

    // Cut-off XML in the library fails the standard tree, even though the sheet's own definition
    // of the wall can be read.
    text.contentLibrary = "<Objects";
    OpenPackage broken(text);
    EXPECT_EQ(objectsOf(broken.sheet()), "E_FAIL");
    EXPECT_EQ(broken->buildInstanceTrees(), E_FAIL);
    InstanceTree* markups = nullptr;
    EXPECT_EQ(broken->getMarkupInstanceTree(&markups), S_OK) << "markups do not depend on the content";
}

TEST(InstanceTreesTest, AReadyGlobalSectionRebuildsTheTreeUnlessThatFails)
{
    OpenPackage package(PackageText{.sheets = {{{graphics("plan", kNodes), objects("plan", kSharedInstance)}}},
                                    .global = SectionText{{sharedObject()}}});
    package.note<ObjectDefinitionChangedMessage>([](auto&) { return "changed"; });
    // Announces the global section and returns the tree that the sheet holds afterwards. Asking
    // for the tree also builds the first one, so the first call has nothing to rebuild when the
    // message arrives and the second call has.
    const auto treeAfterReady = [&] {
        package->dispatch(GVZAppEVarnGlobalSectionReadyMessage(&package.global()));
        InstanceTree* tree = nullptr;
        EXPECT_EQ(package->getInstanceTree(&tree), S_OK);
        EXPECT_EQ(objectsOf(package.sheet()), "Shared");
        EXPECT_THAT(find(package.sheet(), u"instance,plan,1"), ElementsAre("Shared"));
        return tree;
    };

    const InstanceTree* first = treeAfterReady();
    EXPECT_THAT(package.heard(), IsEmpty()) << "there was no tree to rebuild";
    const InstanceTree* second = treeAfterReady();
    // Compares addresses only. The rebuild has replaced the first tree, so nothing may be read
    // through that pointer.
    EXPECT_NE(second, first);
    // Reading the notes must also clear them, as the check after the failed rebuild expects none.
    EXPECT_THAT(package.heard(), ElementsAre("changed"));

    // A definition with a role but no content makes the next rebuild fail. The sheet must then
    // keep the tree it has, at the same address and with the same labels, and send no message.
    auto unreadable = std::make_unique<GVZResource>();
    unreadable->setRole(Role::kObjectDefinition);
    package.global().getToolkitSection()->addResource(std::move(unreadable));
    EXPECT_EQ(treeAfterReady(), second);
    EXPECT_THAT(package.heard(), IsEmpty());
}

TEST(InstanceTreesTest, TheHostReplacesAndReleasesTheTree)
{
    OpenPackage package({graphics("plan", kNodes), objects("plan", instance("door", "1"))});
    EXPECT_EQ(package->getInstanceTree(nullptr), E_INVALIDARG);
    EXPECT_EQ(package->getInstanceTreeData(nullptr), E_INVALIDARG);
    InstanceTreeData* data = nullptr;
    // The pointer is fetched once and read again after each step below, because the sheet changes
    // this data in place.
    ASSERT_EQ(package->getInstanceTreeData(&data), S_OK);
    ASSERT_NE(data->objectDefinition, nullptr);

    // Puts an empty tree in place of the built one. The definition and the observables go with the
    // old tree, while the filter is there for the new one.
    EXPECT_NE(package->createStandardInstanceTree(), nullptr);
    EXPECT_EQ(objectsOf(package.sheet()), "");
    EXPECT_EQ(data->objectDefinition, nullptr);
    EXPECT_NE(data->filter, nullptr);
    EXPECT_THAT(find(package.sheet(), u"instance,plan,1"), IsEmpty());

    EXPECT_EQ(package->releaseInstanceTree(), S_OK);
    EXPECT_EQ(data->filter, nullptr);
    // With no tree left, asking builds one from the resources again, so the host's empty tree does
    // not last beyond its release.
    EXPECT_EQ(objectsOf(package.sheet()), "door");

    package->release();
    // A released sheet refuses to give a tree, but a search on it just finds nothing.
    EXPECT_EQ(objectsOf(package.sheet()), "E_FAIL");
    EXPECT_THAT(find(package.sheet(), u"instance,plan,1"), IsEmpty());
}

TEST(InstanceTreesTest, AHandlerOfADyingNodeMayAskForTheTree)
{
    // The host hears of each node that goes, and may ask for the tree from there, while the old one is taken down.
    const struct
    {
        const char* name;
        HRESULT (*release)(ZrSection&);
        // The answer the handler gets in the middle of the step, while `after` is the answer once
        // the step is done. When the tree is released, the question itself builds a new one, hence
        // the same labels in both.
        std::string asked;
        std::string after;
    } cases[] = {
        {"the tree is released", [](ZrSection& sheet) { return sheet.releaseInstanceTree(); }, "door wall",
         "door wall"},
        {"the sheet is released", [](ZrSection& sheet) { return sheet.release(); }, "E_FAIL", "E_FAIL"},
        // The empty tree is already in place, and no definition stays behind with it.
        {"the tree is replaced",
         [](ZrSection& sheet) { return sheet.createStandardInstanceTree() ? S_OK : E_OUTOFMEMORY; }, "", ""},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        OpenPackage package({graphics("plan", kNodes), objects("plan", instance("door", "1") + instance("wall", "2"))});
        InstanceTree* tree = nullptr;
        ASSERT_EQ(package->getInstanceTree(&tree), S_OK);
        std::vector<std::string> asked;
        // Listens to the first node alone, so the end of the old tree adds one entry to `asked`
        // although two nodes die.
        const Listener<InstanceDestructionMessage> listener(
            *tree->getRoot()->getChildren().value(0),
            [&](InstanceDestructionMessage&) { asked.push_back(objectsOf(package.sheet())); });

        EXPECT_EQ(row.release(package.sheet()), S_OK);
        EXPECT_THAT(asked, ElementsAre(row.asked));
        EXPECT_EQ(objectsOf(package.sheet()), row.after);
        if (row.after != "E_FAIL") {
            const bool built = !row.after.empty();
            const Texts labels = built ? Texts{"door", "wall"} : Texts{};
            // A tree built from within the handler must keep its observables. If the rest of the
            // teardown cleared the cache by node, it would remove the new entries along with the
            // old.
            EXPECT_EQ(find(package.sheet(), u"instance,plan,1;instance,plan,2"), labels);
            InstanceTreeData* data = nullptr;
            ASSERT_EQ(package->getInstanceTreeData(&data), S_OK);
            EXPECT_EQ(data->objectDefinition != nullptr, built);
        }
    }
}

TEST(InstanceTreesTest, TheTreeThatReplacesAnotherIsTheOneTheSheetHoldsOnceItsNodesAreGone)
{
    // A handler of a node of the old tree may in turn release or replace the tree that stands in its place.
    const struct
    {
        const char* name;
        void (*handle)(ZrSection&);
        // Whether a tree is still in place after the handler has run.
        bool held;
    } cases[] = {
        {"released", [](ZrSection& sheet) { sheet.releaseInstanceTree(); }, false},
        {"replaced", [](ZrSection& sheet) { sheet.createStandardInstanceTree(); }, true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        OpenPackage package({graphics("plan", kNodes), objects("plan", instance("door", "1") + instance("wall", "2"))});
        InstanceTree* tree = nullptr;
        ASSERT_EQ(package->getInstanceTree(&tree), S_OK);
        bool handled = false;
        const Listener<InstanceDestructionMessage> listener(*tree->getRoot()->getChildren().value(0),
                                                            [&](InstanceDestructionMessage&) {
                                                                // The flag is set before the handler acts, so a
                                                                // further call that arrives while it works does
                                                                // nothing.
                                                                if (!std::exchange(handled, true))
                                                                    row.handle(package.sheet());
                                                            });

        // The call must not return the tree it made if the handler has since removed it. It gives
        // null when the handler released that tree, and the handler's own tree when it was
        // replaced.
        InstanceTree* replaced = package->createStandardInstanceTree();
        EXPECT_TRUE(handled);
        if (!row.held) {
            EXPECT_EQ(replaced, nullptr);
            // Asking for the tree here would build a new one and say nothing about the released
            // one.
            continue;
        }
        InstanceTree* held = nullptr;
        ASSERT_EQ(package->getInstanceTree(&held), S_OK);
        EXPECT_EQ(replaced, held);
        EXPECT_EQ(objectsOf(package.sheet()), "");
    }
}

TEST(InstanceTreesTest, TreesComeAndGoWhileAnotherThreadLoads)
{
    std::vector<ResourceText> resources = {
        graphics("notes", kNodes, "2d vector markup"),
        objects("notes", instance("note", "1", property("Status", "Done")), "markup object definition")};
    for (int i = 0; i < 20; ++i) {
        const std::string id = "part" + std::to_string(i);
        resources.push_back(graphics(id, kNodes));
        resources.push_back(objects(id, instance(id, "1 2 3")));
    }
    OpenPackage package(sheetWithContent(resources));
    package->setMarkupVisible(true);
    package->setMarkupStatusDisplay(true);

    // The future is declared after the package and so is destroyed first. As it comes from
    // std::async, its destructor waits for the thread, which therefore never outlives the package
    // it uses.
    auto loading = std::async(std::launch::async, [&] {
        for (int load = 0; load < 5; ++load) {
            package->clearScene();
            EXPECT_EQ(package.load(), S_OK);
        }
    });
    // The body runs at least once, even if the loads are over before the first check. The wait of
    // zero seconds only polls.
    do {
        package->releaseInstanceTree();
        package->releaseMarkupInstanceTree();
        // Both trees have just been released, so they are built here before the search. The other
        // thread may be loading at the same moment, and the result must be the same either way.
        EXPECT_EQ(package->buildInstanceTrees(), S_OK);
        // Four values from three observables: the note has a Status property beside its name, and
        // "Done" is its value.
        EXPECT_THAT(find(package.sheet(), u"instance,part7,2;instance,plan,1;instance,notes,1"),
                    UnorderedElementsAre("part7", "door", "note", "Done"));
    } while (loading.wait_for(std::chrono::seconds(0)) != std::future_status::ready);
}

} // namespace
} // namespace TestSupport
