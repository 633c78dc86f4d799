/*
 * Runs section loads against an in-memory package and checks the result, the messages in their
 * order, the state flags and the streams that the scene ends up holding. The first tests cover the
 * outcomes of a load on one thread, from success through abort to exceptions. Others end the load,
 * destroy the scene or start a second load at a chosen moment, which a message handler marks from
 * inside the running load. Where no message comes at the right moment, a forwarding wrapper stands
 * between the loader and the sheet and acts from there. The tests with threads depend on the order
 * in which cues are raised, loads awaited and threads joined.
 */
#include "evarncore/K2DObservableCacheImpl.h"
#include "evarncore/OpenPackage.h"
#include "evarncore/messages/DisablePageCacheMessage.h"
#include "evarncore/messages/LoadMessages.h"
#include "evarncore/messages/SectionMessages.h"
#include "gvz/package/Section.h"
#include "support/ForwardedCollection.h"

#include <atomic>
#include <future>
#include <optional>
#include <thread>

using namespace TestSupport;
using testing::AllOf;
using testing::Each;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::Ge;
using testing::IsEmpty;
using testing::Le;
using testing::SizeIs;

namespace {

// The state bits that a load sets. Masking with them lets a test compare the flags exactly,
// whatever other bits the sheet's state holds.
constexpr std::uint32_t kOfALoad =
    SectionState::kLoading | SectionState::kDrawing | SectionState::kAborted | SectionState::kLoaded;

std::uint32_t loadFlags(OpenPackage& package)
{
    return package.loaderData().getLock()->flags() & kOfALoad;
}

/// Answers the announcement of the resource "b".
void answerSecond(OpenPackage& package, GVZAppMessage::Response::Status status, bool skip)
{
    package.on<ResourceLoadBeginMessage>([=](ResourceLoadBeginMessage& message) -> ResponsePtr {
        // Other resources get no response, which lets their loading go on as if no handler were
        // there.
        if (message.resource->objectID() != u"b")
            return nullptr;
        auto response = std::make_unique<GVZAppResourceAvailableMessage::Response>();
        response->status = status;
        response->setResourceFound(skip);
        return response;
    });
}

/// Ends a load from a thread of its own once `cue` is raised, or once the load is over.
class EndOnCue
{
public:
    // The thread keeps references to the loader and the cue, so both must be declared before this
    // object and outlive it.
    EndOnCue(EVarnSectionLoader& loader, const std::atomic<bool>& cue)
        : m_thread([&loader, &cue, this] {
              // Either flag ends the wait. Without m_over, a load that finished without raising
              // the cue would leave this thread spinning and join() waiting for it.
              while (!cue && !m_over)
                  std::this_thread::yield();
              loader.end();
          })
    {}
    EndOnCue(const EndOnCue&) = delete;
    EndOnCue& operator=(const EndOnCue&) = delete;
    ~EndOnCue() { join(); }

