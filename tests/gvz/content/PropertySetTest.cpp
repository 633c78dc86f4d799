/*
 * Checks how properties and property sets are found, first among sets that own or reference one
 * another, then among content elements that inherit through entity and classes. Documents are read
 * through Library, which loads its content when an element or a set is asked for, and results are
 * compared as short texts such as a=1 b=2. When properties are collected, the nearer value for a
 * name and category stays. Cyclic and very long chains go through the same calls, to show that the
 * walks end.
 */
#include "gvz/content/ContentFixtures.h"

namespace ContentTest {
namespace {

using KeyKind = GVZPropertySet::KeyKind;

std::string set(const std::string& id, const std::string& attributes, const std::string& body = "")
{
    return "<Properties id='" + id + "' " + attributes + ">" + body + "</Properties>";
}

std::string shared(const std::string& sets)
{
    return "<SharedProperties>" + sets + "</SharedProperties>";
}

TEST(PropertySet, ReadsEachAttributeOnceAndWithoutPrefixes)
{
    // gvz:id does not count as id, the second label is ignored, and True with a capital does not
    // close the set. The null pointer ends the list.
    const char* attributes[] = {"gvz:id", "no",     "id",   "a",    "label", "first", "label",
                                "second", "closed", "True", "refs", "x  y",  nullptr};
    GVZPropertySet::tUnresolvedList unresolved;
    GVZPropertySet read;
    read.parseAttributeList(attributes, unresolved);

    EXPECT_EQ(read.id(), u"a");
    EXPECT_EQ(read.label(), u"first");
    EXPECT_FALSE(read.closed());
    ASSERT_EQ(unresolved.size(), 1U);
    // The reference list is passed on unsplit, as one entry with its spacing.
    EXPECT_EQ(unresolved[0].text, u"x  y");
    EXPECT_EQ(thrownBy([&] { read.parseAttributeList(nullptr, unresolved); }),
              "GVZInvalidArgumentException: No attributes provided");
}

TEST(PropertySet, OwnedSetsComeBeforeReferencedOnesAndNearBeforeFar)
{
    Library library(shared(
        set("top", "refs='ref'",
            property("a", "top") + set("left", "", set("deep", "", property("b", "deep") + property("c", "deep"))) +
                set("right", "", property("b", "right") + property("a", "right"))) +
        set("ref", "", property("c", "ref") + property("d", "ref") + set("inRef", "", property("e", "inRef")))));
    const GVZPropertySet& top = library.set(u"top");

    // b comes from right, one level down, and not from deep, two levels down under left. c comes
    // from deep although ref is closer, because owned sets are gone through before referenced
    // ones.
    EXPECT_EQ(values(top.getAllProperties(false)), "a=top b=right c=deep d=ref e=inRef");
    // The listing of sets goes level by level instead, so ref stands before deep.
    EXPECT_EQ(ids(top.getPropertySets(false)), "left right ref deep inRef");
    EXPECT_EQ(valueOf(top.findProperty(u"b", {}, false)), "right");
    EXPECT_EQ(valueOf(top.findProperty(u"c", {}, false)), "deep");
    EXPECT_EQ(valueOf(top.findProperty(u"d", {}, false)), "ref");
    // inRef is owned by ref, which top references, so reaching it takes both kinds of link.
    EXPECT_EQ(valueOf(top.findProperty(u"e", {}, false)), "null") << "a search follows one kind of link at a time";
}

TEST(PropertySet, ClosedSetsStopSearches)
{
    Library library(shared(
        set("top", "", set("shut", "closed='true'", property("a", "1") + set("below", "", property("b", "2"))))));
    const GVZPropertySet& top = library.set(u"top");

    // A search looks into a closed set but not below it, while collecting leaves out even the
    // closed set's own properties. Passing true disregards the closing in both.
    EXPECT_EQ(valueOf(top.findProperty(u"a", {}, false)), "1");
    EXPECT_EQ(valueOf(top.findProperty(u"b", {}, false)), "null");
    EXPECT_EQ(valueOf(top.findProperty(u"b", {}, true)), "2");
    EXPECT_EQ(values(top.getAllProperties(false)), "null");
    EXPECT_EQ(values(top.getAllProperties(true)), "a=1 b=2");
    // The closed set itself is listed, and the listing stops there.
    EXPECT_EQ(ids(top.getPropertySets(false)), "shut");
    EXPECT_EQ(ids(top.getPropertySets(true)), "shut below");
    // A search that names its set is not held up by the closed set above it.
    EXPECT_EQ(valueOf(top.findPropertyInSet(u"below", u"b", {}, KeyKind::kID)), "2");
}

TEST(PropertySet, CollectsOneCategoryInNameOrder)
{
    Library library(shared(set("top", "",
                               property("z", "1", "A") + property("y", "2", "A") + property("n", "3") +
                                   set("sub", "", property("x", "4", "A") + property("y", "5", "A")))));

    // Names are sorted within one set, not across sets: x=4 from sub follows z=1. The y of sub is
    // dropped, since top has one of the same name and category.
    EXPECT_EQ(values(library.set(u"top").getProperties(u"A", false)), "y=2 z=1 x=4");
    // An empty category selects the properties that have none, not those of every category.
    EXPECT_EQ(values(library.set(u"top").getProperties({}, false)), "n=3");
    EXPECT_EQ(values(library.set(u"top").getProperties(u"B", false)), "null");
}

TEST(PropertySet, FindsSetsDepthFirstByTheChosenKey)
{
    Library library(shared(set("top", "refs='ref'",
                               set("a", "", set("a1", "setId='near'", set("a2", "schemaId='S'"))) +
                                   set("b", "setId='near'", set("b1", "schemaId='S'"))) +
                           set("ref", "schemaId='S' setId='far'")));
    const GVZPropertySet& top = library.set(u"top");

    // a2 wins over ref, because owned sets are searched to the bottom before references, and over
    // b1, because everything under a is searched before anything under b.
    EXPECT_EQ(top.findPropertySet(u"S", KeyKind::kSchemaID)->id(), u"a2");
    // Direct children are tried before the search descends, so b is found ahead of a1, which lies
    // below a.
    EXPECT_EQ(top.findPropertySet(u"near", KeyKind::kSetID)->id(), u"b");
    EXPECT_EQ(top.findPropertySet(u"far", KeyKind::kSetID)->id(), u"ref");
    // The set from which the search starts is not a candidate itself.
    EXPECT_EQ(top.findPropertySet(u"top", KeyKind::kID), nullptr);
    // The set a exists, but a key kind of 3 matches nothing.
    EXPECT_EQ(top.findPropertySet(u"a", KeyKind{3}), nullptr);
}

TEST(PropertySet, WalksEndOnLongCyclesOfDoubledReferences)
{
    constexpr std::size_t kSets = 30'000;
    // Two links to the same successor double the number of paths at each set, so a walk has to
    // skip what it has already visited.
    const auto link = [](const std::string& i, const std::string& next) {
        return set(i, "refs='" + next + " " + next + "'");
    };
    // The last set closes the ring back to 0 and holds the one property, so finding it means
    // following 30,000 links.
    Library library(shared(repeated(kSets, link) + set(std::to_string(kSets), "refs='0'", property("a", "end"))));
    const GVZPropertySet& first = library.set(u"0");

    EXPECT_EQ(values(first.getAllProperties(false)), "a=end");
    EXPECT_EQ(valueOf(first.findProperty(u"absent", {}, false)), "null");
    EXPECT_EQ(first.findPropertySet(u"absent", KeyKind::kID), nullptr);
    // The listing counts links, not distinct sets: two from each of the first 30,000 sets and one
    // from the last.
    EXPECT_EQ(toVector(first.getPropertySets(false)).size(), 2 * kSets + 1);
}

TEST(PropertySet, TakesOnlySetsAndPassesItsContentDown)
{
    Library library("");
    GVZPropertySet top;
    GVZPropertySet* child = top.addPropertySet(u"child");
    GVZPropertySet* grandchild = child->addPropertySet(u"grandchild");
    // The sets are nested before the content is set, so it has to be passed down through both
    // levels. A set that is added afterwards takes it from its owner.
    top.setContent(&library.content);
    EXPECT_EQ(child->parent(), &top);
    EXPECT_EQ(grandchild->content(), &library.content);
    EXPECT_EQ(grandchild->addPropertySet(u"later")->content(), &library.content);

    GVZPropertyContainer plain;
    // These two methods accept a container of the general type, so the restriction to sets is
    // checked at run time.
    EXPECT_EQ(thrownBy([&] { top.addPropertyContainer(std::make_unique<GVZPropertyContainer>()); }),
              "GVZInvalidArgumentException: Property sets only accept property set derived classes as containers to "
              "add.");
    EXPECT_EQ(thrownBy([&] { top.referencePropertyContainer(&plain); }),
              "GVZInvalidArgumentException: Property sets only accept property set derived classes as containers to "
              "reference.");
}

TEST(PropertySet, WritingGivesLastingIdsToItselfAndToWhatItReferences)
{
    GVZPropertySet referenced;
    GVZPropertySet top(u"L");
    top.referencePropertySet(&referenced);

    const std::string xml = writtenXml(top.getSerializable(), 0);
    ASSERT_FALSE(referenced.id().empty());
    // The ids are read after writing and match the text, so they were stored in the sets and not
    // made up for the output alone.
    EXPECT_EQ(xml,
              "<Properties id=\"" + top.id().toUTF8() + "\" label=\"L\" refs=\"" + referenced.id().toUTF8() + " \"/>");
}

TEST(ContentElement, InheritsNearestFirstAlongEntityAndClassesOnly)
{
    const auto all = [](const std::string& value, std::string_view names) {
        std::string text;
        for (const char name : names)
            text += property({name}, value);
        return text;
    };
    // Each z sits where inheritance from o must not reach: in the feature, in the entity that e
    // references and in the parent object. c1 and base name each other, so the walk also meets a
    // cycle.
    Library library("<Classes><Class id='c1' classRefs='base'>" + all("c1", "abc") + "</Class><Class id='c2'>" +
                    all("c2", "cd") + property("a", "other", "X") + "</Class><Class id='base' classRefs='c1'>" +
                    all("base", "de") + "</Class></Classes><Features><Feature id='f' classRefs='base'>" +
                    all("f", "z") + "</Feature></Features><Entities><Entity id='named'>" + all("named", "z") +
                    "</Entity><Entity id='e' classRefs='c1 c2' entityRefs='named' featureRefs='f'>" + all("e", "ab") +
                    "</Entity></Entities><Objects><Object id='parent' entityRef='named'>" + all("parent", "z") +
                    "<Object id='o' entityRef='e' featureRefs='f'>" + all("o", "a") +
                    "</Object></Object></Objects><Groups><Group id='g' contentElementRefs='o'/></Groups>");

    // The order is o, its entity e, the classes c1 and c2, and then base, so d comes from c2 and
    // not from base. a=other stands beside a=o because its category X makes it a different
    // property.
    EXPECT_EQ(values(library[u"o"].getAllProperties(false)), "a=o b=e c=c1 d=c2 a=other e=base");
    EXPECT_EQ(values(library[u"o"].getProperties(u"X", false)), "a=other");
    EXPECT_EQ(valueOf(library[u"o"].findProperty(u"d", {}, false)), "c2");
    EXPECT_EQ(valueOf(library[u"o"].findProperty(u"z", {}, false)), "null");
    // For the feature, base is nearest and c1 follows as the class of base. The link from c1 back
    // to base adds nothing.
    EXPECT_EQ(values(library[u"f"].getAllProperties(false)), "z=f d=base e=base a=c1 b=c1 c=c1");
    // A group does not inherit from the elements that it contains.
    EXPECT_EQ(values(library[u"g"].getAllProperties(false)), "null");
}

TEST(ContentElement, OnlyTheSearchesForWholeSetsInherit)
{
    Library library("<Entities><Entity id='e'>" + set("s", "schemaId='S' setId='T'", property("a", "1")) +
                    "</Entity></Entities><Objects><Object id='o' entityRef='e'/></Objects>");

    // Collecting whole sets includes those of the entity. The searches for a single property
    // further down stay with the element's own sets, so o finds nothing where e finds 1.
    EXPECT_EQ(values(library[u"o"].getPropertiesBySchemaID(u"S")), "a=1");
    EXPECT_EQ(values(library[u"o"].getPropertiesBySetID(u"T")), "a=1");
    EXPECT_EQ(values(library[u"o"].getPropertiesBySetID(u"S")), "null");
    EXPECT_EQ(ids(library[u"o"].getPropertySets(false)), "s");
    EXPECT_EQ(valueOf(library[u"o"].findPropertyBySchemaID(u"S", u"a", {})), "null");
    EXPECT_EQ(valueOf(library[u"e"].findPropertyBySchemaID(u"S", u"a", {})), "1");
    EXPECT_EQ(valueOf(library[u"e"].findPropertyBySetID(u"T", u"a", {})), "1");
}

TEST(ContentElement, ALongChainOfClassesSharesALongChainOfSets)
{
    constexpr std::size_t kLength = 20'000;
    const auto link = [](const std::string& i, const std::string& next) { return set(i, "refs='" + next + "'"); };
    // Each class refers to the head of the same chain of sets. Walking that chain anew for each
    // class would take 20,000 times 20,000 steps, or 400 million, so sets already seen have to be
    // remembered from class to class.
    const auto derive = [](const std::string& i, const std::string& next) {
        return "<Class id='" + i + "' refs='0' classRefs='" + next + " " + next + "'/>";
    };
    Library library(shared(repeated(kLength, link)) + "<Classes>" + repeated(kLength, derive) + "<Class id='" +
                    std::to_string(kLength) + "'>" + property("a", "end") + "</Class></Classes>");

    EXPECT_EQ(values(library[u"0"].getAllProperties(false)), "a=end");
    EXPECT_EQ(valueOf(library[u"0"].findProperty(u"a", {}, false)), "end");
    EXPECT_EQ(library[u"0"].findInheritedPropertySet(u"absent", KeyKind::kID), nullptr);
}

TEST(ContentElement, AChildObjectHasOneParent)
{
    GVZObject first;
    GVZObject second;
    GVZObject child;
    first.addChildObject(child);
    first.addChildObject(child);
    // Adding a child again to the same parent does not list it twice.
    EXPECT_EQ(first.children().size(), 1U);

    // Adding the child elsewhere takes it away from its former parent.
    second.addChildObject(child);
    EXPECT_TRUE(first.children().empty());
    // Removal through an object that is not the parent fails and leaves the child's link as it is.
    EXPECT_FALSE(first.removeChildObject(child));
    EXPECT_EQ(child.parent(), &second);
    EXPECT_TRUE(second.removeChildObject(child));
    EXPECT_EQ(child.parent(), nullptr);
}

} // namespace
} // namespace ContentTest
