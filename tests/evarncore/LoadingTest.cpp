/*
 * Loads small packages and looks at what the scene was handed: which streams, images and fonts, in
 * what order, how visible and with which transform mode. Some tests call the sheet's side of the
 * loader directly to watch a single step, such as the beginning of a page or the collection of
 * resources. Several load the same sheet again, after clearing the scene or after an abort, to
 * show what is remembered between loads and what is worked out afresh.
 */
#include "evarncore/OpenPackage.h"
#include "evarncore/messages/LoadMessages.h"
#include "gvz/package/Section.h"
#include "platform/windows/DebugOutput.h"

using namespace TestSupport;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

constexpr char kFixedPage[] = "application/vnd.brmr-package.gvzx-fixedpage+xml";

/// The ids of what the scene was handed.
template <class Data>
std::vector<std::string> idsOf(const std::vector<Data>& handed)
{
    // Takes what follows the first slash, so "sheet1/plan" gives "plan".
    std::vector<std::string> ids;
    for (const Data& data : handed)
        ids.push_back(utf8(data.href.substr(data.href.find(u'/') + 1)));
    return ids;
}

// Works on its own copy and returns it, so calls can be nested to change several fields and the
// resource passed in stays as it was.
ResourceText with(ResourceText resource, std::string ResourceText::* field, std::string value)
{
    resource.*field = std::move(value);
    return resource;
}

TEST(LoadingTest, EachKindOfResourceFindsItsWayIntoTheScene)
{
    OpenPackage sheet({graphics("note", "", "2d vector markup"), image("stamp", "raster markup"), image("site"),
                       graphics("plan", "123456789"), graphics("flagged", "(Markup)", "2d vector overlay"),
                       with(graphics("variant", ""), &ResourceText::mime, "application/x-k2d-s"),
                       with(graphics("foreign", ""), &ResourceText::mime, "image/svg+xml"), font("sans", "Sans"),
                       image("small", "thumbnail")});
    ASSERT_EQ(sheet.load(), S_OK);

    EVarnSceneContents contents = sheet.contents();
    // The order follows the roles and not the list above: graphics, then overlay, then markup.
    // "foreign" is left out for its MIME type, and "small" is not among the images because it is a
    // thumbnail.
    ASSERT_THAT(idsOf(contents.streams), ElementsAre("plan", "variant", "flagged", "note"));
    ASSERT_THAT(idsOf(contents.images), ElementsAre("site", "stamp"));
    ASSERT_THAT(idsOf(contents.fonts), ElementsAre("sans"));
    // This is the well-known CRC-32 check value for the text "123456789", so it proves the
    // algorithm and not just that some number was stored.
    EXPECT_EQ(contents.streams[0].crc32, 0xCBF43926);
    EXPECT_EQ(contents.fonts[0].size, std::string("glyphs of sans").size());
    EXPECT_TRUE(contents.pageEnded);

    // Writes a sign for each stream and then for each image, in the order checked above.
    const auto visibility = [&] {
        contents = sheet.contents();
        std::string text;
        for (const auto& list : {contents.streams, contents.images}) {
            for (const auto& graphic : list)
                text += graphic.visible ? '+' : '-';
        }
        return text;
    };
    // Plan and variant show, flagged and note do not, then site shows and stamp does not.
    // "flagged" has an overlay's role, so it is its "(Markup)" opcode that hides it.
    EXPECT_EQ(visibility(), "++--+-");
    sheet->setMarkupVisible(true);
    EXPECT_EQ(visibility(), "++++++");
}

TEST(LoadingTest, FontsThatShareANameOrCannotBeReadAreLeftOut)
{
    ResourceText absent = font("absent", "Mono");
    absent.content.reset();
    OpenPackage sheet(
        {font("twin1", "Twin"), font("sans", "Sans"), font("twin2", "Twin"), absent, graphics("plan", "")});
    ASSERT_EQ(sheet.load(), S_OK);
    // Both twins are dropped, not just the second, and neither they nor the unreadable font make
    // the load fail.
    EXPECT_THAT(idsOf(sheet.contents().fonts), ElementsAre("sans"));
}

