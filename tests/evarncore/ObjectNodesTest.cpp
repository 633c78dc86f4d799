/*
 * Checks what a sheet does with the nodes of its drawing: picking, extents, highlight, node state
 * and used fonts. Observables come from the instance tree and nodes from the scene, so the tests
 * take an observable first and then load, clear, replace or destroy the scene beneath it. Results
 * are read back from the scene's contents by flag. Some tests register a substitute class for
 * collections or fonts, which lets them fail a request or interrupt it at a chosen point; the
 * substitute lasts as long as its ClassRegistration object.
 */
#include "evarncore/RequestsFixture.h"
#include "host/pageobjects/Font.h"
#include "objectframework/Observable.h"
#include "pageobjects/Font.h"
#include "support/ForwardedCollection.h"

#include <array>
#include <functional>
#include <future>
#include <optional>

namespace {

using namespace TestSupport;
using testing::ElementsAre;
using testing::IsEmpty;
using Node = EVarnSceneContents::Node;

// The drawing holds near misses on purpose. Node 1 is in both "site" and "plan", so a lookup that
// ignored the stream could find the wrong one. The window lists node 99, which no stream has.
// "Spare" is a font that the drawing doesn't name, and "Absent" is named but not in the package.
class ObjectNodes : public RequestsFixture
{
protected:
    ObjectNodes()
        : RequestsFixture({font("sans", "Sans"), font("spare", "Spare"), graphics("site", "(Node 1 0 0 4 4)"),
                           graphics("plan", R"((Placement 0.5 0 0)(Font "Sans")(Font "Absent")
                                               (Node 1 20 40 60 80)(Node 2 100 20 120 60)(Node 3 400 400 500 500))"),
                           objects("plan", instance("Door", "1,2") + instance("Window", "3,99"))})
    {
        // The pointer itself is dropped. The call is made here so that observableOf has a tree
        // behind it even in tests that use it before load().
        InstanceTree* tree = nullptr;
        EXPECT_EQ(m_sheet->getInstanceTree(&tree), S_OK);
    }

    // Node 2 gives the parameter "instance,plan,2", which leads to the door. A node without an
    // observable gives null. Nodes 1 and 2 share one observable, so both give the same pointer.
    Observable* observableOf(std::int32_t node)
    {
        const GVZString parameter("instance,plan," + std::to_string(node));
        std::set<Observable*> found;
        return m_sheet->findObservablesFromParam(&parameter, &found) ? *found.begin() : nullptr;
    }

    /// The ids of the nodes that have the flag, which must all lie in the second stream.
    std::vector<std::int32_t> nodesWith(bool Node::* flag)
    {
        // "site" comes first in the package, so "plan" is the stream at index 1. That index is
        // read only for a node that has the flag, so an empty scene gives an empty list instead of
        // an exception from at().
        const EVarnSceneContents contents = m_sheet.contents();
        std::vector<std::int32_t> ids;
        for (const Node& node : contents.nodes) {
            if (node.*flag) {
                EXPECT_EQ(node.number, contents.streams.at(1).number);
                ids.push_back(node.id);
            }
        }
        return ids;
    }

    EVarnSelectCanvas m_selection;
};

/// A collection that hands each call on to another, and runs `then` once it holds `items` items: what another thread
/// may do while a request gathers nodes.
class InterruptedCollection final : public ForwardedCollection
{
public:
    InterruptedCollection(CComPtr<IZrCollection> inner, std::int32_t items, std::function<void()> then)
        : ForwardedCollection(std::move(inner)), m_items(items), m_then(std::move(then))
    {}

