/*
 * Tests how a Viewer opens, loads, closes and tears down the sheets of a package, with listeners
 * that interfere at awkward moments. The OpenViewer tests cover loading: in parallel, aborted, or
 * cut short by destruction. The ViewerDelivery tests hold delivery back, attach handlers that
 * close sheets or delete sections, and then call deliver(). The rule throughout is that a
 * disturbed sheet or section must not harm the others.
 */
#include "host/viewer/Viewer.h"

#include "evarncore/messages/LoadMessages.h"
#include "gvzapp/OpenPackage.h"
#include "support/ComObjects.h"
#include "support/Drawings.h"
#include "support/Files.h"

#include <gmock/gmock.h>

#include <future>
#include <latch>
#include <thread>

namespace Host {
namespace {

using namespace TestSupport;
using testing::ElementsAre;
using testing::IsEmpty;

// Numbered sheets let a test tell by the layer name alone which sheet it has loaded.
constexpr std::size_t kSheets = 4;

/// Sheet n of kSheets has the one layer "n", and then `drawing`.
PackageBuilder numberedSheets(const std::string& drawing = "")
{
    PackageBuilder package;
    for (std::size_t index = 0; index < kSheets; ++index) {
        const std::string name = std::to_string(index);
        package.section(sheetDrawing(name, "(Layer \"" + name + "\")" + drawing));
    }
    return package;
}

/// Each sheet also has a thumbnail, which the section keeps in a temporary file.
struct OpenViewer : testing::Test
{
    OpenViewer() : stream(streamOver(numberedSheets("(Thumbnail \"png\" 1 1 00)").bytes())) { viewer.emplace(*stream); }

