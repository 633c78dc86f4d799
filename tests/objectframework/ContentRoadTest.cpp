/*
 * Builds small packages in memory, opens their section through Sheet, and follows the links from
 * presentation nodes and content elements to renderables, instances, graphics and properties. The
 * helpers at the top compose the XML; build makes an instance tree and observe wraps one content
 * element. Most expectations fix the order of the results as well as their number, since repeated
 * or circular references must not yield anything twice. The later tests use large inputs to bound
 * the cost of a walk.
 */
#include "Fixtures.h"
#include "gvz/package/Content.h"
#include "gvz/package/ContentElement.h"
#include "gvz/package/ContentManager.h"
#include "gvz/package/Instance.h"
#include "gvz/package/Role.h"
#include "support/AllocationCounts.h"

namespace ObjectFramework {
namespace {

using namespace TestSupport;
using testing::ElementsAre;
using testing::UnorderedElementsAre;

// The class reaches the door through its entity and is also named by the feature, to which the
// hinge belongs. The object "unused" has no instance in any sheet here.
const std::string kLibrary = "<Classes><Class id='class'>" + property("inherited", "I") +
                             "</Class></Classes>"
                             "<Features><Feature id='feature' classRefs='class'/></Features>"
                             "<Entities><Entity id='entity' classRefs='class'/><Entity id='plain'/></Entities>"
                             "<Objects><Object id='door' entityRef='entity'>" +
                             property("own", "O") +
                             "</Object><Object id='hinge' entityRef='plain' featureRefs='feature'/>"
                             "<Object id='unused' entityRef='plain'/></Objects>";

// The groups name themselves, each other and one member twice, so a walk that did not remember
// where it had been would never end.
constexpr char kGroups[] = "<Group id='outer' contentElementRefs='outer hinge inner inner'/>"
                           "<Group id='inner' contentElementRefs='outer entity'/>";

// These node ids are unrelated to the node numbers of the instances: nodes 2 and 3 both refer to
// the door, whose graphics are nodes 1 and 4. Node 4 names an element that does not exist.
constexpr char kPresentation[] = R"(
    <ContentPresentation><Presentations><Presentation id="P"><Views>
      <View id="first"><Nodes>
        <Node id="1" label="Walls"><Nodes>
          <ReferenceNode id="2" label="Door" contentElementRefs="door"/>
          <ReferenceNode id="3" label="Again" contentElementRefs="door"/>
        </Nodes></Node>
        <ReferenceNode id="4" label="Lost" contentElementRefs="none"><Nodes><Node id="5" label="Child"/></Nodes>
        </ReferenceNode>
      </Nodes></View>
      <View id="second"><Nodes><Node id="6" label="Only"/></Nodes></View>
    </Views></Presentation></Presentations></ContentPresentation>)";

// The graphics id becomes the resource under which the instances' nodes are looked up: instances
// of a definition with parent Q are found as nodes of Q.
std::string definition(const std::string& href, const std::string& objectID, const std::string& graphics)
{
    return "<Resource role='content definition' mime='text/xml' contentIds='c' href='" + href + "' objectId='" +
           objectID + "' parentObjectId='" + graphics + "'/>";
}

std::string instances(const std::string& list)
{
    return "<SectionContent><Instances>" + list + "</Instances></SectionContent>";
}

/// A sheet that lists `resources`, without their entries, in a package with the library.
PackageBuilder packageWith(const std::string& resources, const std::string& groups = {})
{
    PackageBuilder builder;
    builder.manifestChildren("<Contents><Content href='c.content.xml'/></Contents>")
        .section({.name = "s", .descriptor = "<Page><Resources>" + resources + "</Resources></Page>"})
        .add("c.content.xml", "<Content>" + kLibrary + "<Groups>" + groups + "</Groups></Content>");
    return builder;
}

/// A sheet with three content definitions: two for the graphics R and Q, and one without instances.
PackageBuilder package(const std::string& groups = kGroups)
{
    return packageWith(definition("s/a", "a", "R") + definition("s/empty", "empty", "R") + definition("s/b", "b", "Q") +
                           "<ContentPresentationResource role='content presentation' mime='text/xml' href='s/p'/>",
                       groups)
        .add("s/a", instances("<Instance id='d1' renderableRef='door' node='1'/>"
                              "<Instance id='h' renderableRef='hinge' node='2'/>"
                              "<Instance id='f' renderableRef='feature' node='3'/>"))
        .add("s/empty", instances(""))
        .add("s/b", instances("<Instance id='d2' renderableRef='door' node='4'/>"))
        .add("s/p", kPresentation);
}

// The cache may be null, in which case the tree is built without one.
std::unique_ptr<InstanceTree> build(const Sheet& sheet, const GVZString& presentation, const GVZString& view,
                                    ObservableCache* cache)
{
    return TreeBuilder::Build(sheet.section, Role::kContentDefinition, presentation, view, cache);
}

std::unique_ptr<Observable> observe(const Sheet& sheet, const GVZString& id)
{
    GVZContentManager* manager = sheet.section->getContentManager();
    // The content has to be loaded before its elements can be looked up.
    manager->getContent()->load();
    return ObservableFactory::ContentElementBuilder::Build(manager->getContent()->getElement(id), manager);
}

TEST(ContentRoadTest, BuildsTheChosenView)
{
    const Sheet sheet(package());
    const struct
    {
        const char16_t* presentation;
        const char16_t* view;
        const char* tree;
    } cases[] = {
        {u"P", u"", "Walls(Door Again) Lost(Child)"},
        {u"P", u"second", "Only"},
        {u"P", u"none", ""},
        {u"none", u"", "no tree"},
        {u"", u"", "no tree"},
    };
    // One cache serves all the rows, so instances cached again by a later build would raise the
    // count above four.
    NodeCache cache;
    // An empty view name picks the first view. An unknown view still gives a tree, though an empty
    // one, whereas an unknown or empty presentation gives none.
    for (const auto& row : cases) {
        const auto tree = build(sheet, row.presentation, row.view, &cache);
        EXPECT_EQ(tree ? outline(*tree->getRoot()) : "no tree", row.tree);
        EXPECT_EQ(cache.getTokenMap().size(), 4U) << "each instance is cached once, however often it is built";
    }
    EXPECT_EQ(TreeBuilder::Build(sheet.section, {}, u"P", {}, &cache), nullptr);
}

TEST(ContentRoadTest, RepeatedIdsDoNotMultiplyTheObservables)
{
    // All four instances share one id, and both definitions share one object id, so neither can
    // tell the instances apart. Only the nodes 1 and 2 differ within an entry.
    const std::string namesakes = instances("<Instance id='i' renderableRef='door' node='1'/>"
                                            "<Instance id='i' renderableRef='door' node='2'/>");
    const Sheet sheet(packageWith(definition("s/a", "same", "R") + definition("s/b", "same", "Q"))
                          .add("s/a", namesakes)
                          .add("s/b", namesakes));
    NodeCache cache;
    // Repeating the request shows that the count does not grow from one build to the next.
    for (int request = 0; request < 3; ++request) {
        build(sheet, {}, {}, &cache);
        EXPECT_EQ(cache.getTokenMap().size(), 2U);
    }
    EXPECT_THAT(graphicsIDsOf(observe(sheet, u"door").get(), sheet.section), ElementsAre(1, 2));
}

TEST(ContentRoadTest, AnElementLeadsToItsOwnInstancesWhereOthersOfOtherResourcesShareTheirIds)
{
    const Sheet sheet(packageWith(definition("s/a", "a", "R") + definition("s/b", "b", "Q"))
                          .add("s/a", instances("<Instance id='i' renderableRef='door' node='1'/>"))
                          .add("s/b", instances("<Instance id='i' renderableRef='hinge' node='5'/>")));
    NodeCache cache;
    build(sheet, {}, {}, &cache);
    // Both instances are called "i". If the id alone decided, the door would also lead to node 5
    // of Q, or the hinge to node 1 of R.
    for (const auto& [element, node, resource] : {std::tuple(u"door", u"1", u"R"), std::tuple(u"hinge", u"5", u"Q")}) {
        const auto observable = observe(sheet, element);
        ObservableUtility::GraphicsCollector graphics;
        ObservableUtility().getGraphics(observable.get(), &cache, &graphics, sheet.section);
        EXPECT_THAT(graphics.getGraphics(), ElementsAre(cache.find(node, resource))) << GVZString(element).toUTF8();
    }
}

TEST(ContentRoadTest, ADefinitionWithoutAnObjectIdLeadsToNoInstances)
{
    // The third definition has an empty object id and no instances. The door must still reach i
    // and j once each, through the two definitions that have an id.
    const Sheet sheet(
        packageWith(definition("s/a", "a", "R") + definition("s/b", "b", "Q") + definition("s/none", "", "R"))
            .add("s/none", instances(""))
            .add("s/a", instances("<Instance id='i' renderableRef='door' node='1'/>"))
            .add("s/b", instances("<Instance id='j' renderableRef='door' node='5'/>")));
    ObservableUtility::InstanceCollector collected;
    ObservableUtility().getInstances(observe(sheet, u"door").get(), &collected, sheet.section);
    std::vector<std::u16string_view> ids;
    for (const GVZInstance* instance : collected.getInstances())
        ids.push_back(instance->id().view());
    EXPECT_THAT(ids, ElementsAre(u"i", u"j")) << "an empty id names no resource, not every one";
}

TEST(ContentRoadTest, ANodeLeadsToItsPropertiesAndGraphicsUntilTreeAndCacheGo)
{
    const Sheet sheet(package());
    // Tree and cache both deal with the same observables, so either one must survive the other's
    // end.
    for (const bool cacheGoesFirst : {false, true}) {
        auto cache = std::make_unique<NodeCache>();
        auto tree = build(sheet, u"P", {}, cache.get());
        InstanceTreeNode::Children& top = tree->getRoot()->getChildren();
        // The first top node is "Walls", and its first child is "Door".
        Observable* door = top.lookup(0)->getChildren().lookup(0)->getObservable();
        EXPECT_EQ(top.lookup(1)->getObservable(), nullptr);
        // "Door" and "Again" refer to the same element and share one observable, which leaves a
        // single key.
        EXPECT_THAT(tree->getObservables(), ElementsAre(testing::Key(door)));

        ObservableUtility::GraphicsCollector graphics;
        ObservableUtility().getGraphics(door, cache.get(), &graphics, sheet.section);
        EXPECT_THAT(graphics.getGraphics(), ElementsAre(cache->find(u"1", u"R"), cache->find(u"4", u"Q")));
        ObservableUtility::ResourceIDCollector resources;
        ObservableUtility().getResourceIDs(door, cache.get(), &resources, sheet.section);
        EXPECT_THAT(resources.getResourceIDs(), ElementsAre(u"R", u"Q"));
        // The element and one of its graphics lead to the same properties: "own" from the object,
        // "inherited" from the class behind its entity.
        for (Observable* observable : {door, cache->find(u"4", u"Q")})
            EXPECT_THAT(propertiesOf(observable), UnorderedElementsAre("own=O", "inherited=I"));

        // Without this reset the tree would go first in both rounds.
        if (cacheGoesFirst)
            cache.reset();
        tree.reset();
    }
}

TEST(ContentRoadTest, EachKindOfElementStandsForItsRenderablesAndTheirInstances)
{
    struct Renderables : ObservableRenderableProvider
    {
        void add(GVZRenderable* renderable) override { ids += renderable->id().toUTF8() + " "; }
        std::string ids;
    };
    const struct
    {
        const char16_t* element;
        const char* renderables;
        // Instances come resource by resource, and within each in the order of the walk. For the
        // class, s/a gives door 1, feature 3 and its hinge 2, then s/b gives door 4. The hinge
        // belongs to the feature's instances although the feature alone is listed as renderable.
        std::vector<std::uint32_t> nodes;
    } cases[] = {
        {u"door", "door ", {1, 4}},
        {u"unused", "unused ", {}},
        {u"feature", "feature ", {3, 2}},
        {u"entity", "door ", {1, 4}},
        {u"class", "door feature ", {1, 3, 2, 4}},
        {u"outer", "hinge door ", {2, 1, 4}},
    };
    const Sheet sheet(package());
    for (const auto& row : cases) {
        const auto observable = observe(sheet, row.element);
        Renderables renderables;
        ObservableUtility().getRenderables(observable.get(), &renderables);
        EXPECT_EQ(renderables.ids, row.renderables);
        EXPECT_EQ(graphicsIDsOf(observable.get(), sheet.section), row.nodes) << row.renderables;
    }
}

TEST(ContentRoadTest, AnElementThatIsReachedAgainAddsNothingMore)
{
    // One object receives both walks; the argument type selects the overload, so the two lists
    // stay apart.
    struct Handed : ObservableInstanceProvider, ObservableRenderableProvider
    {
        void add(GVZInstance* instance) override { nodes.push_back(static_cast<std::uint32_t>(instance->node())); }
        void add(GVZRenderable* renderable) override { renderables.push_back(renderable->id().toUTF8()); }
        std::vector<std::uint32_t> nodes;
        std::vector<std::string> renderables;
    };
    // Three times "class" gives "class class class"; the first name is added without a leading
    // blank.
    const auto repeated = [](const std::string& id, int times) {
        std::string list = id;
        for (int i = 1; i < times; ++i)
            list += " " + id;
        return list;
    };
    const struct
    {
        std::string groups;
        std::vector<std::string> renderables;
        std::vector<std::uint32_t> nodes;
    } cases[] = {
        {"<Group id='g' contentElementRefs='door hinge door'/>", {"door", "hinge"}, {1, 2, 4}},
        {"<Group id='g' contentElementRefs='class entity class'/>", {"door", "feature"}, {1, 3, 2, 4}},
        // The hinge is an object of the feature too.
        {"<Group id='a' contentElementRefs='door'/><Group id='b' contentElementRefs='door'/>"
         "<Group id='g' contentElementRefs='a hinge b feature'/>",
         {"door", "hinge", "feature"},
         {1, 2, 3, 4}},
        // Each repeat would walk the class and hand all its instances again.
        {"<Group id='g' contentElementRefs='" + repeated("class", 20'000) + "'/>", {"door", "feature"}, {1, 3, 2, 4}},
    };
    for (const auto& [groups, renderables, nodes] : cases) {
        // The longest row has about 120,000 characters, so only its beginning goes into a failure
        // message.
        SCOPED_TRACE(groups.substr(0, 100));
        const Sheet sheet(package(groups));
        const auto group = observe(sheet, u"g");
        Handed handed;
        ObservableUtility().getRenderables(group.get(), &handed);
        ObservableUtility().getInstances(group.get(), &handed, sheet.section);
        EXPECT_EQ(handed.renderables, renderables);
        EXPECT_EQ(handed.nodes, nodes);
    }
}

TEST(ContentRoadTest, AnEntityThatNamesItsClassOftenIsWalkedOnce)
{
    // Each naming would walk all the objects of the entity again, so that the cost grew with their product.
    struct Counted : ObservableRenderableProvider
    {
        void add(GVZRenderable* /*renderable*/) override { ++count; }
        int count = 0;
    };
    // Returns the bytes allocated during the walk, a measure that does not depend on the speed of
    // the machine.
    const auto bytesToWalk = [](int namings) {
        std::string classRefs = "class", objects;
        for (int i = 1; i < namings; ++i)
            classRefs += " class";
        for (int i = 0; i < 1'000; ++i)
            objects += "<Object id='o" + std::to_string(i) + "' entityRef='entity'/>";
        PackageBuilder builder;
        builder.manifestChildren("<Contents><Content href='c.content.xml'/></Contents>")
            .section({.name = "s"})
            .add("c.content.xml", "<Content><Classes><Class id='class'/></Classes><Entities><Entity id='entity' "
                                  "classRefs='" +
                                      classRefs + "'/></Entities><Objects>" + objects + "</Objects></Content>");
        const Sheet sheet(builder);
        const auto observable = observe(sheet, u"class");
        Counted renderables;
        // The count starts after the package has been read and the observable built, so the longer
        // list of references does not add its own parsing cost.
        const std::size_t before = allocatedBytes;
        ObservableUtility().getRenderables(observable.get(), &renderables);
        EXPECT_EQ(renderables.count, 1'000);
        return allocatedBytes - before;
    };
    // Walking the 1,000 objects anew for each of 1,000 namings would mean a million visits. The
    // factor of two leaves room for handling the longer list itself.
    EXPECT_LT(bytesToWalk(1'000), 2 * bytesToWalk(1));
}

TEST(ContentRoadTest, AVeryLongChainOfGroupsIsWalked)
{
    constexpr int kLength = 50'000;
    std::string groups;
    // Each group names its successor twice, so following both would double the work at every step.
    // At 50,000 levels, a walk that recursed once per group could also exhaust the stack. The last
    // group names the hinge, whose only instance is node 2.
    for (int i = 0; i < kLength; ++i) {
        const std::string next = i + 1 < kLength ? std::to_string(i + 1) : "hinge";
        groups += "<Group id='" + std::to_string(i) + "' contentElementRefs='" + next + " " + next + "'/>";
    }
    const Sheet sheet(package(groups));
    EXPECT_THAT(graphicsIDsOf(observe(sheet, u"0").get(), sheet.section), ElementsAre(2));
}

TEST(ContentRoadTest, ANodeTakesTheElementOfTheFirstContentThatHasOne)
{
    // Contents in order of id, and in each objects, groups, entities, features and classes, however many nodes ask.
    const std::pair<const char*, std::string> contents[] = {
        {"c1", "<Entities><Entity id='e1'/><Entity id='dup'/></Entities>"
               "<Objects><Object id='both' entityRef='e1'/></Objects><Groups><Group id='both'/></Groups>"},
        {"c3", "<Entities><Entity id='e3'/></Entities><Objects><Object id='last' entityRef='e3'/></Objects>"},
        {"c2", "<Classes><Class id='kind'/><Class id='dup'/></Classes><Features><Feature id='kind'/></Features>"
               "<Entities><Entity id='e2'/></Entities><Objects><Object id='dup' entityRef='e2'/></Objects>"},
    };
    const struct
    {
        const char* reference;
        const char16_t* content; // null for none
    } cases[] = {
        {"dup", u"c1"}, {"both", u"c1"}, {"kind", u"c2"}, {"last", u"c3"}, {"e2", u"c2"}, {"none", nullptr},
    };
    PackageBuilder builder;
    std::string listed, resources, nodes;
    // Each content gets a definition that names it by id, with an entry that holds no instances,
    // because only the elements of the nodes matter here.
    for (const auto& [id, library] : contents) {
        const std::string name(id);
        listed += "<Content contentId='" + name + "' href='" + name + ".content.xml'/>";
        resources += "<Resource role='content definition' mime='text/xml' contentIds='" + name + "' href='s/" + name +
                     "' objectId='" + name + "' parentObjectId='R'/>";
        builder.add(name + ".content.xml", "<Content>" + library + "</Content>").add("s/" + name, instances(""));
    }
    // Six references in three rounds make 18 nodes, so later rounds ask again for elements that
    // have been found, or missed, before.
    for (int round = 0; round < 3; ++round) {
        for (const auto& row : cases)
            nodes += "<ReferenceNode label='n' contentElementRefs='" + std::string(row.reference) + "'/>";
    }
    builder.manifestChildren("<Contents>" + listed + "</Contents>")
        .section({.name = "s",
                  .descriptor = "<Page><Resources>" + resources +
                                "<ContentPresentationResource role='content presentation' mime='text/xml' "
                                "href='s/p'/></Resources></Page>"})
        .add("s/p", "<ContentPresentation><Presentations><Presentation id='P'><Views><View><Nodes>" + nodes +
                        "</Nodes></View></Views></Presentation></Presentations></ContentPresentation>");
    const Sheet sheet(builder);
    const auto tree = build(sheet, u"P", u"", nullptr);
    GVZContentManager* manager = sheet.section->getContentManager();
    auto& nodesBuilt = tree->getRoot()->getChildren();
    ASSERT_EQ(nodesBuilt.size(), 3 * std::size(cases));
    for (std::size_t i = 0; i < nodesBuilt.size(); ++i) {
        // The nodes keep the order of the references, so the remainder of the index leads back to
        // the row.
        const auto& row = cases[i % std::size(cases)];
        const auto* observable = dynamic_cast<ObservableContentElement*>(nodesBuilt.value(i)->getObservable());
        // The expected element is taken straight from the named content. Comparing pointers then
        // tells it from a namesake in another content, and for "none" both sides are null.
        const GVZContentElement* expected =
            row.content ? manager->getContent(row.content)->getElement(GVZString(row.reference)) : nullptr;
        EXPECT_EQ(observable ? observable->item() : nullptr, expected) << i << ' ' << row.reference;
    }
}

} // namespace
} // namespace ObjectFramework