    // Lets the thread go on to its end() without waiting for it, so the caller can carry on while
    // that call is still under way.
    void loadOver() noexcept { m_over = true; }
    /// Waits for the end, which comes at once if it has not yet.
    void join()
    {
        loadOver();
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    // Must stay declared before m_thread: members are initialised in this order, and the thread
    // reads the flag as soon as it starts.
    std::atomic<bool> m_over = false;
    std::thread m_thread;
};

// Each row arranges one outcome on a fresh package, then checks everything that a host can observe
// of it: the result, the messages, the flags, the streams and the callback.
TEST(LoaderTest, EachOutcomeSendsItsMessagesInOrder)
{
    using Loader = EVarnSectionLoader;
    const struct
    {
        const char* name;
        // Runs after the loader is made and before it loads, so it can install handlers, change
        // the package or call the loader itself.
        void (*arrange)(OpenPackage&, Loader&);
        HRESULT result;
        // The "private" message comes with success alone, while "end" and "complete" close every
        // row, even one that never got as far as "begin". A sheet loaded already, or one with no
        // roles, announces no resources.
        std::vector<std::string> messages;
        // A failure leaves 0, neither loaded nor aborted, whereas an abort leaves its own bit. An
        // exception thrown by a handler of the end message comes after the outcome is settled, so
        // that row still expects S_OK and the loaded bit.
        std::uint32_t flags;
        // What the scene holds afterwards. Rows that fail or abort expect 0 even though "a" had
        // been announced before "b" stopped the load, so a partly filled scene is not kept.
        // Skipping "b" leaves 2 of the 3.
        std::size_t streams;
    } cases[] = {
        {"loaded now",
         [](OpenPackage&, Loader&) {},
         S_OK,
         {"begin", "resource a", "resource b", "resource c", "presentation", "private S_OK", "end S_OK",
          "complete S_OK"},
         SectionState::kLoaded,
         3},
        {"loaded already",
         [](OpenPackage& package, Loader&) { package.load(); },
         S_OK,
         {"begin", "private S_OK", "end S_OK", "complete S_OK"},
         SectionState::kLoaded,
         3},
        {"no roles to load",
         [](OpenPackage&, Loader& loader) {
             // Static, because setRoles() is given a pointer and the load reads the roles after
             // this function has returned.
             static const std::vector<GVZString> kNone;
             loader.setRoles(&kNone);
         },
         S_OK,
         {"begin", "private S_OK", "end S_OK", "complete S_OK"},
         SectionState::kLoaded,
         0},
        {"a resource skipped",
         [](OpenPackage& package, Loader&) { answerSecond(package, GVZAppMessage::Response::kContinue, true); },
         S_OK,
         {"begin", "resource a", "resource b", "resource c", "presentation", "private S_OK", "end S_OK",
          "complete S_OK"},
         SectionState::kLoaded,
         2},
        {"cancelled by a response",
         [](OpenPackage& package, Loader&) {
             answerSecond(package, GVZAppMessage::Response::kStop, false);
             // The scene hears of "b" only if it is handed the stream, which the end of the load would then clear.
             package.note<DisablePageCacheMessage>([](auto&) { return "drawing b"; });
         },
         E_ABORT,
         {"begin", "resource a", "resource b", "end E_ABORT", "complete E_ABORT"},
         SectionState::kAborted,
         0},
        {"ended before it began",
         [](OpenPackage&, Loader& loader) { loader.end(); },
         E_ABORT,
         {"end E_ABORT", "complete E_ABORT"},
         SectionState::kAborted,
         0},
        {"roles never set",
         [](OpenPackage&, Loader& loader) { loader.setRoles(nullptr); },
         E_INVALIDARG,
         {"end E_INVALIDARG", "complete E_INVALIDARG"},
         0,
         0},
        {"a stream that the package lacks",
         [](OpenPackage& package, Loader&) { package.resource(u"b").setHRef(u"absent"); },
         E_FAIL,
         {"begin", "resource a", "resource b", "renderer error 1", "error 27 1 : 27", "end E_FAIL", "complete E_FAIL"},
         0,
         0},
        {"a toolkit exception inside the scene",
         [](OpenPackage& package, Loader&) {
             package.on<DisablePageCacheMessage>([](auto&) { throw GVZIOException(u"from a handler"); });
         },
         E_FAIL,
         {"begin", "resource a", "resource b", "error 28 1 : 28 : GVZIOException", "end E_FAIL", "complete E_FAIL"},
         0,
         0},
        {"any other exception",
         [](OpenPackage& package, Loader&) {
             package.on<SectionLoadBeginMessage>([](auto&) { throw std::bad_alloc(); });
         },
         E_FAIL,
         {"begin", "error 27 1 : 27", "end E_FAIL", "complete E_FAIL"},
         0,
         0},
        {"an exception after the outcome",
         [](OpenPackage& package, Loader&) {
             package.load();
             package.on<SectionLoadEndMessage>([](auto&) { throw std::bad_alloc(); });
         },
         S_OK,
         {"begin", "private S_OK", "end S_OK", "complete S_OK"},
         SectionState::kLoaded,
         3},
    };

    // Counts the calls, so that a load which reports its finish twice fails the test just as one
    // that never reports it does.
    struct Callback : SectionLoader::Callback
    {
        void onLoadFinished() override { ++calls; }
        int calls = 0;
    };

    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // The opcode in "b" makes the scene send a DisablePageCacheMessage while it reads that
        // stream, which gives the rows a way to act, or throw, in the middle of the draw. The
        // presentation resource adds a message but no stream.
        OpenPackage package({graphics("a", ""),
                             graphics("b", "(NoPageCache)"),
                             graphics("c", ""),
                             {"Resource", "p", "content presentation", "text/xml", "<Presentations/>"}});
        Callback callback;
        const auto loader = package.loader();
        loader->setCallback(&callback);
        package.noteLoads();
        // An arrangement may send messages itself, as a whole earlier load does. The heard() after
        // it throws those away, so the comparison below sees those of _Load() alone.
        row.arrange(package, *loader);
        package.heard();

        EXPECT_EQ(loader->_Load(), row.result);
        EXPECT_THAT(package.heard(), ElementsAreArray(row.messages));
        EXPECT_EQ(loadFlags(package), row.flags);
        EXPECT_THAT(package.contents().streams, SizeIs(row.streams));
        // One call for each outcome, whether the load succeeded, was aborted, failed or never
        // began.
        EXPECT_EQ(callback.calls, 1);
    }
}

TEST(LoaderTest, ALoadFailsWithoutWhatTheHostMustProvide)
{
    // Stands for a class that is registered but yields no object.
    const auto refused = [] { return CComPtr<IUnknown>(); };
    {
        OpenPackage package({graphics("a", "")});
        package.noteLoads();
        // No resource object can be made, so the load fails before its "begin" message.
        const ClassRegistration noGraphics(CLSID_ZrGraphicResource, refused);
        EXPECT_EQ(package.load(), E_FAIL);
        EXPECT_THAT(package.heard(), ElementsAre("end E_FAIL", "complete E_FAIL"));
    }
    {
        // Without a scene the load does begin and announces the font, and fails when it has to
        // hand the font over.
        OpenPackage package({.sheets = {{{font("f", "Sans")}}}, .withScenes = false});
        package.noteLoads();
        EXPECT_EQ(package.load(), E_FAIL);
        EXPECT_THAT(package.heard(),
                    ElementsAre("begin", "resource f", "error 27 1 : 27", "end E_FAIL", "complete E_FAIL"));
    }

    // No page-object class is served here, so the sheet has no bag.
    const std::unique_ptr<ZrEVarnSection> bare(ZrEVarnSection::create(false));
    // The loader is built directly on the bare sheet, as there is no package here to make one.
    EXPECT_EQ(EVarnSectionLoader(dynamic_cast<EVarnSectionLoaderData*>(bare.get()))._Load(), E_FAIL);
}

// The handler holds the load inside the first stream until the main thread has called end(). The
// two promises fix that order: `inside` says that the draw has begun, `aborted` that it may go on.
TEST(LoaderTest, AnAbortFromAnotherThreadEndsTheLoadInsideAStream)
{
    // About a megabyte of text separates the two opcodes, so the second lies far beyond what has
    // been read when the abort comes. Its report would show that reading went on regardless.
    OpenPackage package({graphics("a", "(NoPageCache)" + noisyText(1 << 20) + "(NoPageCache)"), graphics("b", "")});
    package.noteLoads();
    std::promise<void> inside;
    std::promise<void> aborted;
    int reports = 0;
    package.on<DisablePageCacheMessage>([&](auto&) {
        // The first report alone signals and waits. A second set_value() on the same promise would
        // throw and hide the real failure, which is the count checked below.
        if (++reports == 1) {
            inside.set_value();
            aborted.get_future().wait();
        }
    });

    const auto loader = package.loader();
    std::thread worker([&] { loader->begin(); });
    inside.get_future().wait();
    // Read while the worker is held in the handler, so the flags are those of a load in the middle
    // of drawing and cannot change under the check.
    EXPECT_EQ(loadFlags(package), SectionState::kLoading | SectionState::kDrawing);
    loader->end();
    aborted.set_value();
    worker.join();

    EXPECT_EQ(reports, 1) << "the stream was read to its end";
    // "resource b" is absent: the abort stops the walk over the resources as well as the stream.
    EXPECT_THAT(package.heard(), ElementsAre("begin", "resource a", "end E_ABORT", "complete E_ABORT"));
    // The abort must not stick to the sheet. A new load starts over and brings in both streams.
    EXPECT_EQ(package.load(), S_OK);
    EXPECT_THAT(package.contents().streams, SizeIs(2));
}

TEST(LoaderTest, AnAbortFromAnotherThreadAsTheDrawEndsLeavesTheSceneToTheHost)
{
    // A host may end a load from any thread without waiting for the call, and destroy the scene once the load is over.
    // Each abort comes as the stream's last report returns, so that it races the end of the draw: one that reached for
    // the scene after the draw had ended could find it destroyed, which the thread sanitizer sees.
    OpenPackage package({graphics("a", "(NoPageCache)")});
    std::atomic<bool> reported = false;
    package.on<DisablePageCacheMessage>([&](auto&) { reported = true; });
    constexpr int kRounds = 300;
    for (int round = 0; round < kRounds; ++round) {
        // Reset before the ender starts, since its thread would otherwise see the cue of the round
        // before and end the load at once.
        reported = false;
        const auto loader = package.loader();
        // Declared after the loader, so that even an early return from the test joins the thread
        // before the loader it refers to is destroyed.
        EndOnCue ender(*loader, reported);
        auto load = std::async(std::launch::async, [&] {
            const HRESULT loaded = loader->_Load();
            // Called as soon as the load returns, so the ender cannot wait for a cue that will no
            // longer come.
            ender.loadOver();
            return loaded;
        });
        // Both results are right, depending on whether end() came before the load had recorded its
        // success.
        EXPECT_THAT(load.get(), testing::AnyOf(S_OK, E_ABORT));
        // The ender is not joined yet, so its end() may still be running while the scene goes.
        // Joining first would remove the very overlap that the test is after.
        EXPECT_EQ(package->destroyScene(), S_OK);
        ender.join();
        // Without the report the abort would not have raced the draw, and the round would have
        // proved nothing.
        ASSERT_TRUE(reported) << "the stream was drawn";
        // The next round needs a scene to draw into, as this one's has been destroyed.
        ASSERT_EQ(package->createScene(Host::makeSceneHost().get()), S_OK);
    }
}

TEST(LoaderTest, AnAbortFromAnotherThreadFindsTheSceneWholeOrGoneWhenAHandlerOfTheDrawDestroysIt)
{
    // A handler of the draw may take the scene away on the loader's thread, and perhaps make another, while the host
    // ends the load from its own. Each abort comes as the handler does so: one that read the scene meanwhile could find
    // it half destroyed or half made, which the thread sanitizer sees.
    for (const bool replaced : {false, true}) {
        SCOPED_TRACE(replaced ? "replaced" : "destroyed");
        OpenPackage package({graphics("a", "(NoPageCache)")});
        std::atomic<bool> reported = false;
        package.on<DisablePageCacheMessage>([&](auto&) {
            // Raised before the scene is touched, so that the other thread's end() falls into the
            // destruction or the creation that follows.
            reported = true;
            EXPECT_EQ(package->destroyScene(), S_OK);
            if (replaced) {
                EXPECT_EQ(package->createScene(Host::makeSceneHost().get()), S_OK);
            }
        });
        constexpr int kRounds = 300;
        for (int round = 0; round < kRounds; ++round) {
            reported = false;
            const auto loader = package.loader();
            EndOnCue ender(*loader, reported);
            // The stream whose scene is gone is not read to its end, whether the abort came before or after.
            EXPECT_EQ(loader->_Load(), E_ABORT);
            ender.join();
            ASSERT_TRUE(reported) << "the stream was drawn";
            // Expected to succeed in both variants, also where the handler has already made a
            // scene of its own.
            ASSERT_EQ(package->createScene(Host::makeSceneHost().get()), S_OK);
        }
    }
}

/// The sheet's side of a load, passed on as it is; a test overrides what it changes.
class ForwardedSheet : public EVarnSectionLoaderData
{
public:
    explicit ForwardedSheet(EVarnSectionLoaderData& sheet) : m_sheet(sheet) {}
    ForwardedSheet(const ForwardedSheet&) = delete;
    ForwardedSheet& operator=(const ForwardedSheet&) = delete;
    virtual ~ForwardedSheet() = default;

