/*
 * Checks which view a sheet shows, what it answers when asked for the current view, and which
 * views it reports to the host. Requests enter as a view string, a view object or extents, and the
 * scene may also report a view of its own accord. The fixture's tests compare three results: the
 * rectangle in the scene's contents, the text from `current`, and the messages noted since `heard`
 * was last called. The later tests have the host call back into the sheet while a request is
 * running, or race it against a second thread.
 */
#include "evarncore/RequestsFixture.h"
#include "evarncore/requests/Corners.h"
#include "host/pageobjects/PageView.h"
#include "platform/com/ComObject.h"

#include <unistd.h>

#include <cstdio>
#include <functional>
#include <limits>
#include <set>
#include <thread>

namespace {

using namespace TestSupport;
using testing::ElementsAre;
using testing::IsEmpty;

class Views : public RequestsFixture
{
protected:
    // The second view's name reads as a rectangle other than its own, which tells a lookup by name
    // from a parsed rectangle.
    Views() : RequestsFixture({graphics("plan", R"((View "Entrance" 100 50 300 200)(View "5,6,7,8" 0 0 9 9))")})
    {
        m_sheet.note<SetEVarnViewMessage>([](auto& message) { return utf8(message.view.view()); });
    }

    HRESULT set(const GVZString& view) { return give(&ZrEVarnSection::setViewString, view); }
    std::string current() { return text(&ZrEVarnSection::getViewString); }
    EVarnBox shown() { return m_sheet.contents().currentView.paper; }

    CComPtr<IZrCollection> views()
    {
        CComPtr<IDispatch> list;
        m_sheet->getViews(list.put());
        return list.as<IZrCollection>();
    }

