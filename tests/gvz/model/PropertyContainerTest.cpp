/*
 * Exercises the property container: lookup by category and name, the order of addition and the
 * order of keys, replacement, shared ownership, nested containers, writing and deletion. Most
 * properties have a single digit as their value, and the helpers join the values in the order of a
 * walk, so one short string shows both what is held and in which order. The parameterized tests
 * run on an empty and on a prefilled container, because the two are searched in different ways.
 * Ownership is checked through what remains visible in other containers and through owners that
 * listen for deletion.
 */
#include "gvz/package/utility/PropertyContainer.h"

#include "Elements.h"

#include <thread>

using namespace GVZToolkit;
using namespace TestSupport;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Walks in the order of addition. Properties without a value leave no trace in the result, which
// keeps the fillers of the larger container out of it.
GVZString valuesAsAdded(const GVZPropertyContainer& container, const GVZString& category = {})
{
    GVZString values;
    for (const GVZProperty* property : each(container.getAllProperties(category)))
        values.append(property->value());
    return values;
}

// Walks in the order of category and then name, and checks on the way that the key handed out is
// the property's own name.
GVZString valuesByKey(const GVZPropertyContainer& container, const GVZString& category = {})
{
    GVZString values;
    for (const auto [name, property] : each(container.getProperties(category))) {
        EXPECT_EQ(name, property->name());
        values.append(property->value());
    }
    return values;
}

// Collects one name across all categories.
GVZString valuesOfName(const GVZPropertyContainer& container, std::u16string_view name)
{
    GVZString values;
    for (const GVZProperty* property : container.findPropertiesNamed(name))
        values.append(property->value());
    return values;
}

// The parent owns the new container, so the pointer is good only as long as the parent keeps it.
// It is read from the back of the list, where the latest addition stands.
GVZPropertyContainer* addOwned(GVZPropertyContainer& parent, const GVZString& id = {})
{
    parent.addPropertyContainer(std::make_unique<GVZPropertyContainer>(id));
    return parent.ownedContainers().back().get();
}

} // namespace

/// How many properties without a value a container holds before those of a test: a few are searched in turn, and
/// many through a table.
class PropertyContainerOfSize : public testing::TestWithParam<int>
{
protected:
    // The fillers are named "0" to "99" and sit in category "F", which the tests otherwise leave
    // alone. Their values are empty.
    void SetUp() override
    {
        for (int i = 0; i < GetParam(); ++i)
            container.addPropertyByValues(GVZString(std::to_string(i)), {}, u"F");
    }

    GVZPropertyContainer container;
};

INSTANTIATE_TEST_SUITE_P(, PropertyContainerOfSize, testing::Values(0, 100));

TEST_P(PropertyContainerOfSize, FindsByCategoryAndNameAndKeepsBothOrders)
{
    container.addPropertyByValues(u"b", u"0", u"Y");
    container.addPropertyByValues(u"a", u"1", u"Y");
    GVZProperty* lone = container.addPropertyByValues(u"a", u"2", u"X");
    container.addProperty(withAttributes<GVZProperty>(R"(name="z" value="3")"));
    // Has the category and name of the first property and therefore replaces it.
    const GVZProperty* replacement = container.addPropertyByValues(u"b", u"4", u"Y");
    container.addPropertyByValues(u"z", u"5");

    EXPECT_EQ(container.findProperty(u"b", u"Y"), replacement);
    EXPECT_EQ(container.findProperty(u"Y", u"b"), nullptr);
    // A replacement goes to the end and does not inherit the old place: "0" and "3" are gone, and
    // "4" and "5" follow in the order in which they were added.
    EXPECT_EQ(valuesAsAdded(container), u"1245");
    EXPECT_EQ(valuesAsAdded(container, u"X"), u"2");
    // The empty category comes first with "5", then X with "2", then Y with "1" for "a" and "4"
    // for "b".
    EXPECT_EQ(valuesByKey(container), u"5214");
    EXPECT_EQ(valuesByKey(container, u"X"), u"2");
    struct : GVZOwner
    {
        // Throwing here makes the takeover fail halfway, as if the present owner refused to give
        // the property up.
        void notifyOwnerChanged(IGVZOwnable& /*ownable*/) override { throw GVZUnexpectedException(u"kept"); }
    } keeping;
    GVZProperty kept(u"k", u"9", u"W");
    kept.own(keeping);
    EXPECT_EQ(thrownBy([&] { container.addProperty(&kept, true); }), "GVZUnexpectedException: kept");
    // The failed addition must leave nothing behind, not even the category: null means that it
    // never existed. After a property has been added and removed, the category exists but is
    // empty, which gives an iterator that is not valid.
    EXPECT_EQ(container.getProperties(u"W"), nullptr);
    EXPECT_FALSE(container.getAllProperties(u"W")->valid());
    container.removeProperty(container.addPropertyByValues(u"k", u"9", u"W"), true);
    EXPECT_FALSE(container.getProperties(u"W")->valid());

    container.removeProperty(lone, true);
    EXPECT_FALSE(container.getProperties(u"X")->valid());
    EXPECT_EQ(valuesByKey(container), u"514");
    // The properties "a" and "b" of Y and the one without a category remain, besides the fillers.
    EXPECT_EQ(container.propertyCount(), 3U + GetParam());
    EXPECT_EQ(container.findProperty(u"99", u"F") != nullptr, GetParam() == 100);
}