TEST(LoadingTest, TheFontsOfAnAbortedLoadDoNotCancelThoseOfTheNext)
{
    OpenPackage sheet({font("sans", "Sans"), graphics("plan", "")});
    // If the names met by this first load were kept, "Sans" would look like a shared name in the
    // second and be left out, as in the test above.
    const auto first = sheet.loader();
    sheet.on<ResourceLoadBeginMessage>([&](auto& message) {
        if (message.resource->objectID() == u"plan" && !sheet.loaderData().getLock()->has(SectionState::kAborted))
            first->end();
    });
    ASSERT_EQ(first->_Load(), E_ABORT);
    ASSERT_EQ(sheet.load(), S_OK);
    EXPECT_THAT(idsOf(sheet.contents().fonts), ElementsAre("sans"));
}

TEST(LoadingTest, AFixedPageBringsItsRelatedResourcesAndLeavesTheFontsWaiting)
{
    // The inner call sets the MIME type and the outer one adds the relationships. The second of
    // these names an id that no resource has.
    const ResourceText page =
        with(with(graphics("page", "<FixedPage/>"), &ResourceText::mime, kFixedPage), &ResourceText::children,
             "<Relationships><Relationship objectId='logo' type='t'/>"
             "<Relationship objectId='nobody' type='t'/></Relationships>");
    {
        OpenPackage sheet({font("sans", "Sans"), page, image("logo", "raster reference")});
        ASSERT_EQ(sheet.load(), S_OK);
        // The unknown id is dropped without failing the load.
        EXPECT_THAT(sheet.contents().streams.at(0).related, ElementsAre(u"sheet1/logo"));
        EXPECT_THAT(sheet.contents().fonts, IsEmpty());

        // Empties the scene so that the next load reads the resources again. It then fails because
        // no object can be made for the related image.
        sheet->clearScene();
        const ClassRegistration noImages(CLSID_ZrImageResource, [] { return CComPtr<IUnknown>(); });
        EXPECT_EQ(sheet.load(), E_FAIL);
    }
    // With an ordinary graphics stream beside the fixed page, the font does reach the scene.
    OpenPackage sheet({font("sans", "Sans"), page, graphics("plan", "")});
    ASSERT_EQ(sheet.load(), S_OK);
    EXPECT_THAT(idsOf(sheet.contents().fonts), ElementsAre("sans"));
}

TEST(LoadingTest, TheCollectionIsKeyedByHrefAndKnowsTheParentsAmongItsItems)
{
    OpenPackage sheet({graphics("plan", ""), with(image("child"), &ResourceText::attributes, "parentObjectId='plan'"),
                       with(image("orphan"), &ResourceText::attributes, "parentObjectId='sans'"),
                       font("sans", "Sans")});
    // The overlays are asked for before the graphics, so a child comes up before its parent and
    // the parent must still be recognised.
    const std::vector<GVZString> roles = {Role::kRasterOverlay, Role::kGraphics2D};
    CComPtr<IZrCollection> collection;
    ASSERT_EQ(sheet.loaderData().getResourceCollection(&roles, collection.put()), S_OK);

    // The font is not counted, as its role was not asked for.
    EXPECT_EQ(countOf(collection.get()), 3);
    EXPECT_EQ(textFrom(itemByKey<IZrResource>(collection.get(), u"sheet1/child"), &IZrResource::get_ParentID), "plan");
    // The parent named here is that font. It exists in the sheet but not in the collection, so the
    // parent is reported as empty.
    EXPECT_EQ(textFrom(itemByKey<IZrResource>(collection.get(), u"sheet1/orphan"), &IZrResource::get_ParentID), "");
}

TEST(LoadingTest, TheTransformModeFollowsWhereTheSheetCameFrom)
{
    using enum ZrTransformMode;
    const std::string asked = property("_CompleteTransform", "1", "any");
    const ResourceText qmx = {"Resource", "q", "QMX markup", "text/xml", ""};
    const struct
    {
        const char* name;
        std::string properties;
        std::string product;
        bool globalMarkup;
        bool markup;
        // The mode expected of "plan". The markup stream beside it is expected to be complete in
        // each row that has one, whatever this says.
        ZrTransformMode plan;
    } cases[] = {
        {"nothing said", "", "", false, true, kStandard},
        {"asked for", asked, "", false, false, kComplete},
        {"the producer, with a markup", "", "Kesh Draft View 3.0", false, true, kComplete},
        {"the producer, without", asked, "Kesh Draft View 3.0", false, false, kStandard},
        {"another version of it", "", "Kesh Draft View 4.0", false, true, kStandard},
        {"its markup in the global section", "", "Kesh", true, true, kComplete},
        {"classic", asked + property("_From_Classic", "1", "hidden"), "", false, false, kNone},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        SectionText text{{graphics("plan", "")}, row.properties};
        if (row.markup)
            text.resources.push_back(graphics("note", "", "2d vector markup"));
        OpenPackage sheet({.sheets = {text},
                           .global = row.globalMarkup ? std::optional(SectionText{{qmx}}) : std::nullopt,
                           .manifestProperties = property("SourceProductVersion", row.product)});
        ASSERT_EQ(sheet.load(), S_OK);
        EXPECT_EQ(sheet.contents().streams.front().transformMode, row.plan);
        // Without a markup there is a single stream, so front and back are the same one and both
        // must have the plan's mode.
        EXPECT_EQ(sheet.contents().streams.back().transformMode, row.markup ? kComplete : row.plan);
    }
}