    SectionState* getLock() override { return m_sheet.getLock(); }
    HRESULT endPage() override { return m_sheet.endPage(); }
    GVZAppSection* getLoaderSection() override { return m_sheet.getLoaderSection(); }
    void redraw() override { m_sheet.redraw(); }
    HRESULT clearScene() override { return m_sheet.clearScene(); }
    HRESULT beginPage() override { return m_sheet.beginPage(); }
    HRESULT loadResource(IZrResource* item) override { return m_sheet.loadResource(item); }
    HRESULT loadSkipped() override { return m_sheet.loadSkipped(); }
    HRESULT loadFinished(HRESULT result) override { return m_sheet.loadFinished(result); }
    bool isFromClassic() override { return m_sheet.isFromClassic(); }
    HRESULT getResourceCollection(const std::vector<GVZString>* roles, IZrCollection** collection) override
    {
        return m_sheet.getResourceCollection(roles, collection);
    }
    std::uint32_t* getToken() override { return m_sheet.getToken(); }
    void refreshViews() override { m_sheet.refreshViews(); }
    HRESULT abortLoad() override { return m_sheet.abortLoad(); }
    K2DObservableCacheImpl* getObservableCache() override { return m_sheet.getObservableCache(); }

private:
    // Not owned: the sheet must outlive the wrapper, and the wrapper must outlive a loader built
    // on it.
    EVarnSectionLoaderData& m_sheet;
};

/// The sheet's side of a load, through which the host's thread ends the load at the moment that the loader records
/// its outcome: the page has ended, and the loader takes the state lock to note what came of it.
class EndedAsTheOutcomeIsRecorded final : public ForwardedSheet
{
public:
    using ForwardedSheet::ForwardedSheet;
    // Arms a single call of end(). Nothing happens until the page has ended as well.
    void endOnRecording(EVarnSectionLoader& loader) { m_loader = &loader; }

