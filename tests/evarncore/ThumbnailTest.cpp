/*
 * Follows a sheet's thumbnail through its three sources, the package's resource, a file set by the
 * host and pictures inside the drawing, and then the temporary files beneath them. The sheet
 * copies a resource to a temporary file when asked for a path, and deletes that file when another
 * thumbnail takes over or the sheet is released. Replacing the resource also removes the old ones
 * from the section, which can delete further objects. The later tests call the extraction and file
 * functions directly and count what is left in the folder.
 */
#include "evarncore/OpenPackage.h"
#include "evarncore/messages/SectionMessages.h"
#include "evarncore/util/TempFiles.h"
#include "gvz/package/GraphicResource.h"
#include "gvz/package/ImageResource.h"
#include "gvz/package/Section.h"
#include "gvzcore/io/BufferInputStream.h"
#include "platform/windows/File.h"
#include "support/Descriptors.h"

using namespace TestSupport;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

namespace {

// Asking is not free of effects: the first call may write the temporary copy. Without a thumbnail
// the call still succeeds and the path is empty.
std::filesystem::path thumbnailFile(OpenPackage& sheet)
{
    GVZString path;
    EXPECT_EQ(sheet->getThumbnailFile(&path), S_OK);
    return path.toUTF8();
}

/// As "10x5 <the file's bytes>".
std::string thumbnailOf(OpenPackage& sheet)
{
    // Starts at 99 so that a getter which writes nothing is noticed: an unknown size must be set
    // to 0 and answered with E_FAIL.
    std::uint32_t width = 99;
    std::uint32_t height = 99;
    const HRESULT widthKnown = sheet->getThumbnailWidth(&width);
    const HRESULT heightKnown = sheet->getThumbnailHeight(&height);
    EXPECT_EQ(widthKnown, width ? S_OK : E_FAIL);
    EXPECT_EQ(heightKnown, height ? S_OK : E_FAIL);
    const std::filesystem::path file = thumbnailFile(sheet);
    return std::to_string(width) + "x" + std::to_string(height) + " " + (file.empty() ? "none" : readFile(file));
}

TEST(ThumbnailTest, ThePackagesThumbnailIsMeasuredOpenedAndCopiedOnce)
{
    // The x extents run backwards from 10.9 to 0.2, and the width still comes out as a positive
    // 10, with the fraction dropped.
    OpenPackage sheet({image("small", "thumbnail", "extents='10.9 0 0.2 5'")});
    EXPECT_EQ(thumbnailOf(sheet), "10x5 pixels of small");
    // The path is asked for a second time here, and there is still only one file.
    EXPECT_THAT(sheet.folder().temporaryFiles(), ElementsAre(thumbnailFile(sheet)));

    GVZInputStream* stream = nullptr;
    ASSERT_EQ(sheet->getThumbnailStream(&stream), S_OK);
    // The stream belongs to the caller, so the unique_ptr deletes it after reading.
    EXPECT_EQ(readAll(*std::unique_ptr<GVZInputStream>(stream)), "pixels of small");
}

TEST(ThumbnailTest, AMissingOrAbsurdThumbnailDoesNoHarm)
{
    {
        // It has the thumbnail's role but is a plain resource, so it gives no size, no file and no
        // stream.
        OpenPackage sheet({{"Resource", "plain", "thumbnail", "image/png", "no graphic"}});
        GVZInputStream* stream = nullptr;
        EXPECT_EQ(thumbnailOf(sheet), "0x0 none");
        EXPECT_EQ(sheet->getThumbnailStream(&stream), E_FAIL);
    }
    // The numbers are those of coordinates held to the signed 32-bit range before subtracting:
    // 2147483647 - (-2147483648) = 4294967295 for the width, and 2147483647 - 0 for the height.
    OpenPackage sheet({image("huge", "thumbnail", "extents='-1e300 0 1e300 1e10'")});
    EXPECT_EQ(thumbnailOf(sheet), "4294967295x2147483647 pixels of huge");
}

TEST(ThumbnailTest, TheHostsFileAndSizeHoldUntilTheResourceIsReplaced)
{
    OpenPackage sheet(
        {image("old", "thumbnail"), image("older", "thumbnail"), image("new", "icon", "extents='0 0 8 6'")});
    // Measured inside the handler, so each note shows what a host would read at the moment of the
    // message.
    sheet.note<ThumbnailChangedMessage>([&](auto&) { return thumbnailOf(sheet); });
    const GVZString own = sheet.folder().write("own.png", "the host's").name();
    const GVZString empty;
    EXPECT_EQ(sheet->setThumbnailWidth(0), E_INVALIDARG);
    EXPECT_EQ(sheet->setThumbnailFile(&empty), E_INVALIDARG);
    // The sizes are set before the file because only the file sends a message, and that message
    // should already find 3x4.
    EXPECT_EQ(sheet->setThumbnailWidth(3), S_OK);
    EXPECT_EQ(sheet->setThumbnailHeight(4), S_OK);
    EXPECT_EQ(sheet->setThumbnailFile(&own), S_OK);

    GVZSection& section = *sheet->getToolkitSection();
    // With false the section gives the resource up without deleting it, so it can be handed back
    // as the replacement.
    GVZResource* replacement = section.removeResource(sheet.resource(u"new"), false);
    replacement->setRole(Role::kThumbnail);
    EXPECT_TRUE(sheet->setThumbnail(replacement));
    // The resource is now the current thumbnail. Setting it again must not delete it as an old
    // one, yet is announced again.
    EXPECT_TRUE(sheet->setThumbnail(replacement));
    EXPECT_THAT(sheet.heard(), ElementsAre("3x4 the host's", "8x6 pixels of new", "8x6 pixels of new"));
    // Both old thumbnails are gone from the section, not just the first.
    EXPECT_THAT(toVector(section.findResourcesByRole(Role::kThumbnail)), ElementsAre(replacement));
}

TEST(ThumbnailTest, AResourceThatAReplacementDeletesTakesItsPageObjectAlong)
{
    // The successor goes by the href of the thumbnail that it replaces, or of a drawing that it takes the place of.
    for (const char16_t* displaced : {u"small", u"plan"}) {
        OpenPackage sheet({image("small", "thumbnail"), graphics("plan", ""), graphics("site", "")});
        ASSERT_EQ(sheet.load(), S_OK);
        CComPtr<IDispatch> item;
        // Makes the page object of the resource that is about to be displaced.
        ASSERT_EQ(sheet->getMarkupResourceItem(&sheet.resource(displaced), item.put()), S_OK);

        auto successor = std::make_unique<GVZImageResource>();
        successor->setRole(Role::kThumbnail);
        successor->setHRef(sheet.resource(displaced).href());
        GVZResource* replacement = successor.get();
        ASSERT_TRUE(sheet->setThumbnail(successor.release()));
        // The successor has the same href but must not inherit the page object of the deleted
        // resource, so there is none to give.
        EXPECT_EQ(sheet->getMarkupResourceItem(replacement, item.put()), S_FALSE);
        EXPECT_FALSE(item);

        GVZResource* markup = new GVZGraphicResource();
        markup->setRole(Role::kVectorMarkup2D);
        // Starts at 1, so that the 0 expected below must come from the call.
        std::uint64_t replaced = 1;
        EXPECT_EQ(sheet->addMarkupResource(markup, replacement, item.put(), &replaced), S_OK);
        EXPECT_EQ(replaced, 0U);
        // The page objects of resources that were not displaced can still be had.
        EXPECT_EQ(sheet->getMarkupResourceItem(&sheet.resource(u"site"), item.put()), S_OK);
    }
}

// The section lists two old thumbnails, and the first owns the second. Deleting the keeper
// destroys the dependent too, so a replacement that walks a list made beforehand must not touch
// the dependent afterwards.
TEST(ThumbnailTest, AReplacementPassesOverAThumbnailThatWentWithAnother)
{
    struct Keeper : GVZImageResource
    {
        std::unique_ptr<GVZResource> dependent;
    };
    const auto thumbnail = [](auto resource, const char16_t* href) {
        resource->setRole(Role::kThumbnail);
        resource->setHRef(href);
        return resource;
    };
    OpenPackage sheet({graphics("plan", "")});
    GVZSection& section = *sheet->getToolkitSection();
    auto keeper = thumbnail(std::make_unique<Keeper>(), u"sheet1/a");
    keeper->dependent = thumbnail(std::make_unique<GVZImageResource>(), u"sheet1/b");
    // Taken before the keeper moves into the section, which then owns it.
    GVZResource* dependent = keeper->dependent.get();
    section.addResource(std::move(keeper));
    // Listed but not owned, because the keeper already deletes it; owning it here as well would
    // delete it twice.
    section.addResource(dependent, /*own=*/false);

    GVZResource* replacement = thumbnail(std::make_unique<GVZImageResource>(), u"sheet1/c").release();
    EXPECT_TRUE(sheet->setThumbnail(replacement));
    EXPECT_THAT(toVector(section.findResourcesByRole(Role::kThumbnail)), ElementsAre(replacement));
}

// Here the new thumbnail itself belongs to the old one and dies with it. The call still succeeds
// and sends one message, but the section ends up without a thumbnail.
TEST(ThumbnailTest, AReplacementThatGoesWithAnOldThumbnailIsNeitherAddedNorTouched)
{
    struct Keeper : GVZImageResource
    {
        std::unique_ptr<GVZResource> dependent;
    };
    // Runs once with the replacement listed in the section and once with it known only to its
    // keeper.
    for (const bool listed : {true, false}) {
        OpenPackage sheet({graphics("plan", "")});
        sheet.note<ThumbnailChangedMessage>([](auto&) { return "changed"; });
        GVZSection& section = *sheet->getToolkitSection();
        auto keeper = std::make_unique<Keeper>();
        keeper->setRole(Role::kThumbnail);
        keeper->setHRef(u"sheet1/a");
        keeper->dependent = std::make_unique<GVZImageResource>();
        keeper->dependent->setRole(Role::kThumbnail);
        keeper->dependent->setHRef(u"sheet1/b");
        GVZResource* replacement = keeper->dependent.get();
        section.addResource(std::move(keeper));
        if (listed)
            section.addResource(replacement, /*own=*/false);

        // The pointer dangles after this call, so nothing below uses it.
        EXPECT_TRUE(sheet->setThumbnail(replacement)) << listed;
        EXPECT_THAT(toVector(section.findResourcesByRole(Role::kThumbnail)), IsEmpty()) << listed;
        EXPECT_THAT(sheet.heard(), ElementsAre("changed")) << listed;
    }
}

TEST(ThumbnailTest, OnlyAToolkitExceptionBecomesTheAnswerOfAReplacement)
{
    OpenPackage sheet({image("small", "thumbnail")});
    std::exception_ptr failure = std::make_exception_ptr(GVZIOException(u"from a handler"));
    // Holds the exception by reference, so the assignment further down changes what the same
    // handler throws.
    sheet.on<ThumbnailChangedMessage>([&](auto&) { std::rethrow_exception(failure); });
    // The toolkit's exception turns into false, while bad_alloc below passes through to the
    // caller. The resource stays in the section after the first failure, which is why it can be
    // looked up again.
    EXPECT_FALSE(sheet->setThumbnail(&sheet.resource(u"small")));
    failure = std::make_exception_ptr(std::bad_alloc());
    EXPECT_THROW(sheet->setThumbnail(&sheet.resource(u"small")), std::bad_alloc);
}

TEST(ThumbnailTest, ReleaseDeletesTheFileOnlyOnce)
{
    OpenPackage sheet({graphics("plan", "")});
    const GVZString path = sheet.folder().write("thumb.png", "first").name();
    // With this call the sheet takes charge of the host's file, and release() deletes it.
    sheet->setThumbnailFile(&path);
    sheet->release();
    EXPECT_FALSE(std::filesystem::exists(path.toUTF8()));

    // Puts another file under the same name. The sheet must have forgotten the path, or its
    // destruction would delete this one.
    sheet.folder().write("thumb.png", "someone else's");
    sheet.destroySheet();
    EXPECT_TRUE(std::filesystem::exists(path.toUTF8()));
}

TEST(ThumbnailTest, EachThumbnailOfTheDrawingReplacesTheOneBefore)
{
    // The second type holds slashes, dots and backslashes. They must not reach the file's name,
    // which the pattern below allows a single dot, before "png".
    OpenPackage sheet({image("small", "thumbnail"),
                       graphics("plan", R"((Thumbnail "png" 1 2 6f6e65)(Thumbnail "/../p.n\\g" 3 4 74776f))")});
    sheet.note<ThumbnailChangedMessage>([&](auto&) { return thumbnailOf(sheet); });
    // Makes the copy of the package's thumbnail before the load, so that the single file left
    // afterwards proves its deletion too.
    thumbnailFile(sheet);
    ASSERT_EQ(sheet.load(), S_OK);

    EXPECT_THAT(sheet.heard(), ElementsAre("1x2 one", "3x4 two"));
    EXPECT_THAT(sheet.folder().temporaryFiles(), ElementsAre(thumbnailFile(sheet)));
    EXPECT_THAT(thumbnailFile(sheet).filename().string(), testing::MatchesRegex(R"(thumb[^.]*0\.png)"));

    // The drawing's file is not forgotten, or it would be left behind.
    EXPECT_TRUE(sheet->setThumbnail(nullptr));
    // Dropping the drawing's thumbnail brings back the package's, which has no extents and so no
    // size.
    EXPECT_EQ(thumbnailOf(sheet), "0x0 pixels of small");
}

TEST(ThumbnailTest, AThumbnailThatCannotBeWrittenLeavesTheOldOne)
{
    OpenPackage sheet({graphics("plan", R"((Thumbnail "png" 1 2 6f6e65)(Thumbnail "png" 3 4 74776f))")});
    sheet.note<ThumbnailChangedMessage>([](auto&) { return "changed"; });
    // The first picture is written and the second fails. The load succeeds all the same, with one
    // message, and the half-made file is removed.
    const FailingFileTransfer failing(FileTransfer::kWrite, 2);
    ASSERT_EQ(sheet.load(), S_OK);
    EXPECT_THAT(sheet.heard(), SizeIs(1));
    EXPECT_EQ(thumbnailOf(sheet), "1x2 one");
    EXPECT_THAT(sheet.folder().temporaryFiles(), SizeIs(1));
}

TEST(TempFilesTest, AResourceIsExtractedForTheCaller)
{
    // Twice 16384 bytes, so the content is longer than one block of that size and ends exactly at
    // the end of a block.
    const std::string bytes = noisyText(2 * 16384);
    OpenPackage sheet({graphics("plan", bytes), graphics("absent", std::nullopt)});
    GVZString path;
    // The first href is in no list; the second is listed, but the package lacks its content. Both
    // fail alike.
    for (const GVZString href : {u"nobody", u"sheet1/absent"})
        EXPECT_EQ(sheet->extractResourceToTempFile(&href, &path), E_FAIL);

    const GVZString href = u"sheet1/plan";
    ASSERT_EQ(sheet->extractResourceToTempFile(&href, &path), S_OK);
    EXPECT_EQ(readFile(path.toUTF8()), bytes);
    // The extracted file belongs to the caller. Left there, it would fail the test when the
    // package closes.
    ZrUtil::deleteFile(path);
}

TEST(TempFilesTest, ACopyThatFailsLeavesNoFile)
{
    struct BreakingStream : GVZBufferInputStream
    {
        std::size_t read(void*, std::size_t) override { throw GVZIOException(u"Broken"); }
    } breaking;
    const TempFolder folder;
    std::array<char16_t, MAX_PATH> name{};

    // An empty stream gives no file at all, and no exception.
    EXPECT_EQ(ZrUtil::copyStreamToTempFile(streamOver("").get(), "x", false), nullptr);
    EXPECT_THROW(ZrUtil::copyStreamToTempFile(&breaking, "x", false), GVZIOException);
    OverstatingStream overstating(noisyText(100));
    // The stream claims more than the 100 bytes it can deliver, so the copy runs short and must
    // end with a read error, not with a truncated file.
    overstating.overstated = 20000;
    EXPECT_EQ(thrownBy([&] { ZrUtil::copyStreamToTempFile(&overstating, "x", false); }),
              "GVZIOException: File read error");
    // The copy before has read the stream to its end, so it is set back for the next.
    overstating.seek(SeekOrigin::kStart, 0);
    EXPECT_EQ(thrownBy([&] { ZrUtil::writeStreamToTempFile(&overstating, name.data()); }),
              "GVZIOException: File read error");
    EXPECT_THROW(ZrUtil::writeStreamToTempFile(&breaking, name.data()), GVZIOException);
    const FailingFileTransfer failing(FileTransfer::kWrite, 2);
    // One byte more than 16384 calls for a second write, and that one fails. A failed write is
    // answered with false, whereas a failed read throws.
    EXPECT_FALSE(ZrUtil::writeStreamToTempFile(streamOver(noisyText(16385)).get(), name.data()));
    // Checked once at the end for all the failures above, those that threw included.
    EXPECT_THAT(folder.temporaryFiles(), IsEmpty());
}

// Others may write in the temporary folder, and replace the name of a file that was just made with a link to a file of
// the user's: the copy goes into the file that was made, never through such a link.
TEST(TempFilesTest, AnExtractionWritesTheFileThatItMadeWhateverTakesItsNameMeanwhile)
{
    namespace fs = std::filesystem;
    const TempFolder folder;
    const fs::path kept = folder.write("kept", "the user's").name().toUTF8();
    // While it lives, a temporary file that is made has its name replaced by a link to the kept
    // file.
    const LinkInPlaceOfATemporaryFile link(kept);
    std::array<char16_t, MAX_PATH> name{};
    EXPECT_TRUE(ZrUtil::writeStreamToTempFile(streamOver("the resource's").get(), name.data()));
    // Without this check the test would also pass if no link had ever been put in place.
    EXPECT_TRUE(link.replaced());
    EXPECT_EQ(readFile(kept), "the user's");
}

// A name in the temporary folder may have been replaced by a link to a file of the user's that must stay read-only.
TEST(TempFilesTest, DeletingALinkLeavesTheFileThatItNamesAsItWas)
{
    namespace fs = std::filesystem;
    const TempFolder folder;
    const fs::path kept = folder.write("kept", "read-only").name().toUTF8();
    // Made read-only before the link exists, so that a deletion which lifts the protection through
    // the link would show in the permissions.
    fs::permissions(kept, fs::perms::owner_read);
    const fs::path link = folder.path() / "link";
    fs::create_symlink(kept, link);

    ZrUtil::deleteFile(GVZString(link.u16string().c_str()));
    // symlink_status looks at the link itself; status would follow it to the kept file.
    EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
    EXPECT_EQ(fs::status(kept).permissions(), fs::perms::owner_read);
    EXPECT_EQ(readFile(kept), "read-only");

    // Shows that lifting the read-only attribute does appear as a write permission, so the check
    // of the permissions above could have failed.
    EXPECT_TRUE(SetFileAttributesW(kept.u16string().c_str(), FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(fs::status(kept).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST(TempFilesTest, ANewFileNeverTakesThePlaceOfAnother)
{
    const TempFolder folder;
    const GVZString taken = folder.write("taken", "theirs").name();
    // The name is in use, so the call must answer false and leave the content alone, not overwrite
    // it.
    EXPECT_FALSE(ZrUtil::writeNewFile(taken, std::as_bytes(std::span("ours"))));
    EXPECT_EQ(readFile(taken.toUTF8()), "theirs");
}

} // namespace
