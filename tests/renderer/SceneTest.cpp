/*
 * Checks the keyed list on its own, then a scene's layers, picking, lifetime and use from two
 * threads. The scene tests load small drawings through the fixture and look at the result from
 * outside: in the layers that Inspect() lists, in the page objects of the bag and in the reports
 * that the log has written down.
 */
#include "SceneFixture.h"
#include "renderer/scene/Page.h"

#include <atomic>
#include <thread>

namespace {

using namespace TestSupport;
using testing::ElementsAre;

using Scene = SceneFixture;

TEST(KeyedList, FindsEachKeyWhateverTheOrderOfArrival)
{
    Renderer::KeyedList<int, std::string> list;
    EXPECT_EQ(list.find(1), nullptr);
    // While the keys come in their order.
    for (const auto& [key, value] : std::vector<std::pair<int, std::string>>{{1, "x"}, {3, "y"}, {1, "a"}, {3, "b"}})
        list.put(key, value);
    // A second value for a key replaces the first.
    EXPECT_THAT(list.values(), ElementsAre("a", "b"));
    // These lie below, between and above the keys held, 1 and 3.
    for (const int unknown : {0, 2, 4})
        EXPECT_EQ(list.find(unknown), nullptr) << unknown;
    EXPECT_EQ(*list.find(1), "a");

    // The last key again, keys below it and between others, and the first key again.
    for (const auto& [key, value] :
         std::vector<std::pair<int, std::string>>{{3, "c"}, {2, "d"}, {5, "e"}, {1, "f"}, {4, "g"}})
        list.put(key, value);

    // Values stand in the order in which their keys first came, here 1 3 2 5 4, and not in key
    // order. A replaced value keeps its place.
    EXPECT_THAT(list.values(), ElementsAre("f", "c", "d", "e", "g"));
    for (const auto& [key, value] : std::vector<std::pair<int, std::string>>{{1, "f"}, {2, "d"}, {4, "g"}, {5, "e"}})
        EXPECT_EQ(*list.find(key), value) << key;
    EXPECT_EQ(list.find(0), nullptr);
    EXPECT_EQ(list.find(6), nullptr);
}

TEST_F(Scene, LayersExpressionsHoldForLayersThatArriveLater)
{
    add(R"((Layer "A")(Layer "B" off))");
    // Terms work from left to right: -* hides the A that +1:A has just shown, then B is shown. The
    // expression outranks what a later drawing says, so C arrives hidden and D visible.
    EXPECT_EQ(m_scene->ApplyLayersExpression(bstr("+1:A-*+1:B+1:D").get(), false), S_OK);
    add(R"((Layer "C")(Layer "D" off))");
    EXPECT_EQ(layers(), "A- B C- D");
    // Changes to layers already present are reported; C and D, which arrived in their state, are
    // not.
    EXPECT_THAT(m_log.lines, ElementsAre("hidden A", "shown B"));

    for (const char* malformed : {"A", "+", "+9:A", "+99999999999999999999999:A", "+*+1"})
        EXPECT_EQ(m_scene->ApplyLayersExpression(bstr(malformed).get(), false), E_INVALIDARG) << malformed;
    EXPECT_EQ(layers(), "A- B C- D");

    m_scene->ClearLayersExpressions();
    add(R"((Layer "E"))");
    // Clearing gives the earlier layers back the state from their drawing, and E is no longer
    // hidden by -*.
    EXPECT_EQ(layers(), "A B- C D- E");
}

TEST_F(Scene, APickFindsTheTopmostVisibleNode)
{
    add(R"((Placement 0.5 10 0)(Node 1 0 0 100 100)(Layer "Top")(Node 2 0 0 10 10)(Node 2 30 30 20 20))");
    m_scene->SetViewFromPaper({0, 0}, {100, 50}, nullptr);
    EVarnSelectCanvas canvas;
    canvas.SetSize(200, 200); // two pixels to a unit, with the view's lower edge 50 above the bottom
    canvas.SetScene(m_scene.get());
    const auto pick = [&](std::int32_t x, std::int32_t y) {
        std::int32_t id = 0;
        if (const auto node = canvas.SelectObject(x, y))
            node->get_NodeID(&id);
        return id;
    };
    // Pixel (35, 135) is (17.5, 7.5) on paper and, with scale 0.5 and offset 10, (15, 15) in the
    // drawing. That is in neither box of node 2, so the node found must span both.
    EXPECT_EQ(pick(35, 135), 2);
    EXPECT_EQ(pick(35, 65), 1);
    // This is x = -5 in the drawing, left of both nodes.
    EXPECT_EQ(pick(15, 135), 0);

    // Node 1 came before the Layer opcode, so hiding Top uncovers it.
    itemByKey<IZrPageLayer2>(listed(u"LAYERS").get(), u"Top")->put_Visible(VARIANT_FALSE);
    EXPECT_EQ(pick(35, 135), 1);
    m_scene->SetK2dVisible(m_number, false);
    EXPECT_EQ(pick(35, 135), 0);
}

TEST_F(Scene, PageObjectsLeaveTheBagWithTheSceneAndStaySafeToCall)
{
    add(R"((Layer "A")(View "V" 0 0 1 1)(Link "x")(Node 1 0 0 1 1))");
    const auto names = {u"LAYERS", u"VIEWS", u"LINKS", u"OBJECTNODES"};
    for (const char16_t* name : names)
        EXPECT_EQ(countOf(listed(name).get()), 1);
    const auto layer = itemAt<IZrPageLayer2>(*listed(u"LAYERS"), 1);
    const auto node = itemAt<IZrPageObjectNode3>(*listed(u"OBJECTNODES"), 1);

    // The references taken above keep the layer and node alive, while the scene empties its
    // collections in the bag.
    m_scene.reset();
    for (const char16_t* name : names)
        EXPECT_EQ(countOf(listed(name).get()), 0);
    CComPtr<IDispatch> extent;
    EXPECT_EQ(node->get_Extent(extent.put()), E_UNEXPECTED);
    EXPECT_EQ(layer->put_Visible(VARIANT_FALSE), S_OK);
    EXPECT_THAT(m_log.lines, testing::IsEmpty());
}

TEST_F(Scene, TheHostMayAskAndChangeWhileAnotherThreadLoads)
{
    // Reports would come on the loading thread, and the log has no lock.
    m_scene->SetSceneReceiver(nullptr);
    std::string drawing;
    for (int i = 0; i < 2000; ++i)
        drawing += "(Layer \"" + std::to_string(i) + "\")(Node " + std::to_string(i) + " 0 0 9 9)";
    std::atomic<bool> loaded = false;
    // Declared after the drawing and the flag, the thread is joined before they are destroyed,
    // even when an ASSERT below leaves the test early.
    const std::jthread loader([&] {
        EXPECT_EQ(add(drawing), S_OK);
        loaded = true;
    });
    EVarnSelectCanvas canvas;
    canvas.SetScene(m_scene.get());
    do {
        m_scene->ApplyLayersExpression(bstr("-*").get(), false);
        m_scene->SetViewFromPaper({0, 0}, {9, 9}, nullptr);
        canvas.SelectObject(500, 400);
        // A layer must already be hidden when it first shows up here, since the expression covers
        // later arrivals.
        for (const auto& layer : m_scene->Inspect().layers)
            ASSERT_FALSE(layer.visible);
    } while (!loaded);
    EXPECT_EQ(itemsOf<IZrPageObjectNode3>(listed(u"OBJECTNODES").get()).size(), 2000U);
}

} // namespace