    SectionState* getLock() override
    {
        // The pointer is cleared before end() runs, so a getLock() made from within end() is
        // simply forwarded instead of calling end() again. The call comes before forwarding, so
        // the abort is complete before the loader gets the state.
        if (m_pageEnded && m_loader)
            std::exchange(m_loader, nullptr)->end();
        return ForwardedSheet::getLock();
    }
    HRESULT endPage() override
    {
        // Set before forwarding. Calls that the sheet makes to its own getLock() do not pass
        // through this wrapper, so the next one seen here is the loader's.
        m_pageEnded = true;
        return ForwardedSheet::endPage();
    }

private:
    EVarnSectionLoader* m_loader = nullptr;
    bool m_pageEnded = false;
};

TEST(LoaderTest, AnAbortAfterTheLoadHasRecordedItsSuccessFindsNothingToStop)
{
    OpenPackage package({graphics("a", ""), graphics("b", "")});
    package.noteLoads();
    EndedAsTheOutcomeIsRecorded data(package.loaderData());
    EVarnSectionLoader loader(&data);
    // The loader is given the address, so the vector must live until the load is over.
    const std::vector<GVZString> roles = {Role::kGraphics2D};
    loader.setRoles(&roles);
    data.endOnRecording(loader);

    // The sheet holds the whole page and says so; the load must say the same, and finish as a complete one.
    EXPECT_EQ(loader._Load(), S_OK);
    EXPECT_EQ(loadFlags(package), SectionState::kLoaded);
    EXPECT_THAT(package.heard(),
                ElementsAre("begin", "resource a", "resource b", "private S_OK", "end S_OK", "complete S_OK"));
    EXPECT_THAT(package.contents().streams, SizeIs(2));
}

/// The host's collection of a load's resources, which claims the most items that a count can hold, always or only when
/// it is first asked. It answers for the items that it has, fails for the others, and notes every index asked for.
class ClaimingCollection final : public ForwardedCollection
{
public:
    ClaimingCollection(CComPtr<IZrCollection> items, bool always)
        : ForwardedCollection(std::move(items)), m_always(always)
    {}