    // The item is added before the count is taken, so `then` runs with that item already in the
    // collection, on the gathering thread and before the caller sees the result. The test is for
    // equality, so items beyond that number don't run it again.
    HRESULT Add(IUnknown* item, BSTR key) override
    {
        const HRESULT added = ForwardedCollection::Add(item, key);
        if (countOf(&inner()) == m_items)
            m_then();
        return added;
    }

private:
    std::int32_t m_items;
    std::function<void()> m_then;
};

TEST_F(ObjectNodes, APickFindsTheNodeItsObservableAndItsExtents)
{
    load();
    // Set before the pick, so that the check after it shows the canvas still in this state.
    canvas().SetSelectionState(7);
    CComPtr<IZrPageObjectNode3> node;
    // The placement halves the coordinates, so node 2 covers 50 to 60 across and 10 to 30 up. The
    // point (55, 20) lies inside it. The pick counts y from the opposite edge, hence 594 - 20.
    ASSERT_EQ(m_sheet->selectObjectAt(55, 594 - 20, node.put(), &m_selection), S_OK);
    EXPECT_EQ(canvas().GetSelectionState(), 7U);
    EXPECT_EQ(m_selection.GetScene(), nullptr);
    std::int32_t id = 0;
    node->get_NodeID(&id);
    EXPECT_EQ(id, 2);

    // While `found` is false the old box must not count: these wide bounds would otherwise swallow
    // the result. Halved, node 1 is (10, 20, 30, 40) and node 2 is (50, 10, 60, 30), which
    // together give (10, 10, 60, 40).
    std::array<double, 4> box{-1, -1, 1000, 1000};
    bool found = false;
    EXPECT_EQ(m_sheet->getObservableExtents(observableOf(id), box.data(), &found), S_OK);
    EXPECT_TRUE(found);
    EXPECT_THAT(box, ElementsAre(10, 10, 60, 40));
    // `found` is still true here, so the window's node, halved to (200, 200, 250, 250), is joined
    // to the door's box instead of replacing it. SUCCEEDED also admits codes other than S_OK, as
    // the window has a node 99 that isn't drawn.
    EXPECT_TRUE(SUCCEEDED(m_sheet->getObservableExtents(observableOf(3), box.data(), &found)));
    EXPECT_THAT(box, ElementsAre(10, 10, 250, 250));

    // The copy takes a reference of its own and detach() hands it to the raw pointer. The pick can
    // then be given a pointer that already holds a node, which put() on a smart pointer might not
    // allow.
    IZrPageObjectNode3* held = CComPtr(node).detach();
    // Without the flip this y is 574 in the drawing, where there is no node. A miss and a refusal
    // while drawing must both leave `held` as it was.
    EXPECT_EQ(m_sheet->selectObjectAt(55, 20, &held, &m_selection), S_FALSE);
    EXPECT_EQ(whileDrawing([&] { return m_sheet->selectObjectAt(225, 369, &held, &m_selection); }), E_FAIL);
    EXPECT_EQ(held, node.get());
    // 594 - 369 is 225, so the point is (225, 225), inside node 3.
    EXPECT_EQ(m_sheet->selectObjectAt(225, 369, &held, &m_selection), S_OK);
    EXPECT_NE(CComPtr<IZrPageObjectNode3>::adopt(held), node);
}

TEST_F(ObjectNodes, TheHighlightMovesFromOneObservableToTheNext)
{
    load();
    EXPECT_EQ(m_sheet->highlightObservable(observableOf(1)), S_OK);
    // Nodes 1 and 2 belong to the same door, so this asks for the highlight that is already there,
    // and S_FALSE says that nothing changed.
    EXPECT_EQ(m_sheet->highlightObservable(observableOf(2)), S_FALSE);
    {
        // A factory that returns null makes the collection impossible to create. The door must
        // keep its highlight, so a request has to gather the new nodes before it takes the old
        // highlight away.
        const ClassRegistration noCollections(CLSID_ZrCollection, [] { return nullptr; });
        EXPECT_EQ(m_sheet->highlightObservable(observableOf(3)), E_OUTOFMEMORY);
    }
    EXPECT_THAT(nodesWith(&Node::highlighted), ElementsAre(1, 2));
    EXPECT_EQ(m_sheet->highlightObservable(observableOf(3)), S_OK);
    EXPECT_THAT(nodesWith(&Node::highlighted), ElementsAre(3));

    // An observable without nodes still moves the highlight: the window loses it and the call
    // succeeds. After that there is nothing left for null to take away, hence S_FALSE.
    Observable withoutGraphics;
    EXPECT_EQ(m_sheet->highlightObservable(&withoutGraphics), S_OK);
    EXPECT_THAT(nodesWith(&Node::highlighted), IsEmpty());
    EXPECT_EQ(m_sheet->highlightObservable(nullptr), S_FALSE);
}

// A highlight remembered from the dropped scene would show in either of two ways: null would find
// something to remove, or the next request would work on nodes that are gone.
TEST_F(ObjectNodes, ASceneThatIsClearedOrReplacedTakesTheHighlightWithIt)
{
    const struct
    {
        const char* name;
        void (*drop)(OpenPackage&);
    } cases[] = {
        {"cleared", [](OpenPackage& package) { EXPECT_EQ(package->clearScene(), S_OK); }},
        {"replaced",
         [](OpenPackage& package) {
             EXPECT_EQ(package->destroyScene(), S_OK);
             EXPECT_EQ(package->createScene(Host::makeSceneHost().get()), S_OK);
         }},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        load();
        ASSERT_EQ(m_sheet->highlightObservable(observableOf(1)), S_OK);
        row.drop(m_sheet);
        load();
        // As on a sheet that never had a highlight: there is none to take away.
        EXPECT_EQ(m_sheet->highlightObservable(nullptr), S_FALSE);
        EXPECT_EQ(m_sheet->highlightObservable(observableOf(3)), S_OK);
        EXPECT_THAT(nodesWith(&Node::highlighted), ElementsAre(3));
        // The next row loads again, and nodesWith counts on "plan" being the second stream of the
        // scene.
        m_sheet->clearScene();
    }
}

TEST_F(ObjectNodes, ASceneClearedWhileTheHighlightGathersItsNodesLeavesNoneOfThemHighlighted)
{
    load();
    Observable* door = observableOf(1);
    // Created before the substitute is registered. Inside the block the same class identifier
    // leads to the interrupting factory, which needs this collection to forward to.
    const auto inner = created<IZrCollection>(CLSID_ZrCollection);
    {
        // Once both nodes of the door are gathered, a failed load clears the scene on the loader's thread.
        const auto clear = [&] {
            // Waiting for the other thread puts the whole clearing inside one Add call. It also
            // means that the highlight must not hold a lock that clearScene needs while it
            // gathers, or the two would wait for each other.
            EXPECT_EQ(std::async(std::launch::async, [&] { return m_sheet->clearScene(); }).get(), S_OK);
        };
        const ClassRegistration interrupted(
            CLSID_ZrCollection, [&] { return makeComObject<InterruptedCollection>(inner, 2, clear).as<IUnknown>(); });
        // The gathered nodes belong to a scene that is now empty, so the request reports that it
        // highlighted nothing, and it must not remember the door as highlighted either.
        EXPECT_EQ(m_sheet->highlightObservable(door), S_FALSE);
    }
    EXPECT_THAT(nodesWith(&Node::highlighted), IsEmpty());
    load();
    // As on a sheet that never had a highlight: there is none to take away.
    EXPECT_EQ(m_sheet->highlightObservable(nullptr), S_FALSE);
    EXPECT_EQ(m_sheet->highlightObservable(door), S_OK);
    EXPECT_THAT(nodesWith(&Node::highlighted), ElementsAre(1, 2));
}

// The two calls treat a missing stream differently. Setting a state fails, while asking for
// extents succeeds and leaves `found` false. The same holds before the first load and after the
// scene is destroyed, and the door stays usable throughout.
TEST_F(ObjectNodes, AStreamThatIsNotInTheSceneFailsTheStateAndAddsNoExtents)
{
    Observable* door = observableOf(1);
    const auto expectAbsent = [&] {
        std::array<double, 4> box{};
        bool found = false;
        EXPECT_EQ(m_sheet->setObservableNodeState(door, true), E_FAIL);
        EXPECT_EQ(m_sheet->getObservableExtents(door, box.data(), &found), S_OK);
        EXPECT_FALSE(found);
    };
    expectAbsent();

    load();
    EXPECT_EQ(m_sheet->setObservableNodeState(door, true), S_OK);
    EXPECT_THAT(nodesWith(&Node::flag), ElementsAre(1, 2));
    EXPECT_EQ(m_sheet->setObservableNodeState(door, false), S_OK);
    EXPECT_THAT(nodesWith(&Node::flag), IsEmpty());

    m_sheet->destroyScene();
    expectAbsent();
}

TEST_F(ObjectNodes, UsedFontsAreThoseThatAreBothLoadedAndNamedByTheDrawing)
{
    load();
    CComPtr<IZrCollection> fonts;
    ASSERT_EQ(m_sheet->getUsedFonts(fonts.put()), S_OK);
    ASSERT_EQ(countOf(fonts.get()), 1);
    // Positions in the collection count from 1.
    EXPECT_EQ(textFrom(itemAt<IZrFont>(*fonts, 1), &IZrFont::get_Name), "Sans");

    // The registration ends when the lambda returns, so each call fails just the one request made
    // inside it.
    const auto withoutCollections = [&] {
        const ClassRegistration noCollections(CLSID_ZrCollection,
                                              []() -> CComPtr<IUnknown> { throw ComError(E_FAIL); });
        return m_sheet->getUsedFonts(fonts.put());
    };
    EXPECT_EQ(withoutCollections(), E_FAIL);
    // This registration lasts to the end of the test. A failure to create a font comes out as
    // E_OUTOFMEMORY, whatever the factory threw, whereas the collection's E_FAIL comes through
    // unchanged.
    const ClassRegistration noFonts(CLSID_ZrFont, []() -> CComPtr<IUnknown> { throw ComError(E_FAIL); });
    EXPECT_EQ(m_sheet->getUsedFonts(fonts.put()), E_OUTOFMEMORY);
    m_sheet->destroyScene();
    // Without a scene no font has to be made, so the broken font class does no harm and the answer
    // is an empty list, not null. The list itself must still be created, which is why the next
    // call fails.
    EXPECT_EQ(m_sheet->getUsedFonts(fonts.put()), S_OK);
    EXPECT_TRUE(fonts);
    EXPECT_EQ(withoutCollections(), E_FAIL) << "without a scene";
    EXPECT_FALSE(fonts);
}

/// A font that refuses the name it is given.
class UnnamableFont final : public ComObject<IZrFont>
{
public:
    explicit UnnamableFont(HRESULT refusal) noexcept : m_refusal(refusal) {}

