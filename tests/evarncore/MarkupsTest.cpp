#include "evarncore/K2DObservableCacheImpl.h"
#include "evarncore/OpenPackage.h"
#include "evarncore/messages/LoadMessages.h"
#include "evarncore/messages/MarkupMessages.h"
#include "evarncore/messages/SectionMessages.h"
#include "gvz/package/GraphicResource.h"
#include "gvz/package/Section.h"
#include "objectframework/ObservableUtility.h"
#include "support/Outline.h"

#include <algorithm>
#include <atomic>
#include <future>
#include <ranges>
#include <stdexcept>

namespace TestSupport {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;
using testing::UnorderedElementsAre;

constexpr char kMarkupRole[] = "2d vector markup";

/// A sheet with a plan, and with these markups in the stream "notes".
PackageText markedUp(const std::string& markups = instance("cloud", "1") + instance("stamp", "2"),
                     const std::string& nodes = "(Node 1 0 0 1 1)(Node 2 0 0 1 1)")
{
    return {{{{graphics("plan", ""), graphics("notes", nodes, kMarkupRole),
               objects("notes", markups, "markup object definition")}}}};
}

/// The same for a host that has the markups built when it chooses.
PackageText temporary(PackageText text)
{
    text.temporaryDocument = true;
    return text;
}

std::string labelOf(const ZrMessage& message)
{
    ObservableUtility::LabelCollector label;
    ObservableUtility().getLabel(message.observable, &label);
    return label.getLabel().toUTF8();
}

std::string markupsOf(ZrSection& sheet)
{
    InstanceTree* tree = nullptr;
    if (FAILED(sheet.getMarkupInstanceTree(&tree)))
        return "failed";
    return tree ? outline(*tree->getRoot()) : "no tree";
}

std::unique_ptr<GVZResource> newMarkup(const GVZString& href)
{
    auto resource = std::make_unique<GVZGraphicResource>();
    resource->setRole(Role::kVectorMarkup2D);
    resource->setHRef(href);
    return resource;
}

/// Notes each markup's leaving and return as "lose 1", "get 2" and so on, by its place in the order of the markup tree,
/// which is that of their announcements.
void noteByPlace(OpenPackage& package)
{
    InstanceTree* tree = nullptr;
    ASSERT_EQ(package->getMarkupInstanceTree(&tree), S_OK);
    const auto markups = std::views::keys(tree->getObservables());
    const auto place = [order = std::vector(markups.begin(), markups.end())](const ZrMessage& message) {
        return std::to_string(std::ranges::find(order, message.observable) - order.begin() + 1);
    };
    package.note<MarkupDeletedMessage>([place](auto& gone) { return "lose " + place(gone); });
    package.note<MarkupCreatedMessage>([place](auto& back) { return "get " + place(back); });
}

TEST(MarkupsTest, StatusAndTypeReachTheScenesNodes)
{
    const struct
    {
        const char* type;
        const char* status;
        std::uint32_t markStatus;
        std::uint32_t markType;
        bool hasFill;
    } cases[] = {
        {"Cloud", "For Review", 2, 0x2000, true},
        {"Stamp", "Question", 4, 0x4000, true},
        {"Custom Symbol", "Done", 8, 0x8000, false},
        {"Arrow", "Done", 8, 0x2000, true},
        {"", "Question", 4, 0x2000, true},
        {"Arrow", "&lt;None>", 0, 0, true},
        {"Arrow", "done", 0, 0, false},
        {"Cloud", "", 0, 0, true},
    };
    std::string markups;
    std::string nodes;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::string id = std::to_string(i);
        markups += instance(id, id, property("_MarkupType", cases[i].type) + property("Status", cases[i].status));
        nodes += "(Node " + id + " 0 0 1 1)";
    }
    OpenPackage package(markedUp(markups, nodes));
    package->setMarkupStatusDisplay(true);
    package->setMarkupVisible(true);
    ASSERT_EQ(package.load(), S_OK);

