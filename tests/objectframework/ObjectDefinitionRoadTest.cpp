#include "Fixtures.h"
#include "gvz/package/ObjectDefinition.h"
#include "objectframework/PropertyPtrContainer.h"
#include "support/Allocations.h"

namespace ObjectFramework {
namespace {

using namespace TestSupport;
using testing::ElementsAre;
using testing::IsEmpty;

/// An instance that is labelled with its id.
std::string instance(const std::string& id, const std::string& nodes, const std::string& children = "")
{
    return "<Instance id='" + id + "' nodes='" + nodes + "' children='" + children + "'><Properties>" +
           property("name", id) + "</Properties></Instance>";
}

/// An object definition, read from a package through a filter.
struct Definition
{
    explicit Definition(const std::string& instances, const char16_t* qualifier = u"R", const std::string& lists = "")
        : sheet(PackageBuilder().section({.name = "s",
                                          .resources = {{"object definition", "text/xml", "s/objects.xml",
                                                         "<ObjectDefinition>" + lists + "<Instances>" + instances +
                                                             "</Instances></ObjectDefinition>"}}}))
    {
        filter.setTokenQualifier(qualifier);
        definition = sheet.section->getObjectDefinition(&filter, nullptr);
    }

    std::unique_ptr<InstanceTree> build(ObservableCache* cache = nullptr) const
    {
        return TreeBuilder::Build(definition.get(), &filter, cache);
    }