    static CComPtr<IZrPageView2> viewObject(const char16_t* name, double x1, double y1, double x2, double y2,
                                            ZrViewKind kind = ZrViewKind::kExtents)
    {
        auto view = created<IZrPageView2>(CLSID_ZrPageView);
        view->Set(kind, x1, y1, x2, y2, CComBSTR(name).get());
        return view;
    }
};

TEST_F(Views, AViewStringIsAKnownNameARectangleOrAnUnknownName)
{
    load();
    const std::string plain = "1.000000,2.000000,3.000000,4.000000";
    // A known name is tried before the numbers. Brackets and spaces separate numbers as commas do,
    // and a fifth number is ignored. What follows a number up to the next comma is dropped, so
    // "3x5" gives 3, and an empty fourth place gives 0.
    const struct
    {
        const char* given;
        EVarnBox shown;
        std::string reported;
    } cases[] = {
        {"Entrance", {{100, 50}, {300, 200}}, "Entrance"},
        {"1,2,3,4", {{1, 2}, {3, 4}}, plain},
        {"5,6,7,8", {{0, 0}, {9, 9}}, "5,6,7,8"},
        {"(1 2) (3 4) 5", {{1, 2}, {3, 4}}, plain},
        {"-.5,+2.5e1,3x5,25E-2e", {{-0.5, 25}, {3, 0.25}}, "-0.500000,25.000000,3.000000,0.250000"},
        {"1,-2,3e,, ", {{1, -2}, {3, 0}}, "1.000000,-2.000000,3.000000,0.000000"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.given);
        EXPECT_EQ(set(row.given), S_OK);
        EXPECT_EQ(shown(), row.shown);
        EXPECT_EQ(current(), row.reported);
        EXPECT_THAT(m_sheet.heard(), ElementsAre(row.reported));
    }

    // Fewer than four places, or an exponent in the first number, make the text a name. Such a
    // name joins the sheet's list although no drawing defines it, and nothing is reported.
    for (const char* name : {"10.5,2,3", "12", "1e1,2,3,4", "1,2,"}) {
        EXPECT_EQ(set(name), S_OK);
        EXPECT_TRUE(itemByKey(views().get(), GVZString(name).view())) << name;
    }
    EXPECT_EQ(set(""), S_OK);
    EXPECT_EQ(set("1,2,3,1e999"), E_FAIL);
    EXPECT_THAT(m_sheet.heard(), IsEmpty());
}

TEST_F(Views, AViewStringHoldsAnyDouble)
{
    constexpr double kLargest = std::numeric_limits<double>::max();
    ASSERT_EQ(m_sheet->setViewFromExtents(-kLargest, 0, 1e100, kLargest), S_OK);
    // The text is written without an exponent, so the largest double takes 309 digits before its
    // point and must still be read back exactly.
    const std::string saved = current();
    set("1,2,3,4");
    EXPECT_EQ(set(saved.c_str()), S_OK);
    EXPECT_EQ(shown(), (EVarnBox{{-kLargest, 0}, {1e100, kLargest}}));
}

TEST_F(Views, ANamedViewOfTheHostStaysCurrentUntilTheSceneMovesOn)
{
    CComPtr<IDispatch> queried;
    EXPECT_EQ(m_sheet->queryCurrentView(queried.put()), S_FALSE);
    const auto mine = viewObject(u"Mine", 1, 2, 3, 4);
    EXPECT_EQ(m_sheet->setView(mine.get()), S_OK);
    EXPECT_EQ(m_sheet->queryCurrentView(queried.put()), S_OK);
    EXPECT_EQ(queried.as<IZrPageView2>(), mine);

    m_sheet.scene().SetViewFromPaper({0, 0}, {8, 8}, u"Unlisted");
    // The message carries the scene's name for the view, but the sheet answers with the rectangle.
    EXPECT_EQ(current(), "0.000000,0.000000,8.000000,8.000000");
    EXPECT_THAT(m_sheet.heard(), ElementsAre("Mine", "Unlisted"));
}

TEST_F(Views, ANameThatTheDrawingLacksIsNotShownHoweverOftenItIsAskedFor)
{
    load();
    ASSERT_EQ(set("Entrance"), S_OK);
    // Empties the notes, so that the check at the end covers the unknown name alone.
    m_sheet.heard();
    // The first request puts the name in the list, so the second finds it there. Being listed must
    // not count as being defined.
    for (int request = 0; request < 2; ++request) {
        EXPECT_EQ(set("Lacking"), S_OK);
        EXPECT_EQ(current(), "Entrance") << request;
    }
    EXPECT_EQ(shown(), (EVarnBox{{100, 50}, {300, 200}}));
    EXPECT_THAT(m_sheet.heard(), IsEmpty());
}

TEST_F(Views, ANameGivenBeforeTheLoadIsShownOnceTheDrawingDefinesIt)
{
    EXPECT_EQ(set("Entrance"), S_OK);
    load();
    EXPECT_EQ(current(), "Entrance");
    EXPECT_EQ(shown(), (EVarnBox{{100, 50}, {300, 200}}));
}

TEST_F(Views, ANameAskedForAgainAfterAnotherViewIsShownOnceTheDrawingDefinesIt)
{
    EXPECT_EQ(set("Entrance"), S_OK);
    EXPECT_EQ(set("1,2,3,4"), S_OK);
    // The name is already listed from the first request, yet asking again must make it the one
    // that the load waits for, in place of the rectangle.
    EXPECT_EQ(set("Entrance"), S_OK);
    load();
    EXPECT_EQ(current(), "Entrance");
    EXPECT_EQ(shown(), (EVarnBox{{100, 50}, {300, 200}}));
}

TEST_F(Views, RefreshingDropsUnknownNamesUpToTheRealEnd)
{
    set("First");
    set("Second");
    // Two unknown names stand side by side before this view and one follows it. A loop that
    // removes while it counts upwards would skip the second, and one that stops at the shrunken
    // count would miss the last.
    const auto reversed = viewObject(u"Reversed", 3, 4, 1, 2);
    views()->Add(reversed.get(), nullptr);
    set("Last");

    m_sheet->refreshViews();
    EXPECT_THAT(itemsOf<IZrPageView2>(views().get()), ElementsAre(reversed));
    // The view was given its far corner first; `cornersOf` puts the smaller coordinates first.
    EXPECT_EQ(cornersOf(*reversed), (EVarnBox{{1, 2}, {3, 4}}));
}

TEST_F(Views, WhatIsRefusedChangesNothing)
{
    EXPECT_EQ(m_sheet->setViewFromExtents(1, 2, 1, 4), E_INVALIDARG);
    EXPECT_EQ(m_sheet->setView(views().get()), E_FAIL);
    {
        // While this registration lives, the sheet cannot create a view object. The factory's own
        // E_FAIL comes back as E_OUTOFMEMORY.
        const ClassRegistration noViews(CLSID_ZrPageView, []() -> CComPtr<IUnknown> { throw ComError(E_FAIL); });
        EXPECT_EQ(m_sheet->setViewFromExtents(1, 2, 3, 4), E_OUTOFMEMORY);
    }
    m_sheet->destroyScene();
    EXPECT_EQ(set("1,2,3,4"), E_FAIL);
    EXPECT_EQ(set("Entrance"), E_FAIL);
    EXPECT_EQ(current(), "");

    // Extents need no scene, unlike the view strings above: the sheet keeps the view itself.
    EXPECT_EQ(m_sheet->setViewFromExtents(1, 2, 3, 4), S_OK);
    EXPECT_EQ(current(), "1.000000,2.000000,3.000000,4.000000");
}

TEST_F(Views, AHandlerOfTheReportedViewMayDestroyTheScene)
{
    load();
    m_sheet.on<SetEVarnViewMessage>([this](auto&) { m_sheet->destroyScene(); });
    EXPECT_EQ(m_sheet->setView(viewObject(u"Mine", 1, 2, 3, 4).get()), S_OK);
    // S_FALSE shows that the scene was already gone, so the handler did run inside `setView`.
    EXPECT_EQ(m_sheet->destroyScene(), S_FALSE);
    EXPECT_EQ(current(), "Mine");
}

TEST_F(Views, ANamedViewThatTheSceneIsNotShownHoldsBackNoReportOfTheScene)
{
    // Expects the scene to report the rectangle exactly once. A sheet still waiting for the scene
    // to confirm the earlier named view would swallow that report. The rectangles differ in their
    // last number, so an answer left from the previous call cannot pass.
    const auto showsRectangle = [&](const char* rectangle, const std::string& reported) {
        m_sheet.heard();
        EXPECT_EQ(set(rectangle), S_OK);
        EXPECT_EQ(current(), reported);
        EXPECT_THAT(m_sheet.heard(), ElementsAre(reported));
    };

    m_sheet->destroyScene();
    EXPECT_EQ(m_sheet->setView(viewObject(u"Unshown", 1, 2, 3, 4).get()), S_OK);
    ASSERT_EQ(m_sheet->createScene(Host::makeSceneHost().get()), S_OK);
    showsRectangle("1,2,3,5", "1.000000,2.000000,3.000000,5.000000");

    constexpr double kInfinite = std::numeric_limits<double>::infinity();
    EXPECT_EQ(m_sheet->setView(viewObject(u"Refused", 0, 0, kInfinite, 1).get()), S_OK);
    showsRectangle("1,2,3,6", "1.000000,2.000000,3.000000,6.000000");

    // A view known only by its name is not handed to the scene at all.
    EXPECT_EQ(m_sheet->setView(viewObject(u"Elsewhere", 0, 0, 0, 0, ZrViewKind::kByName).get()), S_OK);
    EXPECT_EQ(current(), "Elsewhere");
    showsRectangle("1,2,3,7", "1.000000,2.000000,3.000000,7.000000");
}

/// A host's view whose every method first asks the sheet, on the same thread, which view is current, and notes what
/// it was told. It does not ask again while it is asking.
class AskingView final : public ComObject<IZrPageView2>
{
public:
    AskingView(ZrEVarnSection& sheet, std::set<std::string>& told) : m_sheet(sheet), m_told(told) {}