TEST_P(PropertyContainerOfSize, FindsANameInEveryCategoryInOrderOfCategory)
{
    container.addPropertyByValues(u"a", u"1", u"Y");
    GVZProperty* removed = container.addPropertyByValues(u"a", u"2", u"X");
    container.addPropertyByValues(u"a", u"3");
    container.addPropertyByValues(u"b", u"4", u"X");
    container.addPropertyByValues(u"A", u"6", u"W");
    // The empty category, then X, then Y. The "A" in W is missing because names are compared by
    // case.
    EXPECT_EQ(valuesOfName(container, u"a"), u"321");

    container.addPropertyByValues(u"a", u"5", u"W");
    EXPECT_EQ(valuesOfName(container, u"a"), u"3521");
    container.removeProperty(removed, true);
    container.addPropertyByValues(u"a", u"7", u"Y");
    // X is gone, and the new value in Y has replaced the old one without changing the place of its
    // category.
    EXPECT_EQ(valuesOfName(container, u"a"), u"357");
    EXPECT_EQ(valuesOfName(container, u"c"), u"");
    EXPECT_EQ(container.findPropertiesNamed(u"42").size(), GetParam() == 100 ? 1U : 0U);
}

TEST_P(PropertyContainerOfSize, IsReadByManyThreadsAtOnceAfterAChange)
{
    // Nothing reads the container between these changes and the threads, so whatever the first
    // read has to prepare is prepared while all four read at once.
    container.addPropertyByValues(u"b", u"1", u"Y");
    container.addPropertyByValues(u"a", u"2", u"Y");
    std::vector<GVZString> seen(4);
    {
        // The threads join at the end of this block, so the results are complete before they are
        // compared.
        std::vector<std::jthread> readers;
        for (GVZString& values : seen)
            readers.emplace_back([&] {
                values = valuesByKey(container, u"Y") + valuesByKey(container) + valuesOfName(container, u"a");
            });
    }
    // "21" for category Y, "21" again for all categories, and "2" for the name "a".
    EXPECT_THAT(seen, testing::Each(GVZString(u"21212")));
}

TEST(PropertyContainer, WalksManyKeysInOrderOfCategoryAndName)
{
    // Names that share their first eight or twelve units or more, that begin one another, and that differ only past
    // the ASCII range, in an order of addition that is neither theirs nor its reverse.
    GVZPropertyContainer container;
    std::vector<std::pair<std::u16string, std::u16string>> expected;
    for (int i = 0; i < 1000; ++i) {
        // 389 has no factor in common with 1000, so each number from 0 to 999 comes up once, in
        // mixed order: 0, 389, 778, 167. The number 385, for instance, becomes "Part number 385
        // and a tail" with an accented letter at the end, in category A.
        const int n = i * 389 % 1000;
        std::u16string name(GVZString((n % 5 == 0 ? "Part number " : "Name ") + std::to_string(n)).view());
        if (n % 7 == 0)
            name += u" and a tail";
        if (n % 11 == 0)
            name += u'\u00e9';
        const std::u16string category = n % 3 == 0 ? u"B" : u"A";
        container.addPropertyByValues(GVZString(name), {}, GVZString(category));
        expected.emplace_back(category, name);
    }
    // Pairs compare by category first and then by name, unit by unit, which is the order that the
    // container has to match.
    std::ranges::sort(expected);

    std::vector<std::pair<std::u16string, std::u16string>> walked;
    for (const auto [name, property] : each(container.getProperties()))
        walked.emplace_back(std::u16string(property->category().view()), std::u16string(name.view()));
    EXPECT_EQ(walked, expected);
}

