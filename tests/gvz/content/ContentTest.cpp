/*
 * Takes GVZContent through loading, resolving ids, searching, writing back and unloading, with
 * documents held in memory. Library holds a fake package and the content that reads the entry
 * c.content.xml from it, so a test sets the document, loads it and compares ids or the written
 * XML. Section instances come separately through readInstances, under a resource ID that later
 * selects, moves or unloads them. They refer to renderables of the content, so the content has to
 * be loaded before them. Several tests repeat a load or reuse an ID, because stale links and
 * double entries would show there.
 */
#include "gvz/content/ContentFixtures.h"
#include "gvz/package/Addresses.h"
#include "gvzcore/paging/MemoryManager.h"

namespace ContentTest {
namespace {

const std::string kEntity = "<Entities><Entity id='e'/></Entities>";
// Supplies targets for the instances below: the feature f and the object o can be rendered, the
// entity e cannot.
const std::string kRenderables =
    "<Features><Feature id='f'/></Features>" + kEntity + "<Objects><Object id='o' entityRef='e'/></Objects>";

TEST(Content, WritesBackTheDocumentThatItRead)
{
    // The text is already in the form that the writer uses, with gvz prefixes, a fixed attribute
    // order and a space after each id in a reference list, so that input and output can be
    // compared as they are. It also covers a repeated reference (c2 c2), a group that names
    // itself, and children whose order z, a is not that of their ids.
    const std::string document =
        R"(<gvz:Content xmlns:gvz="GVZ-Content:2.5" xmlns:schemaLocation="GVZ-Content:2.5 )" +
        schemaAddress(u"/global/gvz/content.xsd").toUTF8() +
        R"(" xmlns:my="urn:my" version="2.5">)"
        R"(<gvz:SharedProperties><gvz:Properties id="s" label="L" schemaId="S" setId="T" closed="true" refs="n ">)"
        R"(<gvz:Property name="a" value="1" category="C"/></gvz:Properties></gvz:SharedProperties>)"
        R"(<gvz:Classes><gvz:Class id="c1" refs="s n " classRefs="c2 c2 "/><gvz:Class id="c2">)"
        R"(<gvz:Property name="b" value="2"/><gvz:Properties id="n" refs="s "><gvz:Properties id="nn"/>)"
        R"(</gvz:Properties></gvz:Class></gvz:Classes>)"
        R"(<gvz:Features><gvz:Feature id="f" classRefs="c1 "/></gvz:Features>)"
        R"(<gvz:Entities><gvz:Entity id="e1" entityRefs="e2 " classRefs="c2 c1 " featureRefs="f "/>)"
        R"(<gvz:Entity id="e2"/></gvz:Entities>)"
        R"(<gvz:Objects><gvz:Object id="o" entityRef="e1" featureRefs="f "><gvz:Property name="c" value="3" my:u="4"/>)"
        R"(<gvz:Object id="z" entityRef="e2"/><gvz:Object id="a" entityRef="e2"/></gvz:Object></gvz:Objects>)"
        R"(<gvz:Groups><gvz:Group id="g" contentElementRefs="a c1 g "/></gvz:Groups></gvz:Content>)";
    Library library("");
    library.package.entries["c.content.xml"] = document;
    library.content.load();

    // The root's declaration of "my" stays, under which the property's attribute is written, and a second load takes
    // nothing twice.
    const std::string written = writtenXml(library.content, Serialize::kContent);
    EXPECT_EQ(written, document);
    EXPECT_TRUE(passesXmllint(written));
    library.content.unload(false);
    library.content.load();
    EXPECT_EQ(writtenXml(library.content, Serialize::kContent), document);
    // A caller may declare the same prefix again, and it is declared once.
    library.content.addNamespace(u"my", u"urn:my");
    EXPECT_EQ(writtenXml(library.content, Serialize::kContent), document);
    // Asked for its descriptor alone, the object yields no text, although it is written as part of
    // the content.
    EXPECT_EQ(writtenXml(library[u"o"].getSerializable(), Serialize::kDescriptor), "");
    EXPECT_EQ(thrownBy([&] { library.content.addNamespace(u"my", u"urn:other"); }),
              "GVZUnexpectedException: This namespace has already been defined.");
    EXPECT_EQ(library.content.addNamespace(u"your", u"urn:your")->uri(), u"urn:your");
    EXPECT_THAT(writtenXml(library.content, Serialize::kContent),
                testing::HasSubstr(R"( xmlns:my="urn:my" xmlns:your="urn:your" version="2.5">)"));
}