    HRESULT get_X1(double* value) override { return ask(&IZrPageView2::get_X1, value); }
    HRESULT get_Y1(double* value) override { return ask(&IZrPageView2::get_Y1, value); }
    HRESULT get_X2(double* value) override { return ask(&IZrPageView2::get_X2, value); }
    HRESULT get_Y2(double* value) override { return ask(&IZrPageView2::get_Y2, value); }
    HRESULT get_Name(BSTR* name) override { return ask(&IZrPageView2::get_Name, name); }
    HRESULT get_Kind(ZrViewKind* kind) override { return ask(&IZrPageView2::get_Kind, kind); }
    HRESULT Set(ZrViewKind kind, double x1, double y1, double x2, double y2, BSTR name) override
    {
        return ask(&IZrPageView2::Set, kind, x1, y1, x2, y2, name);
    }
    HRESULT Refresh() override { return ask(&IZrPageView2::Refresh); }

private:
    template <class... Parameters, class... Arguments>
    HRESULT ask(HRESULT (IZrPageView2::*method)(Parameters...), Arguments... arguments)
    {
        // Asking for the view string can call this same view's methods, which would ask again
        // without end. Nested calls therefore go straight to the real view.
        if (!std::exchange(m_asking, true)) {
            CComPtr<IDispatch> current;
            m_sheet.queryCurrentView(current.put());
            m_told.insert(textFrom(&m_sheet, &ZrEVarnSection::getViewString));
            m_asking = false;
        }
        return (*m_view.*method)(arguments...);
    }

