/*
 * Tests the containers and their iterators: skip lists with one key or two, vectors kept in given
 * or sorted order, a vector that holds its first element inline, and an iterator over cached
 * elements. Most tests fill a container, change it and compare a full walk with the expected
 * order. Failures are compared by their exact text, since a missing key, an index out of range and
 * a spent iterator are reported differently.
 */
#include "gvzcore/ChainedSkipList.h"
#include "gvzcore/InlineFirstVector.h"
#include "gvzcore/SortedList.h"
#include "gvzcore/Vector.h"
#include "support/Expectations.h"

using namespace GVZCore;
using namespace TestSupport;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

template <class Iterator>
std::vector<int> valuesOf(std::unique_ptr<Iterator> iterator)
{
    std::vector<int> values;
    for (auto [key, value] : each(std::move(iterator)))
        values.push_back(value);
    return values;
}

TEST(SkipList, KeepsUniqueKeysInOrder)
{
    GVZStringKeySkipList<int> list;
    EXPECT_TRUE(list.insert(u"b", 2) && list.insert(u"c", 3) && list.insert(u"", 0) && list.insert(u"a", 1));
    // An existing key makes insert answer false whether or not it replaces the value. With the
    // flag false b keeps 2; by default c takes 30.
    EXPECT_FALSE(list.insert(u"b", 9, false) || list.insert(u"c", 30));
    EXPECT_THAT(valuesOf(list.iterator()), ElementsAre(0, 1, 2, 30));
    EXPECT_THAT(valuesOf(list.constIteratorFromKey(u"b")), ElementsAre(2, 30));
    // The key must be present: "bb" falls between b and c, yet the walk is empty and does not
    // start at c.
    EXPECT_THAT(valuesOf(list.iteratorFromKey(u"bb")), IsEmpty());

    EXPECT_TRUE(list.erase(u"a") && !list.erase(u"a") && !list.find(u"a"));
    // With a gone the keys are "", b and c, so index 1 is b and index 3 is the first one past the
    // end.
    EXPECT_EQ(list.key(1), u"b");
    EXPECT_EQ(thrownBy([&] { list.value(3); }), "GVZOverflowException: Index exceeds list size");
    EXPECT_EQ(thrownBy([&] { list.iteratorFromKey(u"a")->key(); }),
              "GVZIllegalStateException: Cannot get key from iterator");
}

TEST(SkipList, WideKeysCompareByTextAndAReplacedEntryTakesTheNewPointer)
{
    GVZWCharKeySkipList<int> list;
    // Equal text at two addresses. The list keeps the pointers and not the text, so both strings
    // must outlive it.
    const std::u16string first = u"key", second = u"key";
    list.insert(first.c_str(), 1);
    list.insert(second.c_str(), 2);
    // A null key counts as empty text: it sorts before "key", which moves to index 1, and a lookup
    // of "" finds it.
    list.insert(nullptr, 3);
    EXPECT_EQ(list.key(1), second.c_str());
    EXPECT_EQ(list.lookup(u"key"), 2);
    EXPECT_EQ(list.lookup(u""), 3);

    GVZSortedList<const char16_t*, tGVZWCharCompareLess> set;
    set.insert(first.c_str());
    for (const bool replace : {false, true}) {
        EXPECT_FALSE(set.insert(second.c_str(), replace));
        EXPECT_EQ(set.constIterator()->get(), (replace ? second : first).c_str());
    }
}

TEST(ChainedSkipList, WalksByBothKeysOverAnyNumberOfEmptiedChains)
{
    GVZStringKeyChainedSkipList<int> list;
    int value = 0;
    for (const char16_t* category : {u"a", u"b", u"c", u"d", u"e"})
        list.insert(category, u"y", ++value);
    list.insert(u"e", u"x", 6);
    EXPECT_FALSE(list.insert(u"e", u"x", 7, false));
    // Chains b and c are emptied by erasing their only entry, d is erased as a whole. The walk
    // must therefore step over three in a row to get from a to e, where x with 6 comes before y
    // with 5.
    EXPECT_TRUE(list.erase(u"b", u"y") && list.erase(u"c", u"y") && list.erase(u"d") && !list.erase(u"z"));

    EXPECT_THAT(valuesOf(list.iterator()), ElementsAre(1, 6, 5));
    EXPECT_THAT(valuesOf(list.constIterator(u"a")), ElementsAre(1));
    EXPECT_THAT(valuesOf(list.iterator(u"e", u"y")), ElementsAre(5));
    EXPECT_THAT(valuesOf(list.iterator(u"e", u"z")), IsEmpty());
    // An unknown first key gives a null pointer, whereas an unknown second key, as above, gives an
    // iterator with nothing in it.
    EXPECT_EQ(list.iterator(u"z"), nullptr);
    EXPECT_EQ(list.size(), 3U);
    EXPECT_EQ(*list.find(u"e", u"x"), 6);

    // One chain's iterator ends with it, and a reset brings it back.
    const auto chain = list.iterator(u"a");
    EXPECT_FALSE(chain->next() || chain->valid());
    EXPECT_EQ(thrownBy([&] { chain->key(); }), "GVZIllegalStateException: Cannot get key from iterator");
    chain->reset();
    EXPECT_EQ(chain->value(), 1);

    list.clear();
    EXPECT_EQ(thrownBy([&] { list.constIterator()->value(); }), "GVZDoesNotExistException: No more elements");
}

