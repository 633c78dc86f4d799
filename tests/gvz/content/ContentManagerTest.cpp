/*
 * Tests which content a manager treats as primary, how it orders contents when writing, and what
 * becomes of them when ownership is shared. The cases differ mainly in whether the manager has a
 * package reader and in who else owns a content.
 */
#include "gvz/package/ContentManager.h"

#include "gvz/content/ContentFixtures.h"
#include "support/Noted.h"

namespace ContentTest {
namespace {

TEST(ContentManager, MakesAPrimaryContentOnlyForAPackageBeingBuilt)
{
    FakePackageReader package;
    // With a reader, an empty manager answers null. Without one, the first request below makes a
    // content.
    EXPECT_EQ(GVZContentManager(&package).getContent(), nullptr);

    GVZContentManager manager;
    // Checked before getContent(), which would itself add a content to write.
    EXPECT_EQ(writtenXml(manager, Serialize::kManifest), "");
    GVZContent* made = manager.getContent();
    EXPECT_EQ(made->id().chars(), 36U);
    EXPECT_TRUE(made->isLoaded());
    EXPECT_EQ(manager.getContent(), made);
    EXPECT_EQ(manager.addContent(made->id()), made);
    EXPECT_EQ(manager.getContent(u"other"), nullptr);

    // The content made here counts as loaded from the start. Once unloaded, it has no reader to
    // load from, so load() must throw.
    made->unload(false);
    EXPECT_EQ(thrownBy([&] { made->load(); }),
              "GVZIllegalStateException: If a package reader is not set load cannot be called on the content");
}

TEST(ContentManager, TheFirstContentIsPrimaryAndIsWrittenFirst)
{
    FakePackageReader package;
    GVZContentManager manager(&package);
    GVZContent* first = manager.addContent(u"m", &package);
    // The id is taken, so the manager returns the content it has and not the new one.
    EXPECT_EQ(manager.insertContent(std::make_unique<GVZContent>(&package, u"m")), first);
    manager.insertContent(std::make_unique<GVZContent>(&package, u"z"));
    EXPECT_EQ(&manager.addContent(u"a", &package)->getIDProvider(), &manager.getIDProvider());

    EXPECT_EQ(manager.getContent(), first);
    // "z" went in before "a" but is expected after it: the primary comes first, and the others
    // follow by id, not by insertion.
    EXPECT_THAT(writtenXml(manager, Serialize::kManifest),
                testing::MatchesRegex(R"(<gvz:Contents><[^<]*Id="m"[^<]*<[^<]*Id="a"[^<]*<[^<]*Id="z"[^<]*<[^<]*)"));
    EXPECT_EQ(writtenXml(manager, Serialize::kContent), "");
}

TEST(ContentManager, ForgetsAContentThatAnotherOwnerDeletes)
{
    GVZContentManager manager;
    GVZContent* primary = manager.addContent(u"a");
    manager.addContent(u"b");
    GVZOwner other;
    // The content now has two owners, and the release through the second one deletes it under the
    // manager.
    primary->own(other);
    releaseOwnable(other, primary);

    EXPECT_EQ(manager.getContent(u"a"), nullptr);
    // "b" is still there, so the manager must throw. It may neither make a new primary, as an
    // empty one would, nor promote "b".
    EXPECT_EQ(thrownBy([&] { manager.getContent(); }),
              "GVZUnexpectedException: PrimaryContent should not be NULL if a content exists");
    EXPECT_EQ(thrownBy([&] { writtenXml(manager, Serialize::kManifest); }),
              "GVZIllegalStateException: The content manager has content, but the primary content was not set");
}

TEST(ContentManager, ReleasesEachContentOnceWhenOneTakesAnotherAlong)
{
    // The list and the holder stand outside the block, because they must still exist while the
    // manager releases its contents.
    std::vector<std::string> deleted;
    GVZOwner holder;
    {
        GVZContentManager manager;
        auto taker = std::make_unique<Noted<GVZContent>>(deleted, "taker", &manager, u"a");
        taker->dependent = std::make_unique<Noted<GVZContent>>(deleted, "dependent", &manager, u"b");
        // The taker keeps its own pointer to the dependent, which is then inserted as well.
        // Deleting the taker thus deletes a content that the manager also lists.
        GVZContent* dependent = taker->dependent.get();
        manager.insertContent(std::move(taker));
        manager.insertContent(std::unique_ptr<GVZContent>(dependent))->own(holder);
        ASSERT_EQ(manager.contents().size(), 2U);
    }
    // Each name appears once: the manager must not release the dependent again after it went with
    // the taker.
    EXPECT_THAT(deleted, testing::ElementsAre("taker", "dependent"));
}

} // namespace
} // namespace ContentTest