    // Members are destroyed from the last to the first: the viewer goes before the stream it was
    // built on, then the leak check, and the folder last.
    TempFolder folder;
    ComLeakCheck leaks;
    std::unique_ptr<GVZCore::GVZInputStream> stream;
    std::optional<Viewer> viewer;
};

TEST_F(OpenViewer, LoadsItsSheetsAtOnceAndLeavesNothingBehind)
{
    std::latch allLoading(kSheets);
    std::size_t destroyed = 0;
    for (Sheet& sheet : viewer->sheets()) {
        // Each load waits here until all four have begun. Loads that ran one after another would
        // stop at the first, so getting past this point proves that they overlap.
        sheet.listen<SectionLoadBeginMessage>([&](auto&) { allLoading.arrive_and_wait(); });
        sheet.listen<SectionDestructionMessage>([&](auto&) { ++destroyed; });
        sheet.startLoad();
    }
    for (std::size_t index = 0; index < kSheets; ++index) {
        Sheet& sheet = viewer->sheets().at(index);
        EXPECT_EQ(sheet.finishLoad(), S_OK);
        EXPECT_THAT(sheet.layerNames(), ElementsAre(GVZCore::GVZString(std::to_string(index))));
        EXPECT_EQ(sheet.progress(), 100U);
    }
    // The four thumbnails are still on disk while the viewer lives; only its destruction removes
    // them.
    EXPECT_EQ(folder.temporaryFiles().size(), kSheets);

    viewer.reset();
    EXPECT_EQ(destroyed, kSheets);
    EXPECT_THAT(folder.temporaryFiles(), IsEmpty());
}

TEST_F(OpenViewer, AnAbortIsNoErrorAndTheSheetLoadsAgain)
{
    Sheet& sheet = viewer->sheets().front();
    bool first = true;
    sheet.listen<ResourceLoadBeginMessage>([&](auto&) {
        // Only the first resource triggers the abort. The handler stays attached, so without the
        // flag the second load would be aborted as well.
        if (std::exchange(first, false))
            sheet.abortLoad();
    });

    EXPECT_EQ(sheet.load(), E_ABORT);
    // An aborted load keeps no partial contents, so the load after it counts one stream and not
    // two.
    EXPECT_THAT(sheet.contents().streams, IsEmpty());
    EXPECT_EQ(sheet.load(), S_OK);
    EXPECT_EQ(sheet.contents().streams.size(), 1U);
    EXPECT_FALSE(sheet.problems().hasErrors());
}

TEST_F(OpenViewer, AnotherThreadMayAbortWhileTheLoadIsBeingFinished)
{
    Sheet& sheet = viewer->sheets().front();
    // A promise can be fulfilled only once, so this test must load the sheet a single time.
    std::promise<void> completing;
    sheet.listen<SectionLoadCompleteMessage>([&](auto&) { completing.set_value(); });
    sheet.startLoad();
    // The thread waits for the completion message and then calls abortLoad(), while the main
    // thread may still be inside finishLoad(). It uses `sheet` and `completing` by reference and
    // is joined before either goes.
    std::thread aborting([&] {
        completing.get_future().wait();
        sheet.abortLoad();
    });
    // The load has sent its last message, so the abort finds nothing to stop; it must not find a loader that is gone.
    EXPECT_EQ(sheet.finishLoad(), S_OK);
    aborting.join();
    EXPECT_EQ(sheet.contents().streams.size(), 1U);
}

TEST_F(OpenViewer, TearsDownWhileLoadsRun)
{
    // Atomic, as loads of different sheets may complete on different threads at the same time.
    std::atomic<std::size_t> ended = 0;
    for (Sheet& sheet : viewer->sheets()) {
        sheet.listen<SectionLoadCompleteMessage>([&](auto&) { ++ended; });
        sheet.startLoad();
    }
    // The viewer has to go here and not with the fixture, as the handlers refer to the local
    // counter. A count of four afterwards means that destruction let each load send its completion
    // message.
    viewer.reset();
    EXPECT_EQ(ended, kSheets);
    EXPECT_THAT(folder.temporaryFiles(), IsEmpty());
}

TEST(ViewerDelivery, TakesEachOpenSheetToReadyThoughOneIsClosedOnTheWay)
{
    const struct
    {
        // The sheet that closes another stands before it, after it, or is the very one being
        // closed.
        std::size_t hearing, closed;
    } cases[] = {{0, 1}, {2, 0}, {1, 1}};
    for (const auto& [hearing, closed] : cases) {
        SCOPED_TRACE(testing::Message() << "sheet " << hearing << " closes sheet " << closed);
        const auto stream = streamOver(numberedSheets().bytes());
        // Delivery is held back so that the handler is in place before the first message goes out.
        Viewer viewer(*stream, {}, {.delivered = false});
        std::deque<Sheet>& sheets = viewer.sheets();
        bool done = false;
        sheets[hearing].listen<GVZApplicationFramework::GVZAppEVarnResourceFoundMessage>([&](auto&) {
            // The message can come more than once, but the sheet may be closed only once.
            if (!std::exchange(done, true))
                viewer.close(sheets[closed]);
        });

        viewer.deliver();
        // Guards the checks below: if the handler had not run, nothing would have been closed.
        ASSERT_TRUE(done);
        EXPECT_THAT(viewer.entries(), testing::SizeIs(3));
        for (const Viewer::Entry& entry : viewer.entries())
            EXPECT_EQ(entry.failure, u"");
        // Closing removes a sheet's entry but not its place among the sheets, so the indices keep
        // their meaning and the closed one has to be skipped.
        for (std::size_t index = 0; index < sheets.size(); ++index) {
            if (index == closed)
                continue;
            EXPECT_EQ(sheets[index].load(), S_OK) << index;
            EXPECT_FALSE(sheets[index].problems().hasErrors()) << index;
        }
    }
}

TEST(ViewerDelivery, ASheetWhoseToolkitSectionAHandlerDeletesFailsAlone)
{
    const auto stream = streamOver(numberedSheets().bytes());
    Viewer viewer(*stream, {}, {.delivered = false});
    std::deque<Sheet>& sheets = viewer.sheets();
    // Attached to sheet 1 alone, it deletes that sheet's toolkit section when the descriptor
    // message arrives, in the middle of delivery.
    const GVZApplicationFramework::ToolkitSectionDeleter<
        GVZApplicationFramework::GVZAppEVarnSectionDescriptorAvailableMessage>
        host(sheets[1].section());

    viewer.deliver();
    std::vector<std::string> listed;
    for (const Viewer::Entry& entry : viewer.entries()) {
        // Compares two truths: a failure must be recorded for sheet 1 and for no other.
        EXPECT_EQ(entry.failure.empty(), entry.sheet != &sheets[1]);
        // What a listing reads of each section: the sheet that lost its own has none to read.
        if (const GVZToolkit::GVZSection* section = entry.section())
            listed.push_back(section->name().toUTF8() + " " + section->type().toUTF8());
    }
    EXPECT_THAT(listed,
                ElementsAre("0 com.brenmoor.gvz.eVarn", "2 com.brenmoor.gvz.eVarn", "3 com.brenmoor.gvz.eVarn"));
    // The sheet object outlives its section, so a load can still be asked for and has to answer
    // with an error.
    EXPECT_EQ(sheets[1].load(), E_FAIL);
    for (const std::size_t index : {0, 2, 3}) {
        EXPECT_EQ(sheets[index].load(), S_OK) << index;
        EXPECT_FALSE(sheets[index].problems().hasErrors()) << index;
    }
}

TEST(ViewerDelivery, ASectionOfAnotherKindThatAHandlerDeletesLeavesItsEntry)
{
    const auto stream =
        streamOver(numberedSheets().section({.type = "com.brenmoor.gvz.eTavik", .name = "other"}).bytes());
    Viewer viewer(*stream, {}, {.delivered = false});
    // The section was added after the numbered sheets, so its entry is the last.
    GVZToolkit::GVZSection* other = viewer.entries().back().section();
    ASSERT_NE(other, nullptr);
    // A host's handler takes the section over from the manifest, and deletes it, before its turn comes.
    GVZCore::GVZOwner host;
    viewer.sheets()[0].listen<GVZApplicationFramework::GVZAppEVarnSectionDescriptorAvailableMessage>([&](auto&) {
        other->own(host);
        releaseOwnable(host, std::exchange(other, nullptr));
    });

    viewer.deliver();
    // Null here proves that the handler ran and deleted the section.
    ASSERT_EQ(other, nullptr);
    ASSERT_THAT(viewer.entries(), testing::SizeIs(kSheets + 1));
    // Unlike a sheet that loses its section, this entry stays without a failure and merely has no
    // section to offer.
    EXPECT_EQ(viewer.entries().back().section(), nullptr);
    EXPECT_EQ(viewer.entries().back().failure, u"");
    for (Sheet& sheet : viewer.sheets())
        EXPECT_EQ(sheet.load(), S_OK);
}

TEST(ViewerDelivery, TheBookmarksOfAGlobalSectionGoWithItsToolkitSection)
{
    for (const bool deleted : {false, true}) {
        SCOPED_TRACE(deleted ? "deleted" : "kept");
        // Only the inner bookmark has a name and is walked; the outer one is the container.
        const auto stream =
            streamOver(numberedSheets()
                           .section({.type = "com.brenmoor.gvz.eVarnGlobal",
                                     .name = "global",
                                     .descriptor = "<Global><Bookmark><Bookmark name='b'/></Bookmark></Global>"})
                           .bytes());
        Viewer viewer(*stream, {}, {.delivered = false});
        // A handler deletes it once it has told of its bookmarks.
        std::optional<GVZApplicationFramework::ToolkitSectionDeleter<BookmarksFoundMessage>> host;
        if (deleted)
            host.emplace(*viewer.entries().front().global);

        viewer.deliver();
        std::vector<std::string> labels;
        viewer.walkBookmarks([&](const GVZCore::GVZString& label, std::size_t) { labels.push_back(label.toUTF8()); });
        // Labels must not outlast the section that told of them: one when it is kept, none when it
        // is deleted.
        EXPECT_EQ(labels, deleted ? std::vector<std::string>() : std::vector<std::string>{"b"});
        EXPECT_EQ(viewer.sheets()[0].load(), S_OK);
    }
}

TEST(ViewerClosing, EachSheetGoesOnceThoughAHandlerClosesAnotherAsOneGoes)
{
    const auto stream = streamOver(numberedSheets().bytes());
    std::optional<Viewer> viewer(std::in_place, *stream);
    std::deque<Sheet>& sheets = viewer->sheets();
    std::size_t destroyed = 0;
    for (Sheet& sheet : sheets)
        sheet.listen<SectionDestructionMessage>([&](auto&) { ++destroyed; });
    // The handlers use a plain pointer because sheet 3's runs while the optional itself is being
    // reset.
    Viewer* const closer = &*viewer;
    sheets[2].listen<SectionDestructionMessage>([&](auto&) { closer->close(sheets[0]); });
    sheets[3].listen<SectionDestructionMessage>([&](auto&) { closer->close(sheets[1]); });

    // Closing sheet 2 makes its handler close sheet 0, so two are destroyed and sheets 1 and 3
    // stay open.
    viewer->close(sheets[2]);
    EXPECT_EQ(destroyed, 2U);
    std::vector<const Sheet*> open;
    for (const Viewer::Entry& entry : viewer->entries())
        open.push_back(entry.sheet);
    EXPECT_THAT(open, ElementsAre(&sheets[1], &sheets[3]));
    EXPECT_EQ(sheets[3].load(), S_OK);
    viewer.reset();
    // During the reset, sheet 3's handler closes sheet 1, which may or may not have gone already.
    // A total of four shows that neither was destroyed twice.
    EXPECT_EQ(destroyed, 4U);
}

} // namespace
} // namespace Host
