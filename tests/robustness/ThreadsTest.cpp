#include "evarncore/messages/SectionMessages.h"
#include "robustness/support/Sweep.h"
#include "support/Paging.h"

#include <algorithm>
#include <future>
#include <thread>

// These tests show most under the thread sanitizer.
namespace Robustness {
namespace {

using namespace std::chrono_literals;
using Host::Sheet;

constexpr std::size_t kSheets = 4;
constexpr std::size_t kBulk = 100;
constexpr std::size_t kTurns = 3 * kSheets;

struct Threads : testing::Test
{
    TestSupport::PagingSpy paging{/*pageOutLimit=*/40, /*keepLimit=*/10};
    PackageOnDisk package{largePackage(kSheets, kBulk)};
};

/// Starts every sheet's load, and gives the host its turns at the sheets, one after the other. The loads keep pace, so
/// that none ends before the last turn has begun. That is done by a relaxed counter: anything stronger would order the
/// threads, and hide their races from the sanitizer.
void takeTurnsDuringLoads(Host::Viewer& viewer, const std::function<void(Sheet&, std::size_t turn)>& takeTurn)
{
    const auto now = std::make_shared<std::atomic<std::size_t>>(0);
    for (Sheet& sheet : viewer.sheets()) {
        sheet.listen<SectionPropertiesChangedMessage>([now, properties = std::size_t{0}](auto&) mutable {
            const std::size_t due = std::min(++properties * kTurns / kBulk, kTurns - 1);
            while (now->load(std::memory_order_relaxed) < due)
                std::this_thread::sleep_for(100us);
        });
        sheet.startLoad();
    }
    for (std::size_t turn = 0; turn < kTurns; ++turn) {
        now->store(turn, std::memory_order_relaxed);
        EXPECT_NO_THROW(takeTurn(viewer.sheets()[turn % kSheets], turn));
    }
}

/// What a host asks and changes while it waits. The answers that do not depend on the load go to `answers`.
void pester(Sheet& sheet, Answers& answers)
{
    ZrEVarnSection& section = sheet.section();
    EXPECT_LE(sheet.progress(), 100U);
    askSheet(sheet, answers);
    EXPECT_FALSE(sheet.properties().empty());
    sheet.viewNames();
    sheet.layerNames();
    sheet.state();

    GVZCore::GVZString thumbnail;
    EXPECT_EQ(section.getThumbnailFile(&thumbnail), S_OK);
    for (const bool on : {true, false}) {
        EXPECT_EQ(section.setMarkupVisible(on), S_OK);
        EXPECT_EQ(section.setMarkupStatusDisplay(on), S_OK);
        EXPECT_TRUE(SUCCEEDED(section.showLinks(!on)));
    }
    EXPECT_EQ(section.releaseInstanceTree(), S_OK);
    EXPECT_EQ(section.releaseMarkupInstanceTree(), S_OK);
}

TEST_F(Threads, SheetsLoadAtOnceWhileTheHostAsksAndAborts)
{
    for (const std::size_t abortingTurn : {std::size_t{0}, kTurns / 2, kTurns - 2}) {
        SCOPED_TRACE(abortingTurn);
        Answers answers;
        {
            Host::Viewer viewer(package.file());
            auto& sheets = viewer.sheets();
            takeTurnsDuringLoads(viewer, [&](Sheet& sheet, std::size_t turn) {
                if (turn == abortingTurn) {
                    sheets[1].abortLoad();
                    sheets[3].abortLoad();
                }
                pester(sheet, answers);
                EXPECT_TRUE(isComplete(answers)) << testing::PrintToString(answers);
                EXPECT_EQ(wrongAnswers(answers, package.right()), "");
            });

            for (std::size_t index = 0; index < kSheets; ++index) {
                EXPECT_EQ(sheets[index].finishLoad(), index % 2 == 1 ? E_ABORT : S_OK);
                EXPECT_EQ(sheets[index].load(), S_OK);
                askLoadedSheet(sheets[index], answers);
            }
        }
        EXPECT_TRUE(isComplete(answers));
        EXPECT_EQ(package.faultsOf(answers), "");
    }
    EXPECT_GT(paging.loads, kSheets * kBulk);
}

TEST_F(Threads, TheHostChangesViewsLayersAndColoursAndClosesDuringTheLoads)
{
    const Sheet::Texts requests = {u"namedview=150", u"layersoff=Doors", u"layersexpression=*"};
    for (std::size_t closedFirst = 0; closedFirst < kSheets; ++closedFirst) {
        Host::Viewer viewer(package.file());
        takeTurnsDuringLoads(viewer, [&](Sheet& sheet, std::size_t) {
            ZrEVarnSection& section = sheet.section();
            EXPECT_EQ(section.executeURLParameters(&requests), S_OK);
            EXPECT_EQ(section.setViewFromExtents(1, 1, 2, 2), S_OK);
            EXPECT_EQ(section.setGrayScale(), S_OK);
            EXPECT_EQ(section.setMarkupVisible(true), S_OK);
            EXPECT_EQ(section.setMarkupStatusDisplay(true), S_OK);
            EXPECT_EQ(section.setTitle(u"Renamed"), S_OK);
            section.setPaperColor(RGB(1, 2, 3), true, 0); // refused while the canvas is busy
        });
        viewer.close(viewer.sheets()[closedFirst]);
    }
    EXPECT_EQ(package.faultsOf({}), "");
}

TEST_F(Threads, TwoPackagesAreReadOnTwoThreads)
{
    const PackageOnDisk other(contentPackage());
    std::atomic<bool> done = false;
    auto second = std::async(std::launch::async, [&] {
        do
            EXPECT_EQ(visit(other.file()), other.right());
        while (!done);
    });
    EXPECT_EQ(visit(package.file()), package.right());
    done = true;
    second.get();
    EXPECT_EQ(other.faultsOf({}), "");
}

} // namespace
} // namespace Robustness