TEST(Content, DeclaresThePrefixesThatInnerElementsDeclared)
{
    // The prefix my is declared on the list and our on an object, while p binds my to another URI.
    // The first binding is the one that the root takes over, and the later one does not make the
    // load fail.
    const std::string document =
        R"(<gvz:Content xmlns:gvz="GVZ-Content:2.5" version="2.5"><gvz:Entities><gvz:Entity id="e"/></gvz:Entities>)"
        R"(<gvz:Objects xmlns:my="urn:my"><gvz:Object id="o" entityRef="e" xmlns:our="urn:our">)"
        R"(<gvz:Property name="c" value="3" my:u="4" our:v="5"/></gvz:Object>)"
        R"(<gvz:Object id="p" entityRef="e" xmlns:my="urn:later"/></gvz:Objects></gvz:Content>)";
    Library library("");
    library.package.entries["c.content.xml"] = document;
    library.content.load();
    // The root declares them, so that the properties that use them stay in their scope.
    EXPECT_THAT(writtenXml(library.content, Serialize::kContent),
                testing::HasSubstr(R"( xmlns:my="urn:my" xmlns:our="urn:our" version="2.5"><gvz:Entities>)"));
}

TEST(Content, RefusesToDeclareAgainAPrefixThatItsRootDeclares)
{
    for (const char16_t* prefix : {u"gvz", u"schemaLocation"}) {
        Library library(kEntity);
        library.content.load();
        EXPECT_EQ(thrownBy([&] { library.content.addNamespace(prefix, u"urn:other"); }),
                  "GVZUnexpectedException: This namespace has already been defined.");
        // Declared twice, the prefix would make the document malformed.
        EXPECT_TRUE(passesXmllint(writtenXml(library.content, Serialize::kContent)));
    }
}

TEST(Content, ResolvesIdsAtOnceOrWhenTheirListEnds)
{
    // References may point ahead within their own list: c names later and e2 names e1, and both
    // are bound when the list ends. A reference into a list that is still to come is lost, so
    // early does not get the class c. Unknown ids and extra spaces are skipped.
    Library library("<Entities><Entity id='early' classRefs='c'/></Entities>"
                    "<Classes><Class id='c' classRefs=' later  none' refs='none'/><Class id='later'/></Classes>"
                    "<Features><Feature id='f' classRefs='c'/></Features>"
                    "<Entities><Entity id='e2' classRefs='c' entityRefs='e1 e1'/><Entity id='e1' classRefs='c'/>"
                    "</Entities><Objects><Object id='o2' entityRef='e1' featureRefs='f'>"
                    "<Object id='o1' entityRef='e1'/></Object></Objects>"
                    "<Groups><Group id='g' contentElementRefs='h o1 none c'/><Group id='h'/></Groups>");
    GVZContent& content = library.content;
    content.load();
    const GVZClass* base = content.classes().lookup(u"c");
    const GVZEntity* entity = content.entities().lookup(u"e1");

    EXPECT_EQ(ids(base->classes()), "later");
    EXPECT_EQ(ids(base->getPropertySets(true)), "null");
    // e2 names e1 twice but is listed once as a referrer.
    EXPECT_EQ(ids(entity->referringEntities()), "e2");
    EXPECT_EQ(ids(content.findEntitiesByClass(base)), "e2 e1");
    EXPECT_EQ(ids(content.findFeaturesByClass(base)), "f");
    // The search does not follow base classes: f has the class c, which derives from later, yet
    // later finds no feature.
    EXPECT_EQ(ids(content.findFeaturesByClass(content.classes().lookup(u"later"))), "null");
    // The child o1 ends before its parent o2 and is therefore filed first.
    EXPECT_EQ(ids(content.findObjectsByEntity(entity)), "o1 o2");
    EXPECT_EQ(ids(content.findObjectsByFeature(content.features().lookup(u"f"))), "o2");
    // h is named first but is read after g, so it joins the list last, behind o1 and c, which were
    // found at once.
    EXPECT_EQ(ids(content.groups().lookup(u"g")->getElements()), "o1 c h");
    EXPECT_EQ(ids(content.groups().lookup(u"h")->getElements()), "null");
    EXPECT_EQ(library[u"o1"].content(), &content);
}