TEST(LoadingTest, TheCompleteTransformIsDecidedAgainWhenTheGlobalSectionIsReady)
{
    OpenPackage sheet({.sheets = {{{graphics("plan", "")}}}, .global = SectionText{}});
    const auto reloadedMode = [&] {
        // Clearing first makes the load hand its streams over anew, so the mode read is the one
        // decided for this load.
        sheet->clearScene();
        EXPECT_EQ(sheet.load(), S_OK);
        return sheet.contents().streams.at(0).transformMode;
    };
    EXPECT_EQ(reloadedMode(), ZrTransformMode::kStandard);
    sheet->getToolkitSection()->addPropertyByValues(u"_CompleteTransform", u"1");
    // The property alone changes nothing, because the earlier decision still stands. The message
    // below is what makes the sheet decide again.
    EXPECT_EQ(reloadedMode(), ZrTransformMode::kStandard);
    sheet->dispatch(GVZAppEVarnGlobalSectionReadyMessage(&sheet.global()));
    EXPECT_EQ(reloadedMode(), ZrTransformMode::kComplete);
}

TEST(LoadingTest, ThePaperIsSetAgainOnlyWhileItIsCurrent)
{
    OpenPackage sheet({graphics("plan", "")});
    sheet.note<PaperChangedMessage>([](auto&) { return "paper"; });
    sheet.loaderData().beginPage();
    sheet.loaderData().beginPage();
    // Two beginnings in a row tell of the paper once. Marking it current again makes the next
    // beginning tell of it once more.
    EXPECT_THAT(sheet.heard(), ElementsAre("paper"));
    sheet->setPaperCurrent(true);
    sheet.loaderData().beginPage();
    EXPECT_THAT(sheet.heard(), ElementsAre("paper"));
}

TEST(LoadingTest, AHandlerOfTheNewPaperMayDestroyTheScene)
{
    OpenPackage sheet({graphics("plan", "")});
    std::size_t heard = 0;
    sheet.on<PaperChangedMessage>([&](auto&) {
        ++heard;
        EXPECT_EQ(sheet->destroyScene(), S_OK);
    });
    // The beginning of the page still succeeds although its scene has gone. The S_FALSE below
    // shows that there was nothing left to destroy.
    EXPECT_EQ(sheet.loaderData().beginPage(), S_OK);
    EXPECT_EQ(heard, 1U);
    EXPECT_EQ(sheet->destroyScene(), S_FALSE);
    // A whole load, which loses its scene at the beginning of the page, fails as a load without one does.
    ASSERT_EQ(sheet->createScene(Host::makeSceneHost().get()), S_OK);
    EXPECT_EQ(sheet.load(), E_FAIL);
    EXPECT_EQ(heard, 2U);
}

TEST(LoadingTest, AMissingSceneIsToldToTheDebugger)
{
    // Static, because the listener is a plain function pointer: its lambda cannot capture, but it
    // can reach a variable of static storage.
    static std::string output;
    OpenPackage sheet({.sheets = {{}}, .withScenes = false});
    const auto previous = SetDebugOutputListener([](const char* text) noexcept { output = text; });
    EXPECT_EQ(sheet.loaderData().endPage(), E_FAIL);
    // Puts the earlier listener back, so that later tests do not write into this text.
    SetDebugOutputListener(previous);
    EXPECT_THAT(output,
                testing::MatchesRegex("Line [0-9]+ in ZrEVarnSectionImp found the m_scene pointer was NULL!\n"));
}

} // namespace