    HRESULT get_Count(std::int32_t* count) override
    {
        // Returns the old claim and stores the standing one. With `always` false the first call
        // finds true and claims the maximum, and the second finds false and gives the real count.
        // With `always` true the claim stays.
        if (!std::exchange(m_claims, m_always))
            return ForwardedCollection::get_Count(count);
        *count = std::numeric_limits<std::int32_t>::max();
        return S_OK;
    }
    HRESULT get_Item(VARIANT indexOrKey, IDispatch** item) override
    {
        // Noted before forwarding, so that indexes which fail are recorded too. The value is read
        // as a 32-bit integer, the form in which the loader is expected to ask.
        asked.push_back(indexOrKey.lVal);
        return ForwardedCollection::get_Item(indexOrKey, item);
    }
    // Sent through get_Item(), so a loader that looks items up either way leaves the same record.
    HRESULT Find(VARIANT indexOrKey, IDispatch** item) override { return get_Item(indexOrKey, item); }

    std::vector<std::int32_t> asked;

private:
    bool m_always;
    bool m_claims = true;
};

/// Hands the loader a ClaimingCollection over the sheet's own.
class ClaimingSheet final : public ForwardedSheet
{
public:
    ClaimingSheet(EVarnSectionLoaderData& sheet, bool always) : ForwardedSheet(sheet), m_always(always) {}