TEST(Content, TheLaterOfTwoIdsIsFoundAndLinksToTheEarlierStay)
{
    const auto nested = [](const std::string& value) {
        return "<Properties id='n'>" + property("n", value) + "</Properties>";
    };
    // Two classes share the id x, and their nested sets share n. The entity is read between them
    // and so links to the earlier x, while user is read after both and gets the later n.
    Library library("<Classes><Class id='x'>" + property("a", "old") + nested("old") +
                    "</Class></Classes><Entities><Entity id='e' classRefs='x'/></Entities>"
                    "<Classes><Class id='x' label='new'>" +
                    nested("new") + "</Class><Class id='e'/><Class id='user' refs='n'/></Classes>");

    // Indexing the library loads the content, which its constructor leaves unloaded.
    EXPECT_EQ(library[u"x"].label(), u"new");
    // The newer x has no property a, so finding old proves that the entity's link was not moved to
    // it.
    EXPECT_EQ(valueOf(library[u"e"].findProperty(u"a", {}, false)), "old") << "an entity comes before a class";
    EXPECT_EQ(values(library[u"user"].getAllProperties(false)), "n=new");
}

TEST(Content, LoadsOnceUntilItIsUnloaded)
{
    Library library(kRenderables);
    GVZContent& content = library.content;
    GVZContentReader bystander;
    // Loading into a reader of the caller's own parses the document without filling the content.
    content.load(bystander);
    EXPECT_FALSE(content.isLoaded());

    content.load();
    content.load();
    // One extraction is the bystander's and one belongs to the first load; the second load
    // returned without reading.
    EXPECT_EQ(library.package.extracted.size(), 2U);
    readInstances(content, u"r", instance("i", "o"));
    EXPECT_EQ(content.version(), u"1.0") << "a section's document has a version of its own";

    content.recordLoadedResource(u"r");
    // With true, unloading is refused while a resource is recorded as loaded. With false it goes
    // ahead and drops that record too.
    EXPECT_FALSE(content.unload(true));
    EXPECT_FALSE(content.unloadResourceInstances(u"r", true));
    EXPECT_TRUE(content.unload(false));
    EXPECT_EQ(content.getElement(u"o"), nullptr);
    EXPECT_FALSE(content.isResourceLoaded(u"r"));

    // The content can be loaded again after unload, this time with flags that let entities in and
    // keep objects out.
    content.load(nullptr, GVZContentReader::kProvideEntities);
    EXPECT_NE(content.getElement(u"e"), nullptr);
    EXPECT_EQ(content.getElement(u"o"), nullptr);
}

TEST(Content, AMissingDocumentIsAnError)
{
    Library library("");
    library.package.entries.clear();
    EXPECT_THAT(thrownBy([&] { library.content.load(); }), testing::HasSubstr("c.content.xml"));
    EXPECT_FALSE(library.content.isLoaded());
}

TEST(Content, AFailedLoadLeavesNothingDanglingAndCanBeRepeated)
{
    // The failure comes while open is still being read and its child is already stored. open and
    // its set n are dropped then, so the child's links to its parent and to n would dangle if they
    // stayed. The text "e e" in entityRef does not count as two references to e: no entity is
    // found for it.
    Library library(kEntity +
                    "<Objects><Object id='open' entityRef='e'><Properties id='n' refs='n'/>"
                    "<Object id='child' entityRef='e' refs='n'>" +
                    property("p", "v") + "</Object><Object id='bad' entityRef='e e'/>");
    const auto failsToLoad = [&](GVZContentReader* filter, std::uint32_t flags) {
        return thrownBy([&] { library.content.load(filter, flags); }) ==
               "GVZIllegalStateException: An entity could not be found for the object.";
    };
    {
        // The filter dies at the end of this block, so the retries below would call a dead object
        // if the content still held it.
        GVZContentReader filter;
        EXPECT_TRUE(failsToLoad(&filter, 0xFF));
    }
    EXPECT_FALSE(library.content.isLoaded());
    // The flags given to the failed load do not stick either.
    EXPECT_EQ(library.content.providerFlags(), GVZContentReader::kProvideAll);

    // Each property that was read holds a record while in memory: a retry that fails adds none.
    const GVZContentElement* child = library.content.getElement(u"child");
    const std::size_t records = GVZMemoryManager::instance().usedCount();
    EXPECT_TRUE(failsToLoad(nullptr, GVZContentReader::kProvideAll));
    EXPECT_TRUE(failsToLoad(nullptr, GVZContentReader::kProvideAll));
    EXPECT_EQ(GVZMemoryManager::instance().usedCount(), records);
    // The retries leave the first child in place instead of replacing it, so the pointer taken
    // before them stays valid.
    EXPECT_EQ(library.content.getElement(u"child"), child);
    EXPECT_EQ(valueOf(child->findProperty(u"p")), "v");

    library.setDocument(kRenderables);
    // The child even outlives the successful load of a document that lacks it, with its links to
    // the dropped set and parent cleared.
    EXPECT_EQ(ids(library[u"child"].getPropertySets(true)), "null");
    EXPECT_EQ(library.content.objects().lookup(u"child")->parent(), nullptr);
    EXPECT_NE(library.content.getElement(u"o"), nullptr);
}