    HRESULT get_Name(BSTR* /*name*/) override { return E_UNEXPECTED; }
    HRESULT put_Name(BSTR /*name*/) override { return m_refusal; }
    HRESULT get_Value(std::uint32_t* /*value*/) override { return E_UNEXPECTED; }
    // Setting the value succeeds, so a failed request can only be due to the name.
    HRESULT put_Value(std::uint32_t /*value*/) override { return S_OK; }

private:
    HRESULT m_refusal;
};

// Both refusals come out as E_FAIL, unlike a font that can't be created at all, which gives
// E_OUTOFMEMORY.
TEST(ObjectNodesTest, AFontThatCannotBeNamedFailsTheUsedFontsAndHandsOutNoList)
{
    OpenPackage package(
        {font("sans", "Sans"), font("serif", "Serif"), graphics("plan", R"((Font "Sans")(Font "Serif"))")});
    ASSERT_EQ(package.load(), S_OK);
    const struct
    {
        const char* name;
        HRESULT refusal;
        HRESULT result;
    } cases[] = {
        {"for want of memory", E_OUTOFMEMORY, E_FAIL},
        {"for another reason", E_INVALIDARG, E_FAIL},
    };
    for (const auto& row : cases) {
        // With 1 the first font fails while the list is empty; with 2 it fails after one font was
        // already named, which shows that no partial list is handed out.
        for (const std::size_t unnamable : {1, 2}) {
            SCOPED_TRACE(std::string(row.name) + ", font " + std::to_string(unnamable));
            std::size_t made = 0;
            const ClassRegistration fonts(CLSID_ZrFont, [&]() -> CComPtr<IUnknown> {
                if (++made == unnamable)
                    return makeComObject<UnnamableFont>(row.refusal);
                return makeComObject<Host::Font>();
            });
            // Starts out holding a collection, so the check below proves that the failed request
            // left the pointer empty.
            CComPtr<IZrCollection> list = created<IZrCollection>(CLSID_ZrCollection);
            EXPECT_EQ(package->getUsedFonts(list.put()), row.result);
            EXPECT_FALSE(list) << countOf(list.get()) << " fonts";
        }
    }
    // The substitute fonts went with the loop, so the same package now lists both of its fonts.
    CComPtr<IZrCollection> list;
    ASSERT_EQ(package->getUsedFonts(list.put()), S_OK);
    EXPECT_EQ(countOf(list.get()), 2);
}

TEST(ObjectNodesTest, TheObservablesOfAClearedSceneAreAbsentFromIt)
{
    const struct
    {
        const char* name;
        std::optional<std::string> window;
        HRESULT loaded;
        /// What the host does after the load.
        void (*then)(OpenPackage&);
    } cases[] = {
        {"the host clears the scene after the load", "(Node 1 0 0 1 1)", S_OK,
         [](OpenPackage& package) { EXPECT_EQ(package->clearScene(), S_OK); }},
        {"the host puts a new scene in place of the loaded one", "(Node 1 0 0 1 1)", S_OK,
         [](OpenPackage& package) {
             EXPECT_EQ(package->destroyScene(), S_OK);
             EXPECT_EQ(package->createScene(Host::makeSceneHost().get()), S_OK);
         }},
        {"the load fails after the door, and clears the scene", std::nullopt, E_FAIL, [](OpenPackage&) {}},
    };
    // Stream "a" with the door comes before "b", so the door's nodes are loaded in each case. With
    // no content for "b", the package lists that stream but has no bytes for it, and the load
    // fails there.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        OpenPackage package({graphics("a", "(Node 1 0 0 1 1)"), objects("a", instance("door", "1")),
                             graphics("b", row.window), objects("b", instance("window", "1"))});
        InstanceTree* tree = nullptr;
        ASSERT_EQ(package->getInstanceTree(&tree), S_OK);
        const GVZString parameter(u"instance,a,1");
        std::set<Observable*> found;
        ASSERT_TRUE(package->findObservablesFromParam(&parameter, &found));
        Observable* door = *found.begin();

        const auto loader = package.loader();
        // _Load runs on a thread of its own, and get() waits for its result, so the host's step
        // can't overlap with the load.
        EXPECT_EQ(std::async(std::launch::async, &EVarnSectionLoader::_Load, loader.get()).get(), row.loaded);
        row.then(package);

        EXPECT_EQ(package->setObservableNodeState(door, true), E_FAIL);
        std::array<double, 4> box{};
        bool inScene = false;
        EXPECT_EQ(package->getObservableExtents(door, box.data(), &inScene), S_OK);
        EXPECT_FALSE(inScene);
        // Highlighting an observable with no nodes in the scene succeeds, though setting its state
        // fails.
        EXPECT_EQ(package->highlightObservable(door), S_OK);
    }
}

} // namespace
