/*
 * Checks what the colour requests of a sheet leave in the scene: mode, swaps, paper, background
 * and the state of the links. The fixture loads one drawing with two links, and most tests send
 * requests and then read the scene's contents back. State carries over from one request to the
 * next within a test, so the order of the lines matters. The last test lets a handler of the
 * redraw destroy the scene in the middle of a request.
 */
#include "evarncore/RequestsFixture.h"

namespace {

using namespace TestSupport;
using testing::ElementsAre;
using testing::IsEmpty;
using Swaps = std::vector<EVarnColorSwap>;

constexpr COLORREF kWhite = RGB(255, 255, 255);

class Colors : public RequestsFixture
{
protected:
    Colors() : RequestsFixture({graphics("plan", R"((Link "one")(Link "two"))")}) { load(); }

    EVarnColorMode mode() const { return m_sheet.contents().colorMode; }
    std::ptrdiff_t linksShown() const
    {
        return std::ranges::count(m_sheet.contents().links, true, &EVarnSceneContents::Link::shown);
    }
};

TEST_F(Colors, ModesAndSwapsReachTheSceneAndItsOverlayAndAreRedrawn)
{
    m_sheet.note<EndDrawMessage>([](auto&) { return "draw"; });
    for (const auto& [request, expected] :
         {std::pair{&ZrEVarnSection::setBlackAndWhite, EVarnColorMode::kBlackAndWhite},
          std::pair{&ZrEVarnSection::setClearScale, EVarnColorMode::kClearScale},
          std::pair{&ZrEVarnSection::setGrayScale, EVarnColorMode::kGrayScale}}) {
        EXPECT_EQ((m_sheet.sheet().*request)(), S_OK);
        EXPECT_EQ(mode(), expected);
    }
    EXPECT_EQ(m_sheet->swapColors(RGB(1, 2, 3), RGB(4, 5, 6)), S_OK);
    // The second colour has a high byte that makes it no plain RGB value. The request is refused,
    // leaves the earlier swap alone and draws nothing.
    EXPECT_EQ(m_sheet->swapColors(RGB(7, 8, 9), 0x7F000000), E_INVALIDARG);
    const EVarnOverlay& overlay = *m_sheet.scene().GetOverlay(0);
    // A COLORREF keeps red in its lowest byte, while a swap holds opaque ARGB: RGB(1, 2, 3) is
    // 0x030201 and becomes 0xFF010203.
    EXPECT_EQ(m_sheet.contents().colorSwaps, (Swaps{{0xFF010203, 0xFF040506}}));
    EXPECT_EQ(overlay.GetColorSwaps(), m_sheet.contents().colorSwaps);

    EXPECT_EQ(m_sheet->restoreColors(false), S_OK);
    EXPECT_THAT(m_sheet.contents().colorSwaps, IsEmpty());
    EXPECT_THAT(overlay.GetColorSwaps(), IsEmpty());
    // With false, only the swaps are taken back and the mode stays.
    EXPECT_EQ(mode(), EVarnColorMode::kGrayScale);
    // Three modes, one accepted swap and one restore: five draws.
    EXPECT_EQ(m_sheet.heard().size(), 5U);
}

TEST_F(Colors, ThePaperColorBringsTheDisplayColorsAndDecidesTheBackground)
{
    EXPECT_EQ(m_sheet->setPaperColor(RGB(9, 9, 9), false, RGB(1, 1, 1)), S_OK);
    EXPECT_THAT(m_sheet.contents().displayColors, ElementsAre(0x0000FE, 0xFE0000, 0xFE8700));
    EXPECT_EQ(m_sheet.contents().paperColor, RGB(9, 9, 9));
    EXPECT_FALSE(m_sheet.contents().paperVisible);
    // Without visible paper the background takes the paper colour. With visible paper, as further
    // down, it takes the third argument.
    EXPECT_EQ(canvas().GetBackgroundColor(), RGB(9, 9, 9));

    m_sheet->setColor1(1);
    m_sheet->setColor2(2);
    m_sheet->setColor3(3);
    EXPECT_THAT(m_sheet.contents().displayColors, ElementsAre(1, 2, 3));
    EXPECT_EQ(m_sheet->setPaperColor(kOwnPaperColor, true, RGB(1, 1, 1)), S_OK);
    // The display colours set one by one survive a later paper colour, which brings its defaults
    // only the first time.
    EXPECT_THAT(m_sheet.contents().displayColors, ElementsAre(1, 2, 3));
    // This package names no paper colour of its own, so the own one is white.
    EXPECT_EQ(m_sheet.contents().paperColor, kWhite);
    EXPECT_TRUE(m_sheet.contents().paperVisible);
    EXPECT_EQ(canvas().GetBackgroundColor(), RGB(1, 1, 1));

    EXPECT_EQ(whileDrawing([&] { return m_sheet->setPaperColor(0, true, 0); }), E_FAIL);
    m_sheet->destroyScene();
    EXPECT_EQ(m_sheet->setPaperColor(0, true, 0), S_FALSE);
    // The missing scene is noticed before the colour is judged: the same value gave E_INVALIDARG
    // above.
    EXPECT_EQ(m_sheet->swapColors(0, 0x7F000000), S_FALSE);
    EXPECT_EQ(m_sheet->setColor1(0), S_OK);
}

TEST_F(Colors, ContrastSwapsTheChosenPaperColorAwayAndTheOwnOneIn)
{
    // There is nothing to contrast until a paper colour has been set.
    EXPECT_EQ(m_sheet->applyPaperColorContrast(), S_FALSE);
    // The first swap replaces the chosen colour by its contrast, the second turns the own white
    // into the chosen colour. A dark colour gains 128 in each channel, up to 255, and a light one
    // loses 128, down to 0: 255, 0, 0 gives 255, 128, 128, and 192, 192, 1 gives 64, 64, 0. Black
    // has a contrast of its own. For 127 the contrast is white itself, and one swap remains.
    const std::pair<COLORREF, Swaps> cases[] = {
        {RGB(0, 0, 0), {{0xFF000000, 0xFFFEFFFF}, {0xFFFFFFFF, 0xFF000000}}},
        {RGB(64, 64, 64), {{0xFF404040, 0xFFC0C0C0}, {0xFFFFFFFF, 0xFF404040}}},
        {RGB(192, 192, 1), {{0xFFC0C001, 0xFF404000}, {0xFFFFFFFF, 0xFFC0C001}}},
        {RGB(255, 0, 0), {{0xFFFF0000, 0xFFFF8080}, {0xFFFFFFFF, 0xFFFF0000}}},
        {RGB(127, 127, 127), {{0xFF7F7F7F, 0xFFFFFFFF}}},
        {kWhite, {}},
    };
    // One sheet serves all the cases, so each contrast must replace the swaps of the one before.
    for (const auto& [paper, swaps] : cases) {
        m_sheet->setPaperColor(paper, true, 0);
        EXPECT_EQ(m_sheet->applyPaperColorContrast(), S_OK);
        EXPECT_EQ(m_sheet.contents().colorSwaps, swaps) << std::hex << paper;
    }
}

TEST_F(Colors, AContrastFailsForAPaperColorThatCannotBeSwapped)
{
    const struct
    {
        const char* name;
        // The high byte tells the kinds apart. With 2 there, the lower three bytes are still a
        // colour, so 0x02404040 gives the same swaps as RGB(64, 64, 64).
        COLORREF paper;
        HRESULT result;
        Swaps swaps;
    } cases[] = {
        {"a colour of the desktop", 0x80000005, E_INVALIDARG, {}},
        {"an index into a palette", 0x01000007, E_INVALIDARG, {}},
        {"a colour that a palette matches", 0x02404040, S_OK, {{0xFF404040, 0xFFC0C0C0}, {0xFFFFFFFF, 0xFF404040}}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        m_sheet->setPaperColor(row.paper, true, 0);
        EXPECT_EQ(m_sheet->applyPaperColorContrast(), row.result);
        EXPECT_EQ(m_sheet.contents().colorSwaps, row.swaps);
    }
}

TEST(OwnPaperColor, ComesFromThePackage)
{
    const OpenPackage sheet(PackageText{{{.children = R"(<Paper width="9" height="9" color="16 32 48"/>)"}}});
    EXPECT_EQ(sheet->setPaperColor(kOwnPaperColor, true, 0), S_OK);
    EXPECT_EQ(sheet.contents().paperColor, RGB(16, 32, 48));
    EXPECT_TRUE(sheet.scene().GetPaper());

    sheet->setPaperColor(kWhite, true, 0);
    sheet->applyPaperColorContrast();
    // Here the own colour is 16, 32, 48, or 0x102030. White is the chosen one, so it is swapped
    // away, and the own colour becomes white.
    EXPECT_EQ(sheet.contents().colorSwaps, (Swaps{{0xFFFFFFFF, 0xFF010000}, {0xFF102030, 0xFFFFFFFF}}));
}

TEST_F(Colors, TheStateOfTheLinksIsAppliedAgainWithThePaperColor)
{
    EXPECT_EQ(m_sheet->showLinks(false), S_OK);
    EXPECT_EQ(linksShown(), 0);
    EXPECT_EQ(m_sheet->highlightLinks(true), S_OK);
    // Highlighting shows the links even though they were hidden just before, and it switches to
    // the clear scale.
    EXPECT_EQ(linksShown(), 2);
    EXPECT_EQ(mode(), EVarnColorMode::kClearScale);

    m_sheet->setGrayScale();
    m_sheet->setPaperColor(kWhite, true, 0);
    // The paper colour applies the highlight again, which overrides the gray scale set in between.
    EXPECT_EQ(mode(), EVarnColorMode::kClearScale);

    EXPECT_EQ(m_sheet->highlightLinks(false), S_OK);
    EXPECT_EQ(mode(), EVarnColorMode::kFullColor);
    // Once the highlight ends, the earlier showLinks(false) holds again.
    EXPECT_EQ(linksShown(), 0);

    m_sheet->clearScene();
    EXPECT_EQ(m_sheet->highlightLinks(true), S_OK);
    EXPECT_EQ(mode(), EVarnColorMode::kFullColor);
    load();
    m_sheet->setPaperColor(kWhite, true, 0);
    // The highlight requested while the scene was cleared succeeded but was not kept, so the newly
    // loaded links stay hidden.
    EXPECT_EQ(linksShown(), 0);
}

TEST(ColorsAndTheirHandlers, AHandlerOfTheRedrawMayDestroyTheSceneWhileTheLinksAreHighlighted)
{
    const struct
    {
        const char* name;
        bool highlightedBefore;
        HRESULT (*request)(ZrEVarnSection&);
        HRESULT result;
    } cases[] = {
        {"highlighting them", false, [](ZrEVarnSection& sheet) { return sheet.highlightLinks(true); }, S_OK},
        {"a paper colour, which highlights them again", true,
         [](ZrEVarnSection& sheet) { return sheet.setPaperColor(RGB(9, 9, 9), true, 0); }, E_FAIL},
    };
    for (const bool atTheBeginning : {false, true}) {
        for (const auto& row : cases) {
            SCOPED_TRACE(std::string(row.name) + (atTheBeginning ? ", at the draw's beginning" : ", at its end"));
            OpenPackage package({graphics("plan", R"((Link "one"))")});
            ASSERT_EQ(package.load(), S_OK);
            // Done before the handlers are added, so this draw is neither counted nor able to
            // destroy the scene.
            if (row.highlightedBefore)
                package->highlightLinks(true);
            std::size_t ends = 0;
            package.on<EndDrawMessage>([&](auto&) { ++ends; });
            const auto destroy = [&package](auto&) { EXPECT_EQ(package->destroyScene(), S_OK); };
            if (atTheBeginning)
                package.on<BeginDrawMessage>(destroy);
            else
                package.on<EndDrawMessage>(destroy);

            // Highlighting succeeds even if its own draw loses the scene. The paper colour fails,
            // because the scene goes while it is still at work.
            EXPECT_EQ(row.request(package.sheet()), row.result);
            // S_FALSE shows that the handler has already destroyed the scene.
            EXPECT_EQ(package->destroyScene(), S_FALSE);
            // A draw whose scene has gone ends without telling.
            EXPECT_EQ(ends, atTheBeginning ? 0U : 1U);
        }
    }
}

} // namespace