TEST(Content, ForgetsTheSetsOfAnElementThatAFilterReplaces)
{
    struct Replacing : GVZContentReader
    {
        // The class that was read is destroyed here together with its set n, while both still have
        // a reference to n waiting to be resolved. Those entries have to be forgotten: applied
        // later, they would touch dead objects or give the replacement a set that is gone.
        std::unique_ptr<GVZClass> provideClass(std::unique_ptr<GVZClass>, const tUnresolvedList&) override
        {
            auto other = std::make_unique<GVZClass>();
            other->setId(u"other");
            return other;
        }
    } filter;
    Library library("<Classes><Class id='c' refs='n'><Properties id='n' refs='n'/></Class></Classes>");
    library.content.load(&filter);

    EXPECT_EQ(library.content.getElement(u"c"), nullptr);
    EXPECT_EQ(ids(library[u"other"].getPropertySets(true)), "null");
}

TEST(Content, NestingIsReadAndWrittenUpToItsLimit)
{
    for (const std::string name : {"Object", "Properties"}) {
        // Depth counts the outer object, so depth - 1 elements are nested in it, with ids from 0
        // to depth - 2. At the limit the innermost id is therefore kMaxNesting - 2.
        const auto nest = [&](std::size_t depth) {
            return kEntity + "<Objects><Object entityRef='e'>" +
                   repeated(depth - 1, [&](auto i, auto) { return "<" + name + " id='" + i + "' entityRef='e'>"; }) +
                   repeated(depth - 1, [&](auto, auto) { return "</" + name + ">"; }) + "</Object></Objects>";
        };
        Library deepest(nest(GVZContentReader::kMaxNesting));
        deepest.content.load();
        const std::string innermost = name + " id=\"" + std::to_string(GVZContentReader::kMaxNesting - 2) + '"';
        EXPECT_THAT(writtenXml(deepest.content, Serialize::kContent), testing::HasSubstr(innermost));

        Library tooDeep(nest(100'000));
        EXPECT_THAT(thrownBy([&] { tooDeep.content.load(); }), testing::StartsWith("GVZOverflowException"));
    }
}

TEST(Content, ReadsItsManifestEntry)
{
    FakePackageReader package;
    const auto entryOf = [&](std::vector<const char*> attributes) {
        // The builder takes names and values in turn and stops at the null pointer.
        attributes.push_back(nullptr);
        return writtenXml(*GVZXMLElementBuilder().buildContent(attributes.data(), &package), Serialize::kManifest);
    };

    // The ID A is the href without its .content.xml ending. The next case goes the other way and
    // makes the href from the ID.
    EXPECT_EQ(entryOf({"gvz:href", "A.content.xml"}),
              R"(<gvz:Content href="A.content.xml" contentId="A" mime="text/xml"/>)");
    EXPECT_EQ(entryOf({"contentId", "B"}), R"(<gvz:Content href="B.content.xml" contentId="B" mime="text/xml"/>)");
    EXPECT_EQ(entryOf({"href", "x", "contentId", "B"}), R"(<gvz:Content href="x" contentId="B" mime="text/xml"/>)");
    // x lacks the ending from which an ID could be taken, and no ID is given beside it.
    EXPECT_EQ(thrownBy([&] { entryOf({"href", "x"}); }),
              "GVZUnexpectedException: The content ID could not be determined");
}

TEST(Content, RefusesToWriteWhatLacksItsLink)
{
    // Reading accepts an object without an entityRef; the lack is reported when the object is
    // written.
    Library library("<Objects><Object id='o'/></Objects>");
    library.content.load();
    GVZInstance unfiled;

    EXPECT_EQ(thrownBy([&] { writtenXml(library.content, Serialize::kContent); }),
              "GVZNullPointerException: The entity reference in object should not be NULL");
    EXPECT_EQ(thrownBy([&] { writtenXml(unfiled, Serialize::kSectionContent); }),
              "GVZNullPointerException: The renderable reference in object should not be NULL");
}

struct ContentInstances : testing::Test
{
    ContentInstances()
    {
        content.load();
        // r2 is read before r1, and both have an instance 3, so the results below tell the order
        // of reading from that of the resource IDs.
        readInstances(content, u"r2", instance("1", "o") + instance("2", "f") + instance("3", "o"));
        readInstances(content, u"r1", instance("3", "o") + instance("4", "o"));
    }

    // Has to be declared before the reference below, which is bound to one of its members.
    Library library{kRenderables};
    GVZContent& content = library.content;
};

TEST_F(ContentInstances, AreFoundByRenderableAndByResource)
{
    const GVZObject* object = content.objects().lookup(u"o");
    // Resources follow in the order of their IDs, not of reading: 3 4 from r1, then 1 3 from r2.
    EXPECT_EQ(ids(content.findInstancesByRenderable(object)), "3 4 1 3");
    EXPECT_EQ(ids(content.findInstancesByRenderable(object, u"r2")), "1 3");
    EXPECT_EQ(ids(content.findInstancesByRenderable(object, u"r0")), "null");
    EXPECT_EQ(ids(content.findInstancesByRenderable(nullptr)), "null");
    // Within a resource the instances are grouped by renderable: 1 and 3 belong to o, and 2, read
    // between them, belongs to f.
    EXPECT_EQ(ids(content.findInstancesByResourceID(u"r2")), "1 3 2");
    // e exists, but an instance cannot render an entity.
    EXPECT_EQ(thrownBy([&] { readInstances(content, u"r3", instance("5", "e")); }),
              "GVZUnexpectedException: The renderable element for the instance could not be determined.");
    // The refused instance left no entry for r3. An unknown resource throws here, whereas the
    // search by renderable gave no result for r0.
    EXPECT_EQ(thrownBy([&] { content.findInstancesByResourceID(u"r3"); }),
              "GVZInvalidArgumentException: The given resource ID was not found in the map");
}

TEST_F(ContentInstances, UnloadingOneResourceLeavesAnothersAlone)
{
    EXPECT_TRUE(content.unloadResourceInstances(u"r2", true));
    // The first call removed what r2 had, so there is nothing left to unload.
    EXPECT_FALSE(content.unloadResourceInstances(u"r2", false));
    EXPECT_EQ(content.instances().size(), 2U);
    // r2 had an instance 3 as well; the lookup has to yield the one that r1 still owns.
    EXPECT_EQ(content.instances().lookup(u"3"), content.findInstancesByResourceID(u"r1")->get());
    EXPECT_EQ(content.instances().lookup(u"1"), nullptr);

    // Both the resource ID and the instance id 1 can be used again, now with another renderable.
    readInstances(content, u"r2", instance("1", "f"));
    EXPECT_EQ(ids(content.instances().inIDOrder()), "1 3 4");
}

TEST(Content, AnIdThatTwoResourcesShareFindsTheInstanceThatIsLeft)
{
    // Both directions count: unloading the later resource has to bring the earlier instance back
    // under the shared id, and unloading the earlier one must not take the later instance's entry
    // with it.
    for (const auto& [unloaded, left] : {std::pair(u"later", u"earlier"), std::pair(u"earlier", u"later")}) {
        SCOPED_TRACE(GVZString(unloaded).toUTF8());
        Library library(kRenderables);
        library.content.load();
        readInstances(library.content, u"earlier", instance("shared", "o") + instance("1", "f"));
        readInstances(library.content, u"later", instance("shared", "f"));
        EXPECT_TRUE(library.content.unloadResourceInstances(unloaded, false));
        const GVZInstance* kept = library.content.instances().lookup(u"shared");
        ASSERT_NE(kept, nullptr);
        // shared is the first instance in either resource, so the iterator already stands on the
        // expected one.
        EXPECT_EQ(kept, library.content.findInstancesByResourceID(left)->get());
    }
}

TEST_F(ContentInstances, ChangingAResourceIdLosesNone)
{
    // Moving a resource onto its own ID must not erase it.
    content.changeResourceID(u"r1", u"r1");
    content.changeResourceID(u"r1", u"moved");
    EXPECT_FALSE(content.isResourceLoaded(u"r1"));
    EXPECT_EQ(ids(content.findInstancesByResourceID(u"moved")), "3 4");

    content.changeResourceID(u"moved", u"r2");
    // r2 already has instances, and the moved ones join the group of their renderable behind them:
    // 1 3 and then 3 4 for o, with f's 2 still last.
    EXPECT_EQ(ids(content.findInstancesByResourceID(u"r2")), "1 3 3 4 2");
}

TEST(Content, InstancesOfManyRenderablesKeepTheirGroupsAsTheyMove)
{
    // Enough renderables that the index of a resource's instances grows several times, in both resources.
    std::string objects;
    std::string early;
    std::string late;
    std::string other;
    for (int i = 0; i < 60; ++i)
        objects += "<Object id='o" + std::to_string(i) + "' entityRef='e'/>";
    for (int i = 0; i < 40; ++i) {
        early += instance("a" + std::to_string(i), "o" + std::to_string(i));
        // Runs against the order of early, so that o7 gets a7 and, because 39 - 32 = 7, also b32.
        late += instance("b" + std::to_string(i), "o" + std::to_string(39 - i));
        // Covers o20 to o59. Of these, o20 to o39 also have instances in r, and the rest do not.
        other += instance("c" + std::to_string(i), "o" + std::to_string(20 + i));
    }
    Library library(kEntity + "<Objects>" + objects + "</Objects>");
    GVZContent& content = library.content;
    content.load();
    readInstances(content, u"r", early + late);
    readInstances(content, u"s", other);
    const auto of = [&](const char16_t* object, const GVZString& resourceID) {
        return ids(content.findInstancesByRenderable(content.objects().lookup(object), resourceID));
    };

    EXPECT_EQ(of(u"o7", u"r"), "a7 b32");
    // Groups follow in the order in which their renderables first appeared, so each a is followed
    // by the b on the same object, although all of early was read before late.
    EXPECT_THAT(ids(content.findInstancesByResourceID(u"r")), testing::StartsWith("a0 b39 a1 b38 a2 b37 "));
    EXPECT_THAT(ids(content.findInstancesByResourceID(u"r")), testing::EndsWith(" a38 b1 a39 b0"));

    content.changeResourceID(u"r", u"s");
    // After the merge, the instance that s had leads its group: c10 is on o30 because 20 + 10 =
    // 30, and a30 and b9 come after it.
    EXPECT_EQ(of(u"o30", u"s"), "c10 a30 b9");
    EXPECT_EQ(of(u"o5", u"s"), "a5 b34");
    EXPECT_EQ(of(u"o50", u"s"), "c30");
    EXPECT_THAT(ids(content.findInstancesByResourceID(u"s")), testing::StartsWith("c0 a20 b19 c1 a21 b18 "));
    // c39 on o59 ends the groups that s had before. Those of o0 to o19, which came from r alone,
    // are appended behind it.
    EXPECT_THAT(ids(content.findInstancesByResourceID(u"s")), testing::HasSubstr(" c39 a0 b39 a1 b38 "));
    EXPECT_THAT(ids(content.findInstancesByResourceID(u"s")), testing::EndsWith(" a19 b20"));
}

TEST_F(ContentInstances, AreWrittenWithoutTheirDefaults)
{
    // In the first instance transparent='1' does not count as true, so it stays at its default,
    // false. In the second, the node ' -7x' is read as -7, and True with a capital is not true
    // either, which turns visible off.
    readInstances(content, u"r",
                  "<Instance renderableRef='o' visible='true' transparent='1' geometricVariation='-1'/>"
                  "<Instance id='i' renderableRef='o' node=' -7x' visible='True' transparent='true' "
                  "geometricVariation='0'/>");
    // No resource is chosen yet, so there is nothing to write.
    EXPECT_EQ(writtenXml(content, Serialize::kSectionContent), "");

    content.setInstanceResourceID(u"r");
    // Values equal to their defaults are left out, but node is written even when it is 0.
    EXPECT_EQ(writtenXml(content, Serialize::kSectionContent),
              R"(<gvz:Instances><gvz:Instance renderableRef="o" node="0"/><gvz:Instance id="i" renderableRef="o" )"
              R"(node="-7" visible="false" transparent="true" geometricVariation="0"/></gvz:Instances>)");
}

} // namespace
} // namespace ContentTest