TEST(PropertyContainer, CopiesWhatItDoesNotOwnAndRemovesByKey)
{
    GVZPropertyContainer container;
    GVZProperty original(u"n", u"v");
    // Passing false leaves the original with the caller, and the container stores a copy.
    container.addProperty(&original, false);
    GVZProperty* stored = container.findProperty(u"n");
    EXPECT_NE(stored, &original);
    EXPECT_EQ(original.owner(), nullptr);

    // The property is already in the container under this key. Replacing it by itself must neither
    // delete it nor, in the second call, swap it for a copy.
    container.addProperty(stored, true);
    container.addProperty(stored, false);
    EXPECT_EQ(container.findProperty(u"n"), stored);

    // The original was never in the container; it serves only as a key. With false the stored
    // property is released and not deleted, so the test has to take it over.
    container.removeProperty(&original, false);
    const std::unique_ptr<GVZProperty> handedBack(stored);
    EXPECT_EQ(handedBack->owner(), nullptr);
    EXPECT_EQ(valuesAsAdded(container), u"");

    EXPECT_EQ(thrownBy([&] { container.addProperty(nullptr, true); }), "GVZNullPointerException: Property was null");
    EXPECT_EQ(thrownBy([&] { container.removeProperty(nullptr, true); }), "GVZNullPointerException: Property was null");
    EXPECT_EQ(thrownBy([&] { container.addPropertyContainer(nullptr); }),
              "GVZNullPointerException: Property container was null");
}

TEST(PropertyContainer, LeavesAPropertyThatAnotherHasTakenOver)
{
    GVZPropertyContainer watching, replacing, removing, owning;
    auto dying = std::make_unique<GVZPropertyContainer>();
    GVZProperty* shared = watching.addPropertyByValues(u"n", u"shared");
    // Each container takes the property from the one before, so in the end only the last one owns
    // it while the others still list it.
    for (GVZPropertyContainer* container : {&replacing, &removing, dying.get(), &owning})
        container->addProperty(shared, true);

    // Replacing, removing and destroying would each delete a property that the container owned.
    // None of these three owns it any more, so it has to survive all of them.
    replacing.addPropertyByValues(u"n", u"own");
    removing.removeProperty(shared, true);
    dying.reset();
    EXPECT_EQ(valuesAsAdded(owning), u"shared");
    EXPECT_EQ(valuesAsAdded(watching), u"shared");

    // The owner really deletes it, and the container that still lists it must drop its entry.
    owning.removeProperty(shared, true);
    EXPECT_EQ(valuesAsAdded(watching), u"");
    EXPECT_EQ(valuesAsAdded(replacing), u"own");
}

TEST(PropertyContainer, CopyingRefersToSubContainersOrTakesThem)
{
    GVZPropertyContainer source, other, referring, taking;
    source.addPropertyByValues(u"b", u"1");
    source.addPropertyByValues(u"a", u"2");
    GVZPropertyContainer* owned = addOwned(source);
    source.referencePropertyContainer(&other);

    referring.copyProperties(source, false, false);
    // The copies are added in the order of the keys, "a" before "b", although the source holds
    // them the other way round.
    EXPECT_EQ(valuesAsAdded(referring), u"21");
    EXPECT_THAT(referring.referencedContainers(), ElementsAre(owned, &other));

    // Now the owned container moves to the target, and the source keeps a mere reference to it,
    // placed after the reference that it had.
    taking.copyProperties(source, true, true);
    EXPECT_THAT(source.ownedContainers(), IsEmpty());
    EXPECT_THAT(source.referencedContainers(), ElementsAre(&other, owned));
    EXPECT_EQ(valuesAsAdded(source), u"12");

    GVZPropertyContainer::tList all;
    taking.getAllPropertyContainers(all);
    // The moved container appears twice: first as owned, and again at the end of the references
    // taken from the source, which by then include it.
    EXPECT_THAT(all, ElementsAre(owned, &other, owned));

    std::vector<MaybeOwned<GVZPropertyContainer>> removed;
    taking.removeAllPropertyContainers(removed);
    ASSERT_EQ(removed.size(), 3U);
    // Removal passes ownership on to the caller for the owned container, while the reference after
    // it comes back without ownership.
    EXPECT_TRUE(removed[0].owns());
    EXPECT_FALSE(removed[1].owns());
    EXPECT_THAT(taking.referencedContainers(), IsEmpty());
}