TEST(Vector, OrderedKeepsDuplicatesAndItsIteratorWalksACopy)
{
    GVZOrderedVector<int> vector;
    vector.push_back(5);
    vector.insertAt(7, 1);
    vector.insertAt(7, 0);
    // The 9 must be gone afterwards, as findAll replaces what the vector held.
    std::vector<std::uint32_t> indices{9};
    EXPECT_EQ(vector.findAll(7, indices), vector.count(7));
    EXPECT_THAT(indices, ElementsAre(0, 2));
    std::size_t index = 0;
    // A value that is not found leaves the index at the size of the vector, here 3.
    EXPECT_TRUE(!vector.findFirst(8, index) && index == 3);

    auto before = vector.iterator();
    vector.eraseAt(0);
    EXPECT_THAT(toVector(std::move(before)), ElementsAre(7, 5, 7));
    // Two elements are left after the erasure. Inserting at 2 would append, so 3 is the first
    // index refused; for erasing it is already 2.
    EXPECT_EQ(thrownBy([&] { vector.insertAt(1, 3); }),
              "GVZUnexpectedException: The insertion index is larger than the vector size");
    EXPECT_EQ(thrownBy([&] { vector.eraseAt(2); }), "GVZUnexpectedException: Vector index is past the end of range");
    EXPECT_EQ(thrownBy([] { GVZOrderedVector<int>().back(); }), "GVZUnexpectedException: The vector has no elements");
}

TEST(Vector, SortedContainersTakeDuplicatesOnlyWhenAsked)
{
    GVZSortedVector<int> unique, all(true);
    GVZSortedList<int> list;
    for (const int value : {3, 1, 3, 2}) {
        unique.insert(value);
        all.insert(value);
        list.insert(value);
    }
    EXPECT_THAT(toVector(unique.constIterator()), ElementsAre(1, 2, 3));
    EXPECT_THAT(toVector(list.iteratorFromKey(2)), ElementsAre(2, 3));
    std::size_t index = 0;
    // Kept in order, the values are 1, 2, 3, 3, so the first 3 is at index 2.
    EXPECT_TRUE(all.findFirst(3, index) && index == 2 && all.count(3) == 2);
}

TEST(Vector, InlineFirstKeepsItsOrderAsItGrowsAndShrinksAcrossOneElement)
{
    GVZInlineFirstVector<int> vector;
    const auto values = [&] { return std::vector<int>(vector.begin(), vector.end()); };
    EXPECT_TRUE(vector.empty());

    // Each step from one element to two and back moves them between the inline place and the vector.
    vector.push_back(1);
    vector.push_back(2);
    vector.push_back(3);
    EXPECT_THAT(values(), ElementsAre(1, 2, 3));
    vector.erase(vector.begin() + 1);
    EXPECT_THAT(values(), ElementsAre(1, 3));
    vector.erase(vector.begin());
    EXPECT_THAT(values(), ElementsAre(3));
    vector.push_back(4);
    EXPECT_THAT(values(), ElementsAre(3, 4));
    vector.erase(vector.begin() + 1);
    EXPECT_THAT(std::span<const int>(vector), ElementsAre(3));
    vector.erase(vector.begin());
    EXPECT_TRUE(vector.empty() && vector.begin() == vector.end());

    // Once room is reserved, adding moves nothing that is already there.
    vector.reserve(3);
    vector.push_back(5);
    vector.push_back(6);
    // The address is taken before the third element is added; a move to another block would change
    // it.
    const int* first = vector.begin();
    vector.push_back(7);
    EXPECT_EQ(vector.begin(), first);
    EXPECT_THAT(values(), ElementsAre(5, 6, 7));
}

TEST(Iterator, ACachingIteratorStaysAtItsEndUntilItIsReset)
{
    GVZCachingIterator<int> iterator;
    EXPECT_EQ(thrownBy([&] { iterator.get(); }), "GVZDoesNotExistException: No element");
    iterator.add(1);
    iterator.add(2);
    EXPECT_TRUE(iterator.get() == 1 && iterator.next() && iterator.get() == 2);
    // The second call to next starts from the end and must neither wrap round nor make the
    // iterator valid again.
    EXPECT_FALSE(iterator.next() || iterator.next() || iterator.valid());
    iterator.reset();
    EXPECT_EQ(iterator.get(), 1);
}

// A published test vector of 64-bit FNV-1a, checked during compilation, so a slip in the kernel
// stops the build.
static_assert(tGVZFNV1A64HashKernel<char>{}("foobar") == 0x85944171f73967e8);

} // namespace
