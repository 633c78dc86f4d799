/*
 * Reads object definitions, made of property sets, objects and instances, and checks how instances
 * are linked and which value wins when a property is defined several times. The fixture feeds one
 * or more small documents into a single GVZObjectDefinition, which gathers them. A test then asks
 * for the root instances, or has the properties of one root merged from its own set, its object
 * and the sets that these refer to. A filter reader can watch or withhold instances on their way
 * into the definition.
 */
#include "gvz/package/ObjectDefinition.h"

#include "gvz/content/ContentFixtures.h"

namespace ContentTest {
namespace {

std::string properties(const std::string& attributes, const std::string& body = "")
{
    return "<Properties " + attributes + ">" + body + "</Properties>";
}

std::string instances(const std::string& list)
{
    return "<Instances>" + list + "</Instances>";
}

struct ObjectDefinition : testing::Test
{
    void read(const std::string& lists, const std::string& root = "ObjectDefinition")
    {
        parseXml("<" + root + " version='1.5'>" + lists + "</" + root + ">", definition);
    }

    std::vector<GVZDefinedObjectInstance*> roots()
    {
        std::vector<GVZDefinedObjectInstance*> found;
        definition.getRootInstances(found);
        return found;
    }

    std::string mergedProperties(std::size_t root = 0)
    {
        // The index counts the roots in id order, and at throws if there are fewer.
        return values(definition.getInstanceProperties(*roots().at(root))->getAllProperties());
    }