TEST(PropertyContainer, WritesOwnedContainersFirstAndGivesIds)
{
    GVZPropertyContainer container, named(u"A"), nameless;
    addOwned(container, u"in")->addPropertyByValues(u"n", u"v");
    EXPECT_EQ(writtenXml(container.getSerializable(), Serialize::kContent),
              R"(<gvz:Properties id="in"><gvz:Property name="n" value="v"/></gvz:Properties>)");
    // The container has neither properties nor references of its own, so it writes no element for
    // itself and needs no id.
    EXPECT_TRUE(container.id().empty());

    container.referencePropertyContainer(&named);
    container.referencePropertyContainer(&nameless);
    // References are written as ids, so writing gives an id to each container that lacks one, the
    // referring one included. The name "A" is kept.
    const std::string written = writtenXml(container.getSerializable(), 0);
    EXPECT_EQ(container.id().chars(), 22U);
    EXPECT_EQ(nameless.id().chars(), 22U);
    EXPECT_EQ(written, R"(<Properties id="in"><Property name="n" value="v"/></Properties><Properties id=")" +
                           container.id().toUTF8() + R"(" refs="A )" + nameless.id().toUTF8() + R"( "/>)");
}

// A watcher notes the value of each property as it is deleted, so the finished string is the order
// of deletion. It is declared outside the inner blocks because it must outlive the containers that
// report to it.
TEST(PropertyContainer, DeletesNestedContainersInOrderHoweverDeep)
{
    struct : GVZOwner
    {
        void notifyOwnableDeletion(IGVZOwnable& ownable) override
        {
            order += dynamic_cast<GVZProperty&>(ownable).value().toUTF8();
        }
        std::string order;
    } watcher;
    const auto addWatched = [&](GVZPropertyContainer& container, const char16_t* value) -> GVZPropertyContainer& {
        // The watcher is added beside the container, which stays the owner that deletes the
        // property. Returning the container allows the nested calls below.
        container.addPropertyByValues(u"n", value)->addOwner(watcher);
        return container;
    };
    {
        GVZPropertyContainer root;
        GVZPropertyContainer& a = addWatched(*addOwned(addWatched(root, u"0")), u"a");
        addWatched(*addOwned(addWatched(*addOwned(a), u"b")), u"c");
        addWatched(*addOwned(a), u"d");
        addWatched(*addOwned(addWatched(*addOwned(root), u"e")), u"f");
        addWatched(*addOwned(root), u"g");

        GVZPropertyContainer* deepest = addOwned(root);
        // A destructor that called itself for each level would risk exhausting the stack here.
        for (int level = 0; level < 100'000; ++level)
            deepest = addOwned(*deepest);
        addWatched(*deepest, u"z");
    }
    // A container's properties go before its sub-containers, and each sub-container is finished
    // with all that lies below it before the next begins: "a", "b", "c", then "d".
    EXPECT_EQ(watcher.order, "0abcdefgz");

    // Properties go in order of category and name, in a small container and in one past the few that are searched in
    // turn, also where only some of them are watched.
    for (const auto& [count, watchedEvery] : {std::pair{3, 1}, {20, 1}, {3, 2}, {20, 7}}) {
        watcher.order.clear();
        std::string expected;
        {
            GVZPropertyContainer container;
            // Added from the last to the first, so that the order of addition cannot pass for the
            // order of the keys.
            for (int i = count - 1; i >= 0; --i) {
                // Starting at 100 gives all names three digits, so they sort as text just as they
                // do as numbers.
                const GVZString value(std::to_string(100 + i));
                GVZProperty* property = container.addPropertyByValues(value, value, i % 2 ? u"odd" : u"even");
                if (i % watchedEvery == watchedEvery - 1)
                    property->addOwner(watcher);
            }
            // "even" sorts before "odd", so the even numbers are expected first. Three properties,
            // all watched, give "100102101"; twenty with every seventh watched give "106113".
            for (const int parity : {0, 1}) {
                for (int i = parity; i < count; i += 2) {
                    if (i % watchedEvery == watchedEvery - 1)
                        expected += std::to_string(100 + i);
                }
            }
        }
        EXPECT_EQ(watcher.order, expected) << count << " properties, every " << watchedEvery << " watched";
    }
}