    HRESULT getResourceCollection(const std::vector<GVZString>* roles, IZrCollection** collection) override
    {
        CComPtr<IZrCollection> items;
        const HRESULT result = ForwardedSheet::getResourceCollection(roles, items.put());
        claiming = makeComObject<ClaimingCollection>(std::move(items), m_always);
        claiming.copyTo(collection);
        return result;
    }

    // A second reference, kept so that the test can read the recorded indexes after the loader has
    // let go of the collection.
    CComPtr<ClaimingCollection> claiming;

private:
    bool m_always;
};

// A loop that runs while the index is at most the count would never end at this count by
// comparison alone, and adding one to the maximum overflows. The load has to stop at the first
// item that fails.
TEST(LoaderTest, ACollectionThatClaimsTheLargestCountIsWalkedFromItsStartWithoutWrapping)
{
    const struct
    {
        const char* name;
        bool always;
        HRESULT result;
        std::vector<std::string> messages;
    } cases[] = {
        {"a claim that it keeps up",
         true,
         E_INVALIDARG,
         {"begin", "resource a", "resource b", "error 27 1 : 27", "end E_INVALIDARG", "complete E_INVALIDARG"}},
        {"a claim that it drops",
         false,
         S_OK,
         {"begin", "resource a", "resource b", "private S_OK", "end S_OK", "complete S_OK"}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        OpenPackage package({graphics("a", ""), graphics("b", "")});
        package.noteLoads();
        ClaimingSheet data(package.loaderData(), row.always);
        EVarnSectionLoader loader(&data);
        const std::vector<GVZString> roles = {Role::kGraphics2D};
        loader.setRoles(&roles);

        EXPECT_EQ(loader._Load(), row.result);
        EXPECT_THAT(package.heard(), ElementsAreArray(row.messages));
        ASSERT_TRUE(data.claiming);
        // Indexes start at 1 and there are two items, so 3 is the first that fails. A wrapped
        // index would be negative, and one that went on past the failure would be above 3.
        EXPECT_THAT(data.claiming->asked, Each(AllOf(Ge(1), Le(3))));
    }
}

TEST(LoaderTest, ASceneDestroyedWhileALoadedSheetIsShownAgainIsLoadedAnewAfterwards)
{
    // A handler of the load's beginning, or of the re-draw, takes the scene away, and the sheet with it.
    const struct
    {
        const char* name;
        // Installs a handler that destroys the scene once, while the flag is set. The handler
        // keeps the flag's address, so the flag must outlive the loads.
        void (*destroyOn)(OpenPackage&, bool&);
    } cases[] = {
        {"the beginning of the load",
         [](OpenPackage& package, bool& armed) {
             package.on<SectionLoadBeginMessage>([sheet = &package.sheet(), on = &armed](auto&) {
                 // Clears the flag as it reads it, so the last load, which passes the same
                 // handler, keeps its scene.
                 if (std::exchange(*on, false)) {
                     EXPECT_EQ(sheet->destroyScene(), S_OK);
                 }
             });
         }},
        {"the beginning of the re-draw",
         [](OpenPackage& package, bool& armed) {
             package.on<BeginDrawMessage>([sheet = &package.sheet(), on = &armed](auto&) {
                 if (std::exchange(*on, false)) {
                     EXPECT_EQ(sheet->destroyScene(), S_OK);
                 }
             });
         }},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        OpenPackage package({graphics("a", ""), graphics("b", "")});
        // The handler goes in after this load. The next one therefore finds the sheet loaded and
        // would merely show it again.
        ASSERT_EQ(package.load(), S_OK);
        bool armed = true;
        row.destroyOn(package, armed);

        // It fails as a load that loses its scene at the beginning of the page does.
        EXPECT_EQ(package.load(), E_FAIL);
        EXPECT_FALSE(armed);
        // The loaded bit must go with the scene. If it stayed, the load below would show an empty
        // new scene instead of reading the resources again.
        EXPECT_EQ(loadFlags(package), 0U);
        ASSERT_EQ(package->createScene(Host::makeSceneHost().get()), S_OK);
        EXPECT_EQ(package.load(), S_OK);
        // Two and not four: the new scene holds each resource once.
        EXPECT_THAT(package.contents().streams, SizeIs(2));
    }
}

TEST(LoaderTest, ALoadBegunWhileAnotherOfTheSheetRunsIsRefusedAndLeavesThatOneAlone)
{
    const struct
    {
        const char* name;
        HRESULT (*run)(EVarnSectionLoader&);
    } cases[] = {
        {"on the thread of the running load", [](EVarnSectionLoader& second) { return second._Load(); }},
        {"on another thread",
         [](EVarnSectionLoader& second) {
             // Waiting for the result here keeps the running load inside its handler until the
             // second one has been refused, so the two overlap for certain.
             return std::async(std::launch::async, &EVarnSectionLoader::_Load, &second).get();
         }},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        OpenPackage package({graphics("a", ""), graphics("b", ""), graphics("c", "")});
        package.noteLoads();
        const auto second = package.loader();
        std::optional<HRESULT> refused;
        package.on<ResourceLoadBeginMessage>([&](ResourceLoadBeginMessage& message) {
            if (message.resource->objectID() == u"b" && !refused) {
                // Set before the run. If the second load got as far as announcing "b", the handler
                // would find a value and not start the same loader again from inside itself.
                refused = E_UNEXPECTED;
                refused = row.run(*second);
            }
        });

        EXPECT_EQ(package.load(), S_OK);
        EXPECT_EQ(refused, E_FAIL);
        // The refused load sends its own two closing messages between "resource b" and "resource
        // c", without a "begin". The running one then goes on to its full end.
        EXPECT_THAT(package.heard(), ElementsAre("begin", "resource a", "resource b", "end E_FAIL", "complete E_FAIL",
                                                 "resource c", "private S_OK", "end S_OK", "complete S_OK"));
        EXPECT_EQ(loadFlags(package), SectionState::kLoaded);
        EXPECT_THAT(package.contents().streams, SizeIs(3));
    }
}

// Neither call may touch the destroyed sheet, and with no sheet to speak for, neither sends a
// message.
TEST(LoaderTest, ALoaderThatOutlivesItsSheetDoesNothing)
{
    OpenPackage package({graphics("a", "")});
    package.noteLoads();
    const auto loader = package.loader();
    package.destroySheet();
    loader->begin();
    loader->end();
    EXPECT_THAT(package.heard(), IsEmpty());
}

// Four sheets load at once while the main thread keeps asking them for things that the loads are
// filling in. The answers may vary with the progress of each load, but every call must succeed.
TEST(LoaderTest, SheetsLoadOnTheirOwnThreadsWhileTheHostAsksAndAborts)
{
    std::string opcodes;
    std::string instances;
    for (int i = 0; i < 200; ++i) {
        const std::string n = std::to_string(i);
        opcodes += "(Node " + n + " 0 0 1 1)(Property \"Scale\" \"" + n + "\")(View \"v" + n + "\" 0 0 1 1)";
        // Adds a thumbnail at i = 0, 50, 100 and 150, so that files turn up at several points of
        // the stream while the host asks for one.
        opcodes += i % 50 ? "" : "(Thumbnail \"png\" 2 3 00ff)";
        instances += instance("i" + n, n);
    }
    const SectionText text{{font("f", "Sans"), graphics("a", opcodes), objects("a", instances),
                            graphics("m", "(Node 1 0 0 1 1)", "2d vector markup"),
                            objects("m", instance("note", "1"), "markup object definition")}};
    constexpr std::size_t kSheets = 4;
    OpenPackage package({.sheets = std::vector(kSheets, text)});

    // Declared before the futures and so destroyed after them. The destructor of a future from
    // std::async waits for its task, which keeps each loader alive until its thread is done.
    std::vector<std::unique_ptr<EVarnSectionLoader>> loaders;
    std::vector<std::future<HRESULT>> loads;
    for (std::size_t i = 0; i < kSheets; ++i) {
        package.sheet(i).setMarkupVisible(true);
        loaders.push_back(package.loader(i));
        loads.push_back(std::async(std::launch::async, &EVarnSectionLoader::_Load, loaders.back().get()));
    }
    // Ends the last load alone, at whatever point it has reached, so its result is checked apart
    // from the others.
    loaders.back()->end();

    // Clears the flag on entry and lets each unfinished load set it again. The body runs at least
    // once, even if the loads are already over, and stops after a round that found all of them
    // ready.
    for (bool running = true; std::exchange(running, false);) {
        for (std::size_t i = 0; i < kSheets; ++i) {
            running |= loads[i].wait_for(std::chrono::seconds(0)) != std::future_status::ready;
            ZrEVarnSection& sheet = package.sheet(i);
            GVZString path;
            InstanceTree* tree = nullptr;
            ZrBaseSection::PropertyIterator* properties = nullptr;
            EXPECT_EQ(sheet.notifySectionProgress(), S_OK);
            EXPECT_EQ(sheet.getThumbnailFile(&path), S_OK);
            EXPECT_EQ(sheet.releaseInstanceTree(), S_OK);
            EXPECT_EQ(sheet.getInstanceTree(&tree), S_OK);
            EXPECT_EQ(sheet.getProperties(&properties), S_OK);
            // The iterator belongs to the caller, and the unique_ptr frees it after the walk. How
            // many properties it yields depends on the progress of the load, so their names alone
            // are checked.
            for (auto [name, found] : each(std::unique_ptr<ZrBaseSection::PropertyIterator>(properties)))
                EXPECT_EQ(found->name(), u"Scale");
        }
    }

    for (std::size_t i = 0; i + 1 < kSheets; ++i) {
        EXPECT_EQ(loads[i].get(), S_OK);
        // Node 199 is the last one written, so finding it under the stream's number shows that the
        // stream was read to its end into the right sheet's cache.
        K2DObservableToken node(static_cast<std::int32_t>(package.contents(i).streams.at(0).number), 199, u"a");
        EXPECT_NE(package.sheet(i).getObservableCache()->findByToken(&node), nullptr);
    }
    EXPECT_THAT(loads.back().get(), testing::AnyOf(S_OK, E_ABORT));
}

} // namespace