    Sheet sheet;
    ObservableFactory::ObjectDefinitionFilter filter;
    std::unique_ptr<GVZObjectDefinition> definition;
};

Observable* firstObservable(const InstanceTree& tree)
{
    return tree.getRoot()->getChildren().value(0)->getObservable();
}

TEST(ObjectDefinitionRoadTest, BuildsTheTreeThatTheDocumentDescribes)
{
    const std::pair<std::string, const char*> cases[] = {
        {"", ""},
        {instance("z", "1", "b y") + instance("y", "2") + instance("b", "3") + instance("a", "4"), "z(y b) a"},
        {instance("p", "1", "c") + instance("q", "2", "c") + instance("c", "3", "d") + instance("d", "4"),
         "p(c(d)) q(c(d))"},
        {instance("r", "1", "a") + instance("a", "2", "a b") + instance("b", "3", "a c") + instance("c", "4"),
         "r(a(b(c)))"},
        {instance("g", "", "n") + instance("n", " "), "g(n)"},
    };
    for (const auto& [instances, expected] : cases) {
        const Definition source(instances);
        EXPECT_EQ(outline(*source.build()->getRoot()), expected);
    }
    EXPECT_EQ(outline(*TreeBuilder::Build(nullptr, nullptr, nullptr)->getRoot()), "");
}

TEST(ObjectDefinitionRoadTest, AnInstanceHasThePropertiesOfItsObjectAndItsSets)
{
    const Definition source("<Instance id='i' object='o' nodes='1'><Properties>" + property("size", "own") +
                                property("tag", "T") + "</Properties></Instance>",
                            u"R",
                            "<Properties id='set'>" + property("maker", "M") +
                                "</Properties><Objects><Object id='o'><Properties refs='set'>" +
                                property("_name", "Door") + property("size", "object") +
                                "</Properties></Object></Objects>");
    const auto tree = source.build();
    Observable* door = firstObservable(*tree);
    EXPECT_EQ(outline(*tree->getRoot()), "Door");
    EXPECT_THAT(propertiesOf(door), ElementsAre("_name=Door", "maker=M", "size=own", "tag=T"));

    GVZProperty added(u"added", u"A");
    EXPECT_TRUE(ObservableUtility().addProperty(door, &added, false));
    ObservableLegacyInstance bare(dynamic_cast<ObservableLegacyInstance&>(*door).instance(), u"R");
    EXPECT_THAT(propertiesOf(&bare), ElementsAre("added=A", "size=own", "tag=T"));

    EXPECT_EQ(thrownBy([] { GVZPropertyPtrContainer().addProperty(nullptr, true); }),
              "GVZNullPointerException: Property was null");
}

std::string propertyIn(const std::string& category, const std::string& name, const std::string& value)
{
    return "<Property name='" + name + "' value='" + value + "' category='" + category + "'/>";
}

TEST(ObjectDefinitionRoadTest, TheLabelIsTheFirstNameWithAValue)
{
    // The first in order of category and then of name, among the properties that the instance ends up with.
    const struct
    {
        std::string ofObject, own;
        const char* label;
        std::string ofSet{};
    } cases[] = {
        {"", property("Name", "A") + property("name", "B"), "A"},
        {"", property("Name", "") + property("name", "B"), "B"},
        {"", property("NAME", "A"), ""},
        {property("name", ""), property("name", "own"), "own"},
        {property("name", "Door"), property("name", "Door 7"), "Door 7"},
        {property("Name", "Door"), property("name", "Door 7"), "Door"},
        {property("name", "Door"), property("name", ""), ""},
        {propertyIn("x", "name", "Door"), property("name", ""), "Door"},
        {"", propertyIn("a", "name", "B") + propertyIn("b", "Name", "A"), "B"},
        {"", propertyIn("a", "other", "x") + propertyIn("z", "name", "late") + propertyIn("c", "Name", ""), "late"},
        {property("name", "Door"), "", "Set", property("Name", "Set")},
        {property("_name", "Door"), "", "Door", property("_name", "Set")},
        {property("Name", ""), property("_name", "own"), "own", property("Name", "Set")},
    };
    for (const auto& row : cases) {
        const Definition source(
            "<Instance object='o' nodes='1'><Properties>" + row.own + "</Properties></Instance>", u"R",
            "<Properties id='set'>" + row.ofSet + "</Properties><Objects><Object id='o'><Properties refs='set'>" +
                row.ofObject + "</Properties></Object></Objects>");
        EXPECT_EQ(outline(*source.build()->getRoot()), row.label) << row.ofSet << row.ofObject << row.own;
    }
}

TEST(ObjectDefinitionRoadTest, ANodeListIsSplitAtEverySeparator)
{
    const std::pair<const char*, std::vector<std::uint32_t>> cases[] = {
        {"12 13,14&#9;15&#10;16", {12, 13, 14, 15, 16}},
        {"12,13 14", {12, 13, 14}},
        {"  7 7 ,, x 8y -1 ", {7, 0, 8, 0xFFFFFFFF}},
    };
    for (const auto& [nodes, expected] : cases) {
        const Definition source(instance("i", nodes));
        EXPECT_EQ(graphicsIDsOf(firstObservable(*source.build())), expected) << nodes;
    }
}

TEST(ObjectDefinitionRoadTest, TheFilterKnowsOnlyWhatTheDefinitionKeeps)
{
    const Definition source(instance("a", "1 0") + instance("a", "2") + instance("b", "1 3"), u"2R",
                            "<Objects><Object id='o'><Properties>" + property("kept", "yes") +
                                "</Properties></Object><Object id='o'/></Objects>");
    const auto idAt = [&](const char16_t* node, const char16_t* qualifier) {
        const auto* found = source.filter.findInstance(Token(node, qualifier));
        return found ? found->id() : u"none";
    };
    EXPECT_EQ(idAt(u"1", u"2R"), u"a");
    EXPECT_EQ(idAt(u"", u"2R"), u"a");
    EXPECT_EQ(idAt(u"3", u"2R"), u"b");
    EXPECT_EQ(idAt(u"2", u"2R"), u"none");
    EXPECT_EQ(idAt(u"12", u"R"), u"none");
    EXPECT_EQ(source.filter.findObject(u"o")->propertyCount(), 1U);
}

TEST(ObjectDefinitionRoadTest, TheFilterKnowsTheResourceThatEachInstanceWasReadUnder)
{
    const auto document = [](const std::string& instances) {
        return "<ObjectDefinition><Instances>" + instances + "</Instances></ObjectDefinition>";
    };
    const Sheet sheet(PackageBuilder().section(
        {.name = "s",
         .resources = {
             {"object definition", "text/xml", "s/a.xml", document(instance("a", "1") + instance("b", "2"))},
             {"object definition", "text/xml", "s/b.xml", document(instance("a", "4") + instance("c", "3"))}}}));
    ObservableFactory::ObjectDefinitionFilter filter;
    const auto qualifierOf = [&](const GVZDefinedObjectInstance& instance) {
        const GVZString* qualifier = filter.findQualifier(instance);
        return qualifier ? *qualifier : u"none";
    };
    const auto readAt = [&](const char16_t* node, const char16_t* qualifier) {
        const GVZDefinedObjectInstance* found = filter.findInstance(Token(node, qualifier));
        return found ? found->id() + u" " + qualifierOf(*found) : u"none";
    };
    filter.setTokenQualifier(u"A");
    const auto definition = sheet.section->getObjectDefinition(&filter, sheet.section->findResourceByHREF(u"s/a.xml"));
    EXPECT_EQ(readAt(u"1", u"A"), u"a A");
    filter.setTokenQualifier(u"B");
    sheet.section->readObjectDefinition(*definition, sheet.section->findResourceByHREF(u"s/b.xml"));
    EXPECT_EQ(readAt(u"2", u"A"), u"b A");
    EXPECT_EQ(readAt(u"3", u"B"), u"c B");
    EXPECT_EQ(readAt(u"4", u"B"), u"none");

    // Instances that the filter did not meet are found by their ids, whatever their places.
    const struct
    {
        std::uint32_t sequence;
        const char* id;
        const char16_t* expected;
    } strangers[] = {{1, "a", u"A"}, {4, "a", u"A"}, {4, "c", u"B"}, {3, "z", u"none"}, {0, "b", u"A"}};
    for (const auto& row : strangers) {
        GVZDefinedObjectInstance stranger(row.sequence);
        const char* attributes[] = {"id", row.id, nullptr};
        stranger.parseAttributeList(attributes);
        EXPECT_EQ(qualifierOf(stranger), row.expected) << row.sequence << ' ' << row.id;
    }
}

TEST(ObjectDefinitionRoadTest, AFailedBuildLeavesNothingInTheCache)
{
    const std::string sound = instance("a", "1", "b") + instance("b", "2", "c");
    const struct
    {
        std::string instances;
        const char16_t* qualifier;
        const char* failure;
    } cases[] = {
        {sound + instance("d", "4", "c") + instance("c", std::string(600'000, '3')), u"R",
         "GVZOverflowException: The object definition repeats too many shared instances."},
        {sound, u"unknown", "GVZUnexpectedException: No tokens"},
    };
    for (const auto& row : cases) {
        NodeCache cache;
        const Definition source(row.instances, row.qualifier);
        EXPECT_EQ(thrownBy([&] { source.build(&cache); }), row.failure);
        EXPECT_THAT(cache.getTokenMap(), IsEmpty());
        ObservableLegacyInstance first(source.filter.findInstance(Token(u"1", row.qualifier)), {});
        EXPECT_EQ(cache.findObservable(&first), nullptr);
    }
}

TEST(ObjectDefinitionRoadTest, NorDoesOneThatRunsOutOfMemory)
{
    const Definition source(instance("a", "1 2", "c") + instance("b", "3", "c") + instance("c", "4"));
    NodeCache cache;
    for (std::size_t granted = 0; failsAllocation(granted, [&] { source.build(&cache); }); ++granted)
        ASSERT_THAT(cache.getTokenMap(), IsEmpty()) << granted;
    EXPECT_EQ(outline(*source.build(&cache)->getRoot()), "a(c) b(c)");
}

TEST(ObjectDefinitionRoadTest, TreeAndCacheMayGoInEitherOrder)
{
    const Definition source(instance("a", "1 2", "c") + instance("b", "3", "c") + instance("c", "4"));

    auto cache = std::make_unique<NodeCache>();
    auto tree = source.build(cache.get());
    EXPECT_EQ(cache->find(u"2"), firstObservable(*tree));
    EXPECT_EQ(tree->getObservables().size(), 3U);
    tree.reset();
    EXPECT_THAT(cache->getTokenMap(), IsEmpty());

    tree = source.build(cache.get());
    cache.reset();
    EXPECT_EQ(outline(*tree->getRoot()), "a(c) b(c)");
}

TEST(ObjectDefinitionRoadTest, ARebuiltTreeTakesOverTheTokensOfTheOldOne)
{
    const std::string instances = instance("a", "1 2");
    const Definition original(instances);
    const Definition readAgain(instances);
    for (const Definition* source : {&original, &readAgain}) {
        NodeCache cache;
        auto old = original.build(&cache);
        source->build(&cache).reset();
        EXPECT_EQ(cache.find(u"1"), firstObservable(*old)) << "deleting an equivalent observable changes nothing";

        const auto rebuilt = source->build(&cache);
        EXPECT_EQ(cache.find(u"1"), firstObservable(*old));
        old.reset();
        Observable* current = firstObservable(*rebuilt);
        EXPECT_EQ(cache.find(u"1"), current);
        EXPECT_EQ(cache.find(u"2"), current);
        EXPECT_EQ(cache.findObservable(current), current);
    }
}

TEST(ObjectDefinitionRoadTest, AVeryLongChainOfChildrenIsBuiltSearchedAndDeleted)
{
    constexpr int kLength = 100'000;
    std::string chain;
    for (int i = 0; i < kLength; ++i)
        chain += "<Instance nodes='1' id='" + std::to_string(i) + "' children='" + std::to_string(i + 1) + "'/>";
    const Definition source(chain);
    const auto tree = source.build();

    InstanceTreeNode* deepest = tree->getRoot();
    int depth = 0;
    for (; !deepest->getChildren().empty(); ++depth)
        deepest = deepest->getChildren().value(0);
    EXPECT_EQ(depth, kLength);
    EXPECT_TRUE(tree->containsNode(tree->getRoot(), deepest));
    EXPECT_TRUE(tree->hasAncestor(deepest, tree->getRoot()));
}

TEST(ObjectDefinitionRoadTest, ChildrenSharedLevelUponLevelAreRefused)
{
    std::string levels;
    for (int level = 0; level < 64; ++level) {
        const std::string below = "l" + std::to_string(level + 1) + " r" + std::to_string(level + 1);
        for (const char* side : {"l", "r"})
            levels += instance(side + std::to_string(level), "1 2 3 4 5 6 7 8", below);
    }
    const Definition source(levels);
    EXPECT_EQ(thrownBy([&] { source.build(); }),
              "GVZOverflowException: The object definition repeats too many shared instances.");
}

TEST(ObjectDefinitionRoadTest, AnInstanceThatManyParentsNameIsLabelledOnce)
{
    // Each label is found among all the properties of the instance, its object and its sets. Worked out again for each
    // node, it made showing a tree cost the number of its nodes times that of those properties.
    const auto bytesToBuildAndLabel = [](int parents, int properties) {
        std::string instances = "<Instance id='shared' object='o' nodes='1'/>", expected;
        for (int i = 0; i < parents; ++i) {
            instances += instance("p" + std::to_string(i), "2", "shared");
            expected += (i ? " p" : "p") + std::to_string(i) + "(Door)";
        }
        std::string own = property("name", "Door");
        for (int i = 0; i < properties; ++i)
            own += property("p" + std::to_string(i), "v");
        const Definition source(instances, u"R",
                                "<Objects><Object id='o'><Properties>" + own + "</Properties></Object></Objects>");
        const std::size_t before = allocatedBytes;
        EXPECT_EQ(outline(*source.build()->getRoot()), expected);
        return allocatedBytes - before;
    };
    const auto bytesForProperties = [&](int parents) {
        return bytesToBuildAndLabel(parents, 1'000) - bytesToBuildAndLabel(parents, 0);
    };
    EXPECT_LT(bytesForProperties(100), 2 * bytesForProperties(2));
}

/// What building and labelling a tree of `instances` instances of the object "o" allocates beyond what it does when
/// `lists` is given no properties to hold: it makes the sets and objects of a document for a number of properties.
std::size_t bytesForPropertiesOfTheObject(int instances, std::string (*lists)(int properties))
{
    const auto bytesToBuildAndLabel = [&](int properties) {
        std::string listed, expected;
        for (int i = 0; i < instances; ++i) {
            listed += "<Instance id='i" + std::to_string(i) + "' object='o' nodes='1'/>";
            expected += i ? " Door" : "Door";
        }
        const Definition source(listed, u"R", lists(properties));
        const std::size_t before = allocatedBytes;
        EXPECT_EQ(outline(*source.build()->getRoot()), expected);
        return allocatedBytes - before;
    };
    return bytesToBuildAndLabel(1'000) - bytesToBuildAndLabel(0);
}

TEST(ObjectDefinitionRoadTest, TheLabelsOfAnObjectsInstancesLeaveItsOtherPropertiesAlone)
{
    // A label is looked for among a few names. Gathering all the properties of the object for each instance made
    // showing a tree cost the number of its instances times that of the object's properties.
    const auto lists = [](int properties) {
        std::string own;
        for (int i = 0; i < properties; ++i)
            own += property("p" + std::to_string(i), "v");
        return "<Properties id='set'>" + property("Name", "Door") +
               "</Properties><Objects><Object id='o'><Properties refs='set'>" + own + property("name", "") +
               "</Properties></Object></Objects>";
    };
    // None of the properties is gathered, which took a container's slot and more.
    const double perInstanceAndProperty =
        static_cast<double>(bytesForPropertiesOfTheObject(100, lists) - bytesForPropertiesOfTheObject(2, lists)) /
        (98 * 1'000);
    EXPECT_LT(perInstanceAndProperty, 16);
}

TEST(ObjectDefinitionRoadTest, TheLabelsOfAnObjectsInstancesAreFoundWithoutPassingItsProperties)
{
    // Passing each of the object's properties by each label made showing a tree cost the number of its instances times
    // that of the object's properties, in any number of categories.
    const auto lists = [](int properties) {
        std::string own, shared;
        for (int i = 0; i < properties; ++i) {
            own += propertyIn("c" + std::to_string(i % 7), "p" + std::to_string(i), "v");
            shared += propertyIn("c" + std::to_string(i % 5), "s" + std::to_string(i), "v");
        }
        return "<Properties id='set'>" + shared + propertyIn("c3", "Name", "") +
               "</Properties><Objects><Object id='o'><Properties refs='set'>" + own + propertyIn("c4", "name", "Door") +
               "</Properties></Object></Objects>";
    };
    EXPECT_EQ(bytesForPropertiesOfTheObject(100, lists), bytesForPropertiesOfTheObject(2, lists));
}

} // namespace
} // namespace ObjectFramework