    GVZObjectDefinition definition;
};

TEST_F(ObjectDefinition, LinksInstancesAcrossDocuments)
{
    // The input mixes in an unknown id, a double space, an object in the wrong list, prefixed
    // names and an instance that is its own child. None of these may keep the rest from being
    // linked.
    read(instances("<Instance id='b' children='y  none x' object='o' nodes='1 2'/><Instance id='a' children='x'/>"
                   "<Object id='misplaced'/><eVarn:Instance eCommon:id='y'/><Instance id='loop' children='loop'/>"),
         "eVarn:PageObjectDefinition");
    // The object o and the instance x arrive after b has named them, so links have to work across
    // documents. The second b is dropped and its nodes do not replace those of the first.
    read("<Objects><Object id='o'/></Objects>" + instances("<Instance id='x'/><Instance id='b' nodes='lost'/>"),
         "GlobalObjectDefinition");

    const auto found = roots();
    // loop is missing because it has a parent, namely itself.
    ASSERT_EQ(ids(found), "a b");
    const GVZDefinedObjectInstance& b = *found[1];
    EXPECT_EQ(definition.version(), 1.5);
    EXPECT_EQ(b.nodes(), u"1 2");
    EXPECT_EQ(b.getObject()->id(), u"o");
    EXPECT_EQ(found[0]->getObject(), nullptr);

    std::string children;
    for (const auto [id, child] : each(b.getChildInstances())) {
        EXPECT_EQ(child->getParent(), &b);
        children += id.toUTF8() + std::to_string(child->getSequence());
    }
    // The sequence goes on across documents: y has 3 from the first, and x has 5 from the second.
    // The children come in id order, not in that of the attribute.
    EXPECT_EQ(children, "x5y3");
    // Both a and b list x. It stays among the children of a, although its parent is b.
    EXPECT_EQ(found[0]->childInstances().size(), 1U);
}

TEST_F(ObjectDefinition, InstancesWithoutIdsAreAllKeptUnderNumbersFarFromThoseOfDocuments)
{
    read(instances(repeated(3, [](auto, auto) { return "<Instance/>"; })));
    ASSERT_EQ(roots().size(), 3U);
    for (const GVZDefinedObjectInstance* root : roots())
        EXPECT_LT(std::stoi(root->id().toUTF8()), -2'000'000'000);
}

TEST_F(ObjectDefinition, TheNearerSourceOfAPropertyWins)
{
    const auto all = [](const std::string& value, std::string_view names) {
        std::string text;
        for (const char name : names)
            text += property({name}, value);
        return text;
    };
    read(properties("id='objectSet' refs='base undefined'", all("objectSet", "bcde")) +
         properties("id='base'", all("base", "abcde")) + properties("id='instanceSet'", all("instanceSet", "de")) +
         properties("id='hollow' refs='base'") + "<Objects><Object id='o'>" +
         properties("refs='objectSet'", all("object", "cde")) + "</Object></Objects>" +
         instances("<Instance id='i' object='o'>" + properties("refs='instanceSet hollow'", all("instance", "e")) +
                   "</Instance><Instance id='j' object='none'>" + properties("refs='instanceSet'") + "</Instance>"));

    // hollow leads from the instance to base, yet base's b and c do not win. What a referenced set
    // refers to in turn comes after the object's own set and the sets that the object names.
    EXPECT_EQ(mergedProperties(0), "a=base b=objectSet c=object d=instanceSet e=instance");
    // The object that j names does not exist, so the set that j refers to is its one source.
    EXPECT_EQ(mergedProperties(1), "d=instanceSet e=instanceSet");
}

TEST_F(ObjectDefinition, ASetThatIsReachedTwiceCountsAtItsLastPlace)
{
    // between also defines a, so the merged value shows which mention of twice counts. The object
    // refers to twice as well, and this farther link must not push the set behind between. Neither
    // j nor the object has anything in place of the object's id, so the two match by the empty
    // key.
    read(properties("id='twice'", property("a", "twice")) + properties("id='between'", property("a", "between")) +
         "<Objects><Object>" + properties("refs='twice'", property("a", "object")) + "</Object></Objects>" +
         instances("<Instance id='i'>" + properties("refs='twice between twice'") + "</Instance><Instance id='j'/>"));

    EXPECT_EQ(mergedProperties(0), "a=twice");
    EXPECT_EQ(mergedProperties(1), "a=object") << "the empty id is a key like any other";
}

TEST_F(ObjectDefinition, EndsOnALongCycleOfDoubledReferences)
{
    // Each set refers to 0 and twice to the next one. Following every path would double the work
    // at each set, so the walk must not follow a set again that it has been through.
    const auto link = [](const std::string& i, const std::string& next) {
        return properties("id='" + i + "' refs='0 " + next + " " + next + "'", property("a", i));
    };
    read(repeated(30'000, link) + instances("<Instance>" + properties("refs='0'") + "</Instance>"));
    // The instance names set 0 directly, so its value is nearer than those of the other 29,999
    // sets.
    EXPECT_EQ(mergedProperties(), "a=0");
}

TEST_F(ObjectDefinition, AForeignOrFailedDocumentDoesNotSpoilTheNext)
{
    // An unknown root is ignored without an error, while a document that breaks off throws.
    read(instances("<Instance id='foreign'/>"), "Other");
    EXPECT_THROW(read("<Instances><Instance id='half'>"), GVZIOException);
    EXPECT_THROW(read("<Properties id='s'>" + property("a", "half")), GVZIOException);
    // s is defined anew without a. Had the s of the broken document been kept, a=half would show
    // up in the merged result.
    read(properties("id='s'", property("b", "1")) +
         instances("<Instance id='i'>" + properties("refs='s'") + "</Instance>"));

    ASSERT_EQ(ids(roots()), "i");
    // The first instance that stays already has 2, so numbers used up by the earlier documents are
    // not given out again.
    EXPECT_EQ(roots()[0]->getSequence(), 2U);
    EXPECT_EQ(mergedProperties(), "b=1");
}

struct InstanceFilter : GVZObjectDefinitionReader
{
    InstanceFilter() : GVZObjectDefinitionReader(nullptr, kProvideInstances) {}

    std::unique_ptr<GVZDefinedObjectInstance> provideInstance(std::unique_ptr<GVZDefinedObjectInstance> item) override
    {
        // Hands back what kept held before, which is null the first time, and so withholds this
        // instance from the definition.
        if (item->id() == u"kept")
            return std::exchange(kept, std::move(item));
        // Stored without ownership, so these pointers are good only while whoever gets the item
        // keeps it.
        seen.push_back(item.get());
        return item;
    }

    std::unique_ptr<GVZDefinedObjectInstance> kept;
    std::vector<const GVZDefinedObjectInstance*> seen;
};

TEST_F(ObjectDefinition, WhatAFilterPassedOnStaysAlive)
{
    InstanceFilter filter;
    definition.setFilter(&filter);
    read(
        properties("id='s'", property("a", "shared")) +
        instances("<Instance id='i'>" + properties("refs='s'") + "</Instance><Instance id='i'/><Instance id='kept'/>"));

    // The ids are read through the stored pointers: the second i is not among the roots, yet it
    // must still be alive.
    EXPECT_EQ(ids(filter.seen), "i i");
    EXPECT_EQ(ids(roots()), "i");
    // The filter's flags cover instances alone, but the definition still receives the shared set
    // s.
    EXPECT_EQ(mergedProperties(), "a=shared");
}

TEST(ObjectDefinitionReader, ReadsOwnPropertiesButNoReferencesWithTheInstanceFlagAlone)
{
    InstanceFilter reader;
    parseXml("<SpaceObjectDefinition>" +
                 instances("<Instance id='kept' object='o' nodes='1 2' children='c'>" +
                           properties("refs='s'", property("a", "1")) + "</Instance>") +
                 "</SpaceObjectDefinition>",
             reader);

    // With this flag alone, refs='s' leaves no reference, while the property inside the set is
    // kept. The set has no id in the input and is written with that of its instance.
    EXPECT_TRUE(reader.kept->propertySetRefs().empty());
    EXPECT_EQ(writtenXml(*reader.kept, 0), R"(<Instance id="kept" object="o" nodes="1 2"><Properties id="kept">)"
                                           R"(<Property name="a" value="1"/></Properties></Instance>)");
    GVZDefinedObject object(u"o");
    EXPECT_EQ(writtenXml(object, Serialize::kDescriptor | Serialize::kEVarn), R"(<eVarn:Object id="o"/>)");
}

} // namespace
} // namespace ContentTest