    ZrEVarnSection& m_sheet;
    std::set<std::string>& m_told;
    bool m_asking = false;
    const CComPtr<IZrPageView2> m_view = makeComObject<Host::PageView>();
};

TEST(ViewsOfTheHost, MayAskTheSheetForItsViewOnTheSameThread)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe"); // a hang is ended in a process of its own
    const std::string before = "Before";
    const std::string extents = "1.000000,2.000000,3.000000,4.000000";
    const struct
    {
        const char* way;
        std::function<void(const OpenPackage& package, IZrPageView2& asking)> request;
        /// The view current before the request, and the one that it made current where the sheet calls that after.
        std::set<std::string> told;
    } cases[] = {
        {"setView", [](auto& package, auto& asking) { package->setView(&asking); }, {before}},
        {"setViewString of a listed view",
         [](auto& package, auto& asking) {
             CComPtr<IDispatch> views;
             package->getViews(views.put());
             // The key differs from the view's own name, "Asking", so the request has to find it
             // by its key in the list.
             views.template as<IZrCollection>()->Add(&asking, CComBSTR(u"Listed").get());
             package->setViewString(CComBSTR(u"Listed").get());
         },
         {before}},
        {"setViewFromExtents",
         [](auto& package, auto&) { package->setViewFromExtents(1, 2, 3, 4); },
         {before, extents}},
        {"getViewString",
         [](auto& package, auto& asking) {
             package->setView(&asking);
             textFrom(&package.sheet(), &ZrEVarnSection::getViewString);
         },
         {before, "Asking"}},
        {"a view that the scene reports",
         [](auto& package, auto&) { package.scene().SetViewFromPaper({0, 0}, {8, 8}, nullptr); },
         {before, "0.000000,0.000000,8.000000,8.000000"}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.way);
        const auto askAndExit = [&] {
            // A sheet that calls the view while holding a lock that the question needs would hang.
            // The alarm then kills the process, which is not an exit with success.
            alarm(20);
            // Declared outside the block because the views write to it for as long as the package
            // holds them.
            std::set<std::string> told;
            {
                const OpenPackage package({graphics("plan", "")});
                ZrEVarnSection& sheet = package.sheet();
                // Created before the registration below, so this is an ordinary view that asks
                // nothing.
                const auto plain = created<IZrPageView2>(CLSID_ZrPageView);
                plain->Set(ZrViewKind::kExtents, 1, 1, 2, 2, CComBSTR(u"Before").get());
                sheet.setView(plain.get());
                // From here on, views that the sheet creates for itself ask as well, which the
                // rows without a host's view depend on.
                const ClassRegistration sheetsOwn(
                    CLSID_ZrPageView, [&] { return makeComObject<AskingView>(sheet, told).as<IUnknown>(); });
                const auto asking = makeComObject<AskingView>(sheet, told);
                asking->Set(ZrViewKind::kExtents, 1, 2, 3, 4, CComBSTR(u"Asking").get());
                // `Set` has just asked too; only answers given during the request are to count.
                told.clear();
                row.request(package, *asking);
            }
            for (const std::string& text : told)
                std::fprintf(stderr, "told %s\n", text.c_str());
            std::exit(told == row.told ? EXIT_SUCCESS : EXIT_FAILURE);
        };
        EXPECT_EXIT(askAndExit(), testing::ExitedWithCode(EXIT_SUCCESS), "");
    }
}

TEST(ViewsOnTwoThreads, TheHostNeverSeesHalfOfAViewThatTheSceneReports)
{
    const OpenPackage sheet({graphics("plan", "")});
    sheet->setViewFromExtents(1, 1, 2, 2);
    EVarnScene& scene = sheet.scene();
    // Declared after the sheet, so it is stopped and joined before the sheet goes, also when an
    // assertion leaves the test early.
    const std::jthread renderer([&](const std::stop_token& stop) {
        // `side` alternates between 1 and 3, giving the squares 1,1,2,2 and 3,3,4,4. Any mixture,
        // such as 3,3,2,2, would be a view read halfway through a change.
        for (double side = 1; !stop.stop_requested(); side = 4 - side)
            scene.SetViewFromPaper({side, side}, {side + 1, side + 1}, nullptr);
    });
    for (int i = 0; i < 2000; ++i) {
        // Sets the first square from this thread too, so that both threads write the current view
        // as well as one reading it.
        sheet->setViewFromExtents(1, 1, 2, 2);
        ASSERT_THAT(textFrom(&sheet.sheet(), &ZrEVarnSection::getViewString),
                    testing::AnyOf("1.000000,1.000000,2.000000,2.000000", "3.000000,3.000000,4.000000,4.000000"));
    }
}

} // namespace
