/*
 * Checks that a node keeps leading to its observable while the numbers of the streams change. A
 * stream has a placeholder until a load gives it a number, and a later load may number it
 * differently, so the cache is asked by resource name as well as by stream number. The tests vary
 * the order of building the tree, registering the resources and loading, and compare the labels of
 * what is found.
 */
#include "evarncore/K2DObservableCacheImpl.h"
#include "evarncore/OpenPackage.h"
#include "evarncore/messages/LoadMessages.h"
#include "gvz/package/Resource.h"
#include "objectframework/InstanceTree.h"
#include "objectframework/ObservableUtility.h"

#include <algorithm>

using namespace TestSupport;

namespace {

constexpr std::int32_t kPlaceholder = K2DObservableToken::kPlaceholder;

// Null reads as "nothing", so a missing observable shows by its place in the joined strings that
// the tests compare.
std::string labelOf(Observable* observable)
{
    ObservableUtility::LabelCollector label;
    ObservableUtility().getLabel(observable, &label);
    return observable ? label.getLabel().toUTF8() : "nothing";
}

TEST(K2DTokenTest, TokensAreOrderedByStreamAndThenBySignedNode)
{
    // The array is in order, so the addresses of its elements give the expected answer for each
    // pair, including an element with itself. Placeholder tokens sort before numbered ones and
    // among themselves by name: "a" with node 9 precedes "b" with node 1. Once there is a number
    // the name has no say, as "y" before "x" shows.
    const K2DObservableToken ascending[] = {
        {kPlaceholder, 9, u"a"}, {kPlaceholder, 1, u"b"}, {0, 0x7FFFFFFF, u"z"}, {1, -1, u"y"}, {1, 0, u"x"}};
    for (const auto& left : ascending) {
        for (const auto& right : ascending)
            EXPECT_EQ(left < right, &left < &right);
    }
    // key() gives node -1 as its unsigned bit pattern. Sorting by it would put -1 after 0, which
    // is why the order has to use the signed node.
    EXPECT_EQ(ascending[3].key(), 0xFFFFFFFF);
    EXPECT_FALSE(K2DObservableToken(1, 0, u"") < ascending[4]);
}

TEST(K2DCacheTest, ANodeFindsItsObservableBeforeDuringAndAfterRenumbering)
{
    OpenPackage sheet({graphics("b", ""), graphics("a", ""), objects("a", instance("Door", "1 2")),
                       objects("b", instance("Window", "1"))});
    InstanceTree* tree = nullptr;
    ASSERT_EQ(sheet->getInstanceTree(&tree), S_OK);
    K2DObservableCacheImpl& cache = *sheet->getObservableCache();
    // Numbering a stream changes the tokens that serve as keys of the map, and lookups rely on its
    // order, so the order is checked each time before the nodes are looked up.
    const auto byResource = [&] {
        EXPECT_TRUE(
            std::ranges::is_sorted(cache.getTokenMap(), tPointeeLess{}, [](auto& entry) { return entry.first; }));
        return labelOf(cache.findByNode(u"a", 1)) + labelOf(cache.findByNode(u"a", 2)) +
               labelOf(cache.findByNode(u"b", 1));
    };
    const auto inFirstStream = [&] {
        // The name is empty because a numbered token is found by stream and node alone.
        K2DObservableToken token(static_cast<std::int32_t>(sheet.contents().streams.at(0).number), 1, u"");
        return labelOf(cache.findByToken(&token));
    };

    EXPECT_EQ(cache.findNumber(u"a"), kPlaceholder);
    EXPECT_EQ(byResource(), "DoorDoorWindow");
    ASSERT_EQ(sheet.load(), S_OK);
    EXPECT_EQ(byResource(), "DoorDoorWindow");
    // "b" is listed first in the package, so it takes the first stream.
    EXPECT_EQ(inFirstStream(), "Window");

    // Without "b", the next load gives "a" the number that "b" had.
    sheet.on<ResourceLoadBeginMessage>([](auto& message) {
        auto response = std::make_unique<ResourceLoadBeginMessage::Response>();
        response->setResourceFound(message.resource->objectID() == u"b");
        return response;
    });
    sheet->clearScene();
    ASSERT_EQ(sheet.load(), S_OK);
    EXPECT_EQ(byResource(), "DoorDoorWindow");
    // The same stream number and node now lead to the door. An entry left from the first load
    // would still give the window here.
    EXPECT_EQ(inFirstStream(), "Door");
}

TEST(K2DCacheTest, RegisteringLeavesTheNumbersOfALoadAlone)
{
    OpenPackage sheet({.sheets = {{{graphics("a", ""), graphics("b", ""), graphics("icon", "", "icon")}}},
                       .temporaryDocument = true});
    const K2DObservableCacheImpl& cache = *sheet->getObservableCache();
    sheet.on<ResourceLoadBeginMessage>([&](auto& message) {
        // When this message arrives "a" already has its number and "b" doesn't yet. Registering at
        // this moment must give "b" the placeholder without setting "a" back to it.
        if (message.resource->objectID() == u"b") {
            EXPECT_EQ(sheet->registerGraphicResources(), S_OK);
            EXPECT_EQ(cache.findNumber(u"b"), kPlaceholder);
        }
    });
    ASSERT_EQ(sheet.load(), S_OK);
    EXPECT_EQ(cache.findNumber(u"a"), sheet.contents().streams.at(0).number);
    // A resource whose role is not that of a graphic stream has no entry at all, which differs
    // from having the placeholder.
    EXPECT_EQ(cache.findNumber(u"icon"), std::nullopt);
}

TEST(K2DCacheTest, RegisteringAfterALoadGivesTheStreamsThatItLeftOutThePlaceholder)
{
    OpenPackage sheet({.sheets = {{{graphics("a", ""), graphics("b", ""), objects("b", instance("Window", "1"))}}},
                       .temporaryDocument = true});
    sheet.on<ResourceLoadBeginMessage>([](auto& message) {
        auto response = std::make_unique<ResourceLoadBeginMessage::Response>();
        // Reporting "b" as found keeps it out of this load, so only "a" gets a stream.
        response->setResourceFound(message.resource->objectID() == u"b");
        return response;
    });
    ASSERT_EQ(sheet.load(), S_OK);
    EXPECT_EQ(sheet->registerGraphicResources(), S_OK);

    K2DObservableCacheImpl& cache = *sheet->getObservableCache();
    EXPECT_EQ(cache.findNumber(u"a"), sheet.contents().streams.at(0).number);
    EXPECT_EQ(cache.findNumber(u"b"), kPlaceholder);
    InstanceTree* tree = nullptr;
    EXPECT_EQ(sheet->getInstanceTree(&tree), S_OK);
    // "b" has no stream in the scene, yet its nodes can still be found by name through the
    // placeholder.
    EXPECT_EQ(labelOf(cache.findByNode(u"b", 1)), "Window");
}

TEST(K2DCacheTest, TreesBuiltBeforeTheRegistrationLeadToTheirNodesAfterIt)
{
    OpenPackage sheet({.sheets = {{{graphics("a", "(Node 1 0 0 4 4)"), objects("a", instance("Door", "1")),
                                    graphics("m", "(Node 1 0 0 4 4)", "2d vector markup"),
                                    objects("m", instance("Note", "1"), "markup object definition")}}},
                       .temporaryDocument = true});
    // Here both trees, the sheet's own and that of its markups, exist before the streams are
    // registered. Registration must keep the entries they made, and so must the load that follows.
    InstanceTree* tree = nullptr;
    ASSERT_EQ(sheet->getInstanceTree(&tree), S_OK);
    ASSERT_EQ(sheet->getMarkupInstanceTree(&tree), S_OK);
    EXPECT_EQ(sheet->registerGraphicResources(), S_OK);

    K2DObservableCacheImpl& cache = *sheet->getObservableCache();
    EXPECT_EQ(labelOf(cache.findByNode(u"a", 1)) + labelOf(cache.findByNode(u"m", 1)), "DoorNote");
    ASSERT_EQ(sheet.load(), S_OK);
    EXPECT_EQ(labelOf(cache.findByNode(u"a", 1)) + labelOf(cache.findByNode(u"m", 1)), "DoorNote");
}

TEST(K2DCacheTest, StreamsOfEitherFormLeadToTheirNodesBeforeAndAfterALoad)
{
    ResourceText variant = graphics("a", "(Node 1 0 0 4 4)");
    // Only "a" gets the other MIME type, so one sheet holds a stream of each form.
    variant.mime = "application/x-k2d-s";
    OpenPackage sheet({.sheets = {{{variant, objects("a", instance("Door", "1")), graphics("b", "(Node 1 0 0 4 4)"),
                                    objects("b", instance("Window", "1"))}}},
                       .temporaryDocument = true});
    EXPECT_EQ(sheet->registerGraphicResources(), S_OK);
    K2DObservableCacheImpl& cache = *sheet->getObservableCache();
    EXPECT_EQ(cache.findNumber(u"a"), kPlaceholder);
    InstanceTree* tree = nullptr;
    ASSERT_EQ(sheet->getInstanceTree(&tree), S_OK);
    EXPECT_EQ(labelOf(cache.findByNode(u"a", 1)) + labelOf(cache.findByNode(u"b", 1)), "DoorWindow");
    ASSERT_EQ(sheet.load(), S_OK);
    EXPECT_EQ(labelOf(cache.findByNode(u"a", 1)) + labelOf(cache.findByNode(u"b", 1)), "DoorWindow");
}

TEST(K2DCacheTest, AMarkupOfAnUnregisteredResourceFailsItsTreeButNotTheRegistration)
{
    // The stamp is an image, so registering the graphic streams passes it by and succeeds. The
    // markup objects name it as their parent, and with no registered stream to attach their nodes
    // to, the tree fails.
    OpenPackage sheet({.sheets = {{{image("stamp", "raster markup"),
                                    objects("stamp", instance("Approved", "1"), "markup object definition")}}},
                       .temporaryDocument = true});
    InstanceTree* tree = nullptr;
    EXPECT_EQ(sheet->registerGraphicResources(), S_OK);
    EXPECT_EQ(sheet->getMarkupInstanceTree(&tree), E_FAIL);
}

} // namespace