    const EVarnSceneContents contents = package.contents();
    ASSERT_THAT(contents.nodes, SizeIs(std::size(cases)));
    for (const auto& node : contents.nodes) {
        const auto& row = cases[node.id];
        SCOPED_TRACE(std::string(row.type) + ", " + row.status);
        EXPECT_EQ(node.markStatus, row.markStatus);
        EXPECT_EQ(node.markType, row.markType);
        EXPECT_EQ(node.preparedForColorSwap, row.hasFill);
        EXPECT_TRUE(node.preparedForGreyScale);
    }
}

TEST(MarkupsTest, AStatusShowsWhileMarkupsAreVisibleAndTheDisplayIsOn)
{
    PackageText text = markedUp(instance("cloud", "1", property("Status", "Done")));
    text.sheets[0].resources.push_back(image("scan", "raster markup"));
    OpenPackage package(text);
    ASSERT_EQ(package.load(), S_OK);
    EXPECT_FALSE(package.contents().nodes[0].preparedForGreyScale) << "the markups were hidden during the load";

    constexpr auto kVisibility = &ZrSection::setMarkupVisible;
    constexpr auto kDisplay = &ZrSection::setMarkupStatusDisplay;
    const struct
    {
        HRESULT (ZrSection::*request)(bool);
        bool on;
        bool visible;
        bool marked;
    } steps[] = {
        {kDisplay, true, false, false}, {kVisibility, true, true, true},    {kDisplay, false, true, false},
        {kDisplay, true, true, true},   {kVisibility, false, false, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(&step - steps);
        ASSERT_EQ((package.sheet().*step.request)(step.on), S_OK);
        const EVarnSceneContents contents = package.contents();
        EXPECT_TRUE(contents.streams.at(0).visible);
        EXPECT_EQ(contents.streams.at(1).visible, step.visible);
        EXPECT_EQ(contents.images.at(0).visible, step.visible);
        EXPECT_EQ(contents.nodes.at(0).markStatus != 0, step.marked);
    }
}

TEST(MarkupsTest, TheHostCanHideMarkupsWhileADrawOnTheLoadsThreadWaitsForItsThread)
{
    // A host may hand what its load reports to its own thread, and wait there; that thread may be busy with markups.
    const struct
    {
        const char* name;
        bool temporaryDocument;
        /// Sets `armed` just before the draw on the load's thread that waits.
        void (*arrange)(OpenPackage&, std::atomic<bool>& armed);
    } cases[] = {
        {"the end of the load", false, [](OpenPackage&, std::atomic<bool>& armed) { armed = true; }},
        {"a registration once the load is complete, as the host of a temporary document may ask", true,
         [](OpenPackage& package, std::atomic<bool>& armed) {
             package.on<SectionLoadCompleteMessage>([&package, &armed](auto&) {
                 armed = true;
                 EXPECT_EQ(package->registerGraphicResources(), S_OK);
             });
         }},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        std::atomic<bool> armed = false;
        std::promise<void> drawing;
        std::promise<void> hidden;
        bool waited = false;
        PackageText text = markedUp(instance("cloud", "1", property("Status", "Done")));
        text.temporaryDocument = row.temporaryDocument;
        OpenPackage package(text);
        package->setMarkupStatusDisplay(true);
        package->setMarkupVisible(true);
        package.on<BeginDrawMessage>([&](BeginDrawMessage&) {
            if (!armed.exchange(false))
                return;
            drawing.set_value();
            waited = hidden.get_future().wait_for(std::chrono::seconds(5)) == std::future_status::ready;
        });
        row.arrange(package, armed);

        const auto loader = package.loader();
        auto load = std::async(std::launch::async, &EVarnSectionLoader::_Load, loader.get());
        ASSERT_EQ(drawing.get_future().wait_for(std::chrono::seconds(30)), std::future_status::ready);
        EXPECT_EQ(package->setMarkupVisible(false), S_OK);
        hidden.set_value();
        EXPECT_EQ(load.get(), S_OK);

        EXPECT_TRUE(waited) << "the host's thread waited for the draw that waited for it";
        const EVarnSceneContents contents = package.contents();
        EXPECT_FALSE(contents.streams.at(1).visible);
        EXPECT_EQ(contents.nodes.at(0).markStatus, 0U);
    }
}

TEST(MarkupsTest, MarkupsAreFoundOnceWhenTheSheetBecomesReady)
{
    PackageText text = markedUp();
    text.delivered = false;
    OpenPackage package(text);
    package.note<MarkupFoundMessage>([&](auto& found) {
        EXPECT_EQ(found.section, &package.sheet());
        return labelOf(found);
    });

    package.deliver();
    EXPECT_THAT(package.heard(), UnorderedElementsAre("cloud", "stamp"));
    EXPECT_EQ(package->buildInstanceTrees(), S_OK);
    package->releaseMarkupInstanceTree();
    EXPECT_EQ(markupsOf(package.sheet()), "cloud stamp");
    EXPECT_THAT(package.heard(), IsEmpty()) << "neither a tree that exists nor the getter announces";
}

TEST(MarkupsTest, AHandlerCanEndTheAnnouncements)
{
    const struct
    {
        const char* name;
        std::function<HRESULT(ZrSection&)> handler;
        HRESULT result;
        int calls;
    } cases[] = {
        {"agrees", [](ZrSection&) { return S_FALSE; }, S_FALSE, 2},
        {"refuses", [](ZrSection&) { return E_ABORT; }, E_ABORT, 1},
        {"throws", [](ZrSection&) -> HRESULT { throw std::bad_alloc(); }, E_FAIL, 1},
        {"releases the tree", [](ZrSection& sheet) { return sheet.releaseMarkupInstanceTree(); }, S_OK, 1},
        {"replaces the tree", [](ZrSection& sheet) { return sheet.createMarkupInstanceTree() ? S_OK : E_FAIL; }, S_OK,
         1},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        int calls = 0;
        OpenPackage package(markedUp());
        package->releaseMarkupInstanceTree();
        package.on<MarkupFoundMessage>([&](auto&) {
            ++calls;
            auto response = std::make_unique<MarkupFoundMessage::Response>();
            response->result = row.handler(package.sheet());
            return response;
        });
        EXPECT_EQ(package->buildInstanceTrees(), row.result);
        EXPECT_EQ(calls, row.calls);
    }
}

TEST(MarkupsTest, AHandlerOfAFoundMarkupThatRegistersAgainFindsTheRegistrationUnderWay)
{
    // Once the sheet is loaded, a registration shows the marks and redraws.
    OpenPackage package(temporary(markedUp()));
    ASSERT_EQ(package.load(), S_OK);
    package->setMarkupStatusDisplay(true);
    package->setMarkupVisible(true);
    std::vector<HRESULT> again;
    package.on<MarkupFoundMessage>([&](auto&) { again.push_back(package->registerGraphicResources()); });
    int draws = 0;
    package.on<BeginDrawMessage>([&](auto&) { ++draws; });

    EXPECT_EQ(package->registerGraphicResources(), S_OK);
    EXPECT_THAT(again, ElementsAre(S_FALSE, S_FALSE));
    EXPECT_EQ(draws, 1);
    EXPECT_EQ(package->registerGraphicResources(), S_FALSE);
}

TEST(MarkupsTest, BrokenMarkupsShowOnlyWhenTheirTreeIsAskedFor)
{
    OpenPackage package(temporary(markedUp("<Instance")));
    EXPECT_EQ(package->registerGraphicResources(), S_OK);
    EXPECT_EQ(package->registerGraphicResources(), S_FALSE);
    EXPECT_EQ(package.load(), S_OK);
    EXPECT_EQ(markupsOf(package.sheet()), "failed");

    InstanceTreeData* data = nullptr;
    ASSERT_EQ(package->getMarkupInstanceTreeData(&data), S_OK);
    EXPECT_EQ(data->role, u"markup object definition");
    EXPECT_EQ(data->objectDefinition, nullptr);
}

TEST(MarkupsTest, MarkupsLeaveWithTheSheetAndReturnWithIt)
{
    PackageText text = temporary(markedUp());
    text.sheets.emplace_back();
    OpenPackage package(text);
    package.note<MarkupDeletedMessage>([](auto& gone) { return gone.name.toUTF8() + " loses " + labelOf(gone); });
    package.note<MarkupCreatedMessage>([](auto& back) { return back.name.toUTF8() + " gets " + labelOf(back); });
    package.note<ZrEVarnSectionUnavailableMessage>([](auto&) { return "unavailable"; });

    ASSERT_EQ(package->detach(), S_OK);
    EXPECT_THAT(package.heard(), ElementsAre("unavailable")) << "the markups have not been registered";
    ASSERT_EQ(package->registerGraphicResources(), S_OK);
    ASSERT_EQ(package->attach(&package.document()), S_OK);
    ASSERT_EQ(package.sheet(1).detach(), S_OK);
    EXPECT_THAT(package.heard(), IsEmpty()) << "they have not left, and the other sheet's leaving is not theirs";

    package->releaseMarkupInstanceTree();
    ASSERT_EQ(package->detach(), S_OK);
    const std::vector<std::string> leaving = package.heard();
    ASSERT_THAT(leaving, UnorderedElementsAre("sheet1 loses cloud", "sheet1 loses stamp", "unavailable"));
    EXPECT_EQ(leaving.back(), "unavailable");
    ASSERT_EQ(package->attach(&package.document()), S_OK);
    EXPECT_THAT(package.heard(), UnorderedElementsAre("sheet1 gets cloud", "sheet1 gets stamp"));
}

TEST(MarkupsTest, EachMarkupLeavesOnceAndReturnsOnceHoweverOftenTheSheetIsDetachedOrAttached)
{
    OpenPackage package(markedUp());
    package.note<MarkupDeletedMessage>([](auto& gone) { return "lose " + labelOf(gone); });
    package.note<MarkupCreatedMessage>([](auto& back) { return "get " + labelOf(back); });
    const auto leave = [&] { EXPECT_EQ(package->detach(), S_OK); };
    const auto enter = [&] { EXPECT_EQ(package->attach(&package.document()), S_OK); };
    const std::vector<std::string> gone{"lose cloud", "lose stamp"};
    const std::vector<std::string> back{"get cloud", "get stamp"};

    const struct
    {
        std::function<void()> step;
        std::vector<std::string> heard;
    } steps[] = {{enter, {}}, {leave, gone}, {leave, {}}, {enter, back}, {enter, {}}, {leave, gone}, {enter, back}};
    for (const auto& step : steps) {
        SCOPED_TRACE(&step - steps);
        step.step();
        std::vector<std::string> heard = package.heard();
        std::ranges::sort(heard);
        EXPECT_EQ(heard, step.heard);
    }
}

TEST(MarkupsTest, AHandlerThatTakesTheSheetTheOtherWayHearsEachMarkupLeaveAndReturnInTurn)
{
    // A handler of the markups that `announcedBy` announces does `handlerDoes` at the `at`th of them, once. "1" and "2"
    // are the markups in the order in which they are announced.
    enum Move
    {
        kLeave,
        kEnter,
        /// Only for the handler: it fails, after those before it heard the markup.
        kThrow,
    };
    struct Step
    {
        Move way;
        std::vector<std::string> heard;
    };
    const struct
    {
        const char* name;
        Move announcedBy;
        Move handlerDoes;
        int at;
        std::vector<Step> steps;
    } cases[] = {
        {"a return detaches at the first",
         kEnter,
         kLeave,
         1,
         {{kLeave, {"lose 1", "lose 2", "unavailable"}},
          {kEnter, {"get 1", "lose 1", "unavailable"}},
          {kEnter, {"get 1", "get 2"}},
          {kLeave, {"lose 1", "lose 2", "unavailable"}}}},
        {"a return detaches at the last",
         kEnter,
         kLeave,
         2,
         {{kLeave, {"lose 1", "lose 2", "unavailable"}},
          {kEnter, {"get 1", "get 2", "lose 1", "lose 2", "unavailable"}},
          {kEnter, {"get 1", "get 2"}}}},
        {"a return attaches again",
         kEnter,
         kEnter,
         1,
         {{kLeave, {"lose 1", "lose 2", "unavailable"}},
          {kEnter, {"get 1", "get 2"}},
          {kEnter, {}},
          {kLeave, {"lose 1", "lose 2", "unavailable"}}}},
        {"a leaving attaches at the first",
         kLeave,
         kEnter,
         1,
         {{kLeave, {"lose 1", "get 1"}}, {kLeave, {"lose 1", "lose 2", "unavailable"}}, {kEnter, {"get 1", "get 2"}}}},
        {"a leaving attaches at the last",
         kLeave,
         kEnter,
         2,
         {{kLeave, {"lose 1", "lose 2", "get 1", "get 2"}}, {kLeave, {"lose 1", "lose 2", "unavailable"}}}},
        {"a leaving detaches again",
         kLeave,
         kLeave,
         1,
         {{kLeave, {"lose 1", "lose 2", "unavailable", "unavailable"}},
          {kLeave, {"unavailable"}},
          {kEnter, {"get 1", "get 2"}}}},
        {"a leaving fails at the first",
         kLeave,
         kThrow,
         1,
         {{kLeave, {"lose 1", "unavailable"}},
          {kEnter, {"get 1"}},
          {kLeave, {"lose 1", "lose 2", "unavailable"}},
          {kEnter, {"get 1", "get 2"}}}},
        {"a return fails at the first",
         kEnter,
         kThrow,
         1,
         {{kLeave, {"lose 1", "lose 2", "unavailable"}},
          {kEnter, {"get 1"}},
          {kLeave, {"lose 1", "unavailable"}},
          {kEnter, {"get 1", "get 2"}},
          {kLeave, {"lose 1", "lose 2", "unavailable"}}}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // The handlers outlive the test's steps: they also hear the sheet leave as the package closes.
        int announced = 0;
        OpenPackage package(markedUp());
        ASSERT_NO_FATAL_FAILURE(noteByPlace(package));
        package.note<ZrEVarnSectionUnavailableMessage>([](auto&) { return "unavailable"; });
        const auto move = [&package](Move way) {
            EXPECT_EQ(way == kLeave ? package->detach() : package->attach(&package.document()), S_OK);
        };
        const auto moveAtTheChosenOne = [&announced, &row, move](auto&) {
            if (++announced != row.at)
                return;
            if (row.handlerDoes == kThrow)
                throw std::runtime_error("the handler fails");
            move(row.handlerDoes);
        };
        if (row.announcedBy == kLeave)
            package.on<MarkupDeletedMessage>(moveAtTheChosenOne);
        else
            package.on<MarkupCreatedMessage>(moveAtTheChosenOne);

        for (const Step& step : row.steps) {
            SCOPED_TRACE(&step - row.steps.data());
            move(step.way);
            EXPECT_EQ(package.heard(), step.heard);
        }
    }
}

TEST(MarkupsTest, ADetachThatTheHostRefusesOrFailsBringsBackTheMarkupsThatItAnnouncedGone)
{
    OpenPackage package(markedUp());
    ASSERT_NO_FATAL_FAILURE(noteByPlace(package));
    // The host answers once the markups have been announced.
    std::function<ResponsePtr()> respond = [] { return nullptr; };
    package.on<ZrSectionUnavailableMessage>([&](auto&) { return respond(); });
    const auto leave = [&](std::function<ResponsePtr()> response, HRESULT result) {
        return [&package, &respond, response, result] {
            respond = response;
            EXPECT_EQ(package->detach(), result);
            respond = [] { return nullptr; };
        };
    };
    const auto refused = leave(refusal<ZrSectionUnavailableMessage>, E_ABORT);
    const auto failed = leave([]() -> ResponsePtr { throw std::bad_alloc(); }, E_FAIL);
    const auto agreed = leave([] { return nullptr; }, S_OK);
    const auto enter = [&] { EXPECT_EQ(package->attach(&package.document()), S_OK); };
    const std::vector<std::string> gone{"lose 1", "lose 2"};
    const std::vector<std::string> back{"get 1", "get 2"};
    const std::vector<std::string> goneAndBack{"lose 1", "lose 2", "get 1", "get 2"};

    const struct
    {
        std::function<void()> step;
        std::vector<std::string> heard;
    } steps[] = {{refused, goneAndBack}, {enter, {}},   {agreed, gone},        {refused, {}},
                 {failed, {}},           {enter, back}, {failed, goneAndBack}, {agreed, gone}};
    for (const auto& step : steps) {
        SCOPED_TRACE(&step - steps);
        step.step();
        EXPECT_EQ(package.heard(), step.heard);
    }
}

TEST(MarkupsTest, AnAttachWithNoMarkupsToBringBackLetsTheNextOnesLeave)
{
    OpenPackage package(markedUp());
    package.note<MarkupDeletedMessage>([](auto& gone) { return "lose " + labelOf(gone); });
    package.note<MarkupCreatedMessage>([](auto& back) { return "get " + labelOf(back); });
    const auto sorted = [&] {
        std::vector<std::string> heard = package.heard();
        std::ranges::sort(heard);
        return heard;
    };

    ASSERT_EQ(package->detach(), S_OK);
    ASSERT_THAT(sorted(), ElementsAre("lose cloud", "lose stamp"));
    // While the sheet is away its markups go; it comes back with none, and then they are read again.
    ASSERT_NE(package->createMarkupInstanceTree(), nullptr);
    ASSERT_EQ(package->attach(&package.document()), S_OK);
    EXPECT_THAT(package.heard(), IsEmpty());
    ASSERT_EQ(package->releaseMarkupInstanceTree(), S_OK);
    ASSERT_EQ(markupsOf(package.sheet()), "cloud stamp");

    ASSERT_EQ(package->detach(), S_OK);
    EXPECT_THAT(sorted(), ElementsAre("lose cloud", "lose stamp"));
    ASSERT_EQ(package->attach(&package.document()), S_OK);
    EXPECT_THAT(sorted(), ElementsAre("get cloud", "get stamp"));
}

TEST(MarkupsTest, AMarkupJoinsAndLeavesALoadedSheet)
{
    OpenPackage package(markedUp());
    ASSERT_EQ(package.load(), S_OK);
    GVZSection& section = *package->getToolkitSection();
    GVZResource* added = newMarkup(u"sheet1/added").release();

    CComPtr<IDispatch> object;
    std::uint64_t replaced = 1;
    ASSERT_EQ(package->addMarkupResource(added, &package.resource(u"plan"), object.put(), &replaced), S_OK);
    EXPECT_EQ(replaced, 0U);
    EXPECT_EQ(section.findResourceByHREF(u"sheet1/added"), added);
    EXPECT_EQ(added->parentObjectID(), u"plan");
    CComBSTR parentID;
    ASSERT_EQ(object.as<IZrResource>()->get_ParentID(parentID.put()), S_OK);
    EXPECT_EQ(GVZString(parentID.view()), u"plan");
    ZrTransformMode mode{};
    ASSERT_EQ(object.as<IZrGraphicResource>()->get_TransformMode(&mode), S_OK);
    EXPECT_EQ(mode, ZrTransformMode::kComplete);
    CComPtr<IDispatch> item;
    EXPECT_EQ(package->getMarkupResourceItem(added, item.put()), S_OK);
    EXPECT_EQ(item, object);

    std::uint32_t index = 0;
    ASSERT_EQ(package->removeMarkupResource(added, &index, /*deleteResource=*/false), S_OK);
    const std::unique_ptr<GVZResource> returned(added);
    EXPECT_EQ(index, 3U);
    EXPECT_EQ(section.findResourceByHREF(u"sheet1/added"), nullptr);
    EXPECT_EQ(package->getMarkupResourceItem(added, item.put()), S_FALSE);

    // The object definition is no part of a load.
    ASSERT_EQ(package->removeMarkupResource(&package.resource(u"notes-objects"), &index, true), S_OK);
    EXPECT_EQ(index, 0U);
    package->releaseMarkupInstanceTree();
    EXPECT_EQ(markupsOf(package.sheet()), "no tree");
}

/// A loaded sheet, and a markup that goes by the href of its "notes", which adding it replaces.
struct Succession
{
    OpenPackage package{markedUp()};
    HRESULT loaded = package.load();
    GVZResource* notes = &package.resource(u"notes");
    GVZResource* successor = newMarkup(notes->href()).release();
    CComPtr<IDispatch> object;
    std::uint64_t replaced = 0;

    HRESULT addSuccessor() { return package->addMarkupResource(successor, nullptr, object.put(), &replaced); }
};

TEST(MarkupsTest, AReplacedMarkupIsTheCallersAndCannotTakeItsSuccessorAway)
{
    Succession succession;
    auto& [package, loaded, notes, successor, object, replaced] = succession;
    ASSERT_EQ(loaded, S_OK);
    ASSERT_EQ(succession.addSuccessor(), S_OK);
    ASSERT_EQ(replaced, reinterpret_cast<std::uintptr_t>(notes));
    const std::unique_ptr<GVZResource> returned(notes);

    std::uint32_t index = 0;
    EXPECT_EQ(package->removeMarkupResource(notes, &index, true), E_FAIL);
    CComPtr<IDispatch> item;
    EXPECT_EQ(package->getMarkupResourceItem(successor, item.put()), S_OK);
    EXPECT_EQ(item, object);
}

TEST(MarkupsTest, AMarkupThatCannotBeRemovedHadNoPlace)
{
    // The section refuses the replaced markup, whose href is now its successor's, which keeps its place.
    Succession succession;
    auto& [package, loaded, notes, successor, object, replaced] = succession;
    ASSERT_EQ(loaded, S_OK);
    ASSERT_EQ(succession.addSuccessor(), S_OK);
    const std::unique_ptr<GVZResource> returned(notes);

    std::uint32_t index = 0;
    ASSERT_EQ(package->removeMarkupResource(notes, &index, true), E_FAIL);
    EXPECT_EQ(index, 0xFFFFFFFF);
    ASSERT_EQ(package->removeMarkupResource(successor, &index, /*deleteResource=*/false), S_OK);
    const std::unique_ptr<GVZResource> removed(successor);
    EXPECT_EQ(index, 2U);
}

TEST(MarkupsTest, AReplacedMarkupLeavesNoPageObjectBehindWhenItsSuccessorGetsNone)
{
    Succession succession;
    auto& [package, loaded, notes, successor, object, replaced] = succession;
    ASSERT_EQ(loaded, S_OK);
    {
        const ClassRegistration noGraphics(CLSID_ZrGraphicResource,
                                           []() -> CComPtr<IUnknown> { throw ComError(E_FAIL); });
        EXPECT_EQ(succession.addSuccessor(), E_FAIL);
    }
    ASSERT_EQ(replaced, reinterpret_cast<std::uintptr_t>(notes));
    delete notes;

    CComPtr<IDispatch> item;
    EXPECT_EQ(package->getMarkupResourceItem(successor, item.put()), S_FALSE);
    EXPECT_FALSE(item);
    EXPECT_EQ(package->addMarkupResource(newMarkup(u"sheet1/more").release(), successor, object.put(), &replaced),
              S_OK);
    EXPECT_EQ(package->getMarkupResourceItem(&package.resource(u"plan"), item.put()), S_OK);
}

TEST(MarkupsTest, AMarkupAddedToAnOpenSheetJoinsItsTreeBeforeItIsLoaded)
{
    OpenPackage package(markedUp());
    struct Definition : GVZResource
    {
        std::unique_ptr<GVZInputStream> getInputStream(bool) override
        {
            return streamOver(*objects("extra", instance("memo", "1"), "markup object definition").content);
        }
    };
    std::unique_ptr<GVZResource> stream = newMarkup(u"sheet1/extra");
    stream->setObjectID(u"extra");
    stream->setMIME(u"application/x-k2d");
    auto definition = std::make_unique<Definition>();
    definition->setRole(Role::kMarkupObjectDefinition);
    definition->setHRef(u"sheet1/extra-objects");

    CComPtr<IDispatch> object;
    std::uint64_t replaced = 0;
    GVZResource* markup = stream.get();
    ASSERT_EQ(package->addMarkupResource(stream.release(), nullptr, object.put(), &replaced), S_OK);
    ASSERT_EQ(package->addMarkupResource(definition.release(), markup, object.put(), &replaced), S_OK);
    package->releaseMarkupInstanceTree();
    EXPECT_EQ(markupsOf(package.sheet()), "memo cloud stamp");
    ObservableUtility::LabelCollector label;
    ObservableUtility().getLabel(package->getObservableCache()->findByNode(u"extra", 1), &label);
    EXPECT_EQ(label.getLabel(), u"memo");
}

TEST(MarkupsTest, AResourceRemovedDuringALoadLeavesTheRestToIt)
{
    // While "notes" is announced, the host takes one away, and deletes it or keeps it. "memo" comes last.
    const struct
    {
        const char16_t* removed;
        bool deleted;
        std::vector<std::string> drawn;
    } cases[] = {
        {u"notes", false, {"sheet1/plan", "sheet1/memo"}},
        {u"notes", true, {"sheet1/plan", "sheet1/memo"}},
        {u"plan", false, {"sheet1/plan", "sheet1/notes", "sheet1/memo"}},
        {u"plan", true, {"sheet1/plan", "sheet1/notes", "sheet1/memo"}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(GVZString(row.removed).toUTF8() + (row.deleted ? ", deleted" : ", kept"));
        PackageText text = markedUp();
        text.sheets[0].resources.push_back(graphics("memo", "(Node 3 0 0 1 1)", kMarkupRole));
        OpenPackage package(text);
        package.noteLoads();
        GVZResource* notes = &package.resource(u"notes");
        GVZResource* taken = &package.resource(row.removed);
        package.on<ResourceLoadBeginMessage>([&](ResourceLoadBeginMessage& message) {
            std::uint32_t index = 0;
            if (message.resource == notes) {
                ASSERT_EQ(package->removeMarkupResource(taken, &index, row.deleted), S_OK);
            }
        });

        EXPECT_EQ(package.load(), S_OK);
        const std::unique_ptr<GVZResource> returned(row.deleted ? nullptr : taken);
        EXPECT_THAT(package.heard(), ElementsAre("begin", "resource plan", "resource notes", "resource memo",
                                                 "private S_OK", "end S_OK", "complete S_OK"));
        std::vector<std::string> drawn;
        for (const auto& stream : package.contents().streams)
            drawn.push_back(GVZString(stream.href).toUTF8());
        EXPECT_EQ(drawn, row.drawn);
    }
}

TEST(MarkupsTest, BeforeALoadAMarkupHasNoPageObject)
{
    OpenPackage package(markedUp());
    CComPtr<IDispatch> object;
    std::uint64_t replaced = 0;
    std::uint32_t index = 0;
    EXPECT_EQ(package->addMarkupResource(nullptr, nullptr, object.put(), &replaced), E_INVALIDARG);
    EXPECT_EQ(package->removeMarkupResource(nullptr, &index, true), E_INVALIDARG);

    GVZResource* added = newMarkup(u"sheet1/added").release();
    ASSERT_EQ(package->addMarkupResource(added, nullptr, object.put(), &replaced), S_OK);
    EXPECT_FALSE(object);
    EXPECT_EQ(package->getMarkupResourceItem(added, object.put()), E_FAIL);
    EXPECT_EQ(package->removeMarkupResource(added, &index, true), S_OK);
    EXPECT_EQ(index, 0xFFFFFFFF);
    EXPECT_EQ(package->getToolkitSection()->findResourceByHREF(u"sheet1/added"), nullptr);
}

} // namespace
} // namespace TestSupport
