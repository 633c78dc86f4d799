/*
 * Builds section content resources from attribute lists against an in-memory package and checks
 * how they share one content, follow a changed object id and produce their stream. Each test
 * starts from the fixture's package, whose manifest names content "c" and whose "r.xml" holds a
 * placeholder text. Reading that text back shows that the stream came from the package, while XML
 * shows that it was written from the instances in the content. Several tests destroy the package
 * before its resources, so the order of the resets is part of what they check.
 */
#include "gvz/package/SectionContentResource.h"

#include "gvz/content/ContentFixtures.h"
#include "gvz/package/Addresses.h"
#include "gvz/package/ContentManager.h"
#include "gvz/package/Manifest.h"
#include "support/Allocations.h"
#include "support/Files.h"

namespace ContentTest {
namespace {

struct SectionContentResource : testing::Test
{
    // The names and values alternate and end in a null pointer. The content must be loaded
    // separately, since building the resource only links it to the content that the manager holds
    // under the id.
    std::unique_ptr<GVZSectionContentResource> build(const char* contentIDs = "c")
    {
        const char* attributes[] = {"href", "r.xml", "objectId", "r", "size", "6", "contentIds", contentIDs, nullptr};
        return GVZXMLElementBuilder().buildSectionContentResource(attributes, package.get());
    }

    /// A resource with one instance.
    std::unique_ptr<GVZSectionContentResource> buildFilled()
    {
        auto resource = build();
        resource->content()->load();
        readInstances(*resource->content(), u"r", instance("i", "f"));
        return resource;
    }

    // Held by pointer so that a test can destroy the package, and with it the content manager,
    // while resources are still alive. "stored" is six characters long, which matches the size
    // attribute given in build().
    std::unique_ptr<FakePackageReader> package = std::make_unique<FakePackageReader>(FakePackageReader::Entries{
        {"manifest.xml", "<Manifest><Contents><Content contentId='c'/></Contents></Manifest>"},
        {"c.content.xml", "<Content><Features><Feature id='f'/></Features></Content>"},
        {"r.xml", "stored"}});
};

TEST_F(SectionContentResource, NeedsAContentOfThePackage)
{
    EXPECT_EQ(thrownBy([&] { build(""); }), "GVZUnexpectedException: Vector index is past the end of range");
    // The first id alone decides: "other c" fails on "other", although "c" is in the manifest.
    EXPECT_EQ(thrownBy([&] { build("other c"); }),
              "GVZUnexpectedException: A content with the given ID was not found in the content manager");
}

TEST_F(SectionContentResource, HandsTheSharedContentBackToTheManager)
{
    auto first = build();
    // This resource takes the content over and dies at once. The content must survive, because the
    // manager and the first resource still refer to it.
    build().reset();
    EXPECT_EQ(package->getManifest()->getContentManager()->getContent(u"c"), first->content());
    // Without this check the comparison above would also pass if both sides were null.
    ASSERT_NE(first->content(), nullptr);

    package.reset();
    // With no other resource left to hold it, the content goes with its manager, and the resource
    // must see null instead of a dangling pointer.
    EXPECT_EQ(first->content(), nullptr);
    EXPECT_EQ(thrownBy([&] { writtenXml(*first, Serialize::kSectionContent); }),
              "GVZUnexpectedException: Content object is null");
}

TEST_F(SectionContentResource, TheLastOwnerDeletesAContentThatOutlivesItsManager)
{
    auto first = build();
    auto second = build();
    package.reset();
    // Unlike in the test above, two resources are alive when the manager goes. The content
    // therefore outlives it, and the remaining resource still reaches the content after the other
    // is gone, though the content no longer has a manager.
    second.reset();

    ASSERT_NE(first->content(), nullptr);
    EXPECT_EQ(thrownBy([&] { first->content()->getIDProvider(); }),
              "GVZNullPointerException: ContentManager was not set for Content");
}

TEST_F(SectionContentResource, TakesOverASharedContentAtNoCostThatGrowsWithItsOtherOwners)
{
    // A descriptor may list any number of resources of one content, each of which takes the content over in turn.
    std::vector<std::unique_ptr<GVZSectionContentResource>> resources;
    // Room for 1 + 1,000 + 8,000 + 1,000 resources, so that the vector never grows during a
    // measurement and adds its own bytes to the count.
    resources.reserve(10'001);
    resources.push_back(build()); // the manifest is read now
    const auto bytesToBuild = [&](std::size_t count) {
        const std::size_t before = allocatedBytes;
        for (std::size_t i = 0; i < count; ++i)
            resources.push_back(build());
        return allocatedBytes - before;
    };

    const std::size_t early = bytesToBuild(1'000);
    bytesToBuild(8'000);
    // The last batch starts with 9,001 resources on the content. If each takeover copied the list
    // of owners, this batch would cost about 19 times the first one, with some 9,500 owners on
    // average against 500, so a factor of two separates the cases clearly.
    EXPECT_LT(bytesToBuild(1'000), 2 * early);
    EXPECT_EQ(package->getManifest()->getContentManager()->getContent(u"c"), resources.front()->content());
}

TEST_F(SectionContentResource, InstancesFollowItsObjectId)
{
    const auto resource = buildFilled();
    // The instances were read under "r", so the content has to file them anew under the new id or
    // the lookup below finds nothing.
    resource->setObjectID(u"renamed");
    EXPECT_EQ(ids(resource->content()->findInstancesByResourceID(u"renamed")), "i");
}

TEST_F(SectionContentResource, ItsRecordAsLoadedFollowsItsObjectIdBeforeItHasInstances)
{
    const auto resource = build();
    resource->content()->load();
    // The record is made under the old id and before any instance exists, so renaming has to move
    // the record itself and cannot rely on instances being moved.
    resource->content()->recordLoadedResource(u"r");
    resource->setObjectID(u"renamed");
    readInstances(*resource->content(), u"renamed", instance("i", "f"));

    // The stream that the package holds lacks the instance that lives in the content.
    EXPECT_EQ(resource->content()->loadedResources(), std::set<GVZString>{u"renamed"});
    EXPECT_THAT(readAll(*resource->getInputStream()),
                testing::HasSubstr(R"(<gvz:Instances><gvz:Instance id="i" renderableRef="f" node="0"/>)"));
}

TEST_F(SectionContentResource, WritesItsStreamOnlyWhenRecordedAsLoaded)
{
    const auto resource = buildFilled();
    // The content already has an instance here, yet without a record as loaded the package's own
    // bytes are handed out.
    EXPECT_EQ(readAll(*resource->getInputStream()), "stored");

    resource->content()->recordLoadedResource(u"r");
    const auto written = resource->getInputStream();
    // The record serves one call: the stream taken just before was written from the content, and
    // this one comes from the package again. Once the entry is erased, the resource falls back to
    // writing.
    EXPECT_EQ(readAll(*resource->getInputStream()), "stored");
    package->entries.erase("r.xml");
    const std::string again = readAll(*resource->getInputStream());

    EXPECT_EQ(again, R"(<gvz:SectionContent xmlns:gvz="GVZ-ContentResource:1.0" )"
                     R"(xmlns:schemaLocation="GVZ-ContentResource:1.0 )" +
                         schemaAddress(u"/global/gvz/sectioncontent.xsd").toUTF8() +
                         R"(" version="1.0"><gvz:Instances><gvz:Instance id="i" renderableRef="f" node="0"/>)"
                         R"(</gvz:Instances></gvz:SectionContent>)");
    EXPECT_EQ(readAll(*written), again) << "an earlier stream stays readable";
    EXPECT_TRUE(passesXmllint(again));
    // The content writes no section content by itself; that document comes from the resource,
    // which knows whose instances to write.
    EXPECT_EQ(writtenXml(*resource->content(), Serialize::kSectionContent), "");
}

TEST_F(SectionContentResource, ItsDescriptorEntryHasNoChildren)
{
    const auto resource = build();
    resource->addPropertyByValues(u"a", u"1");
    // The added property must not show up as a child, so the pattern demands a self-closed tag.
    // The list of content ids ends in a blank because one follows each id.
    EXPECT_THAT(writtenXml(*resource, Serialize::kDescriptor | Serialize::kEVarn),
                testing::MatchesRegex(R"(<eVarn:Resource [^<]*contentIds="c "[^<]*/>)"));
    EXPECT_EQ(writtenXml(*resource, Serialize::kDescriptor | Serialize::kManifest),
              writtenXml(*resource, Serialize::kDescriptor));
}

TEST_F(SectionContentResource, AnInstanceNamesARenderableWithoutAnIdByTheIdThatItIsWrittenWith)
{
    package->entries["c.content.xml"] = "<Content><Entities><Entity id='e'/></Entities><Objects><Object entityRef='e'/>"
                                        "</Objects></Content>";
    auto resource = build();
    GVZContent& content = *resource->content();
    content.load();
    readInstances(content, u"r", instance("i", ""));

    // The instances first, as a package may be written in any order.
    const std::string instances = writtenXml(*resource, Serialize::kSectionContent);
    // The object had no id when the instances were written, so that step must settle one and this
    // step must write the same one. Otherwise the two documents would not fit together when read
    // again.
    const std::string document = writtenXml(content, Serialize::kContent);

    Library again("");
    again.package.entries["c.content.xml"] = document;
    again.content.load();
    again.content.resourceReader().setObjectID(u"r");
    EXPECT_EQ(thrownBy([&] { parseXml(instances, again.content.resourceReader()); }), "nothing");
    // The content has a single object, so the front of the list is the one that the instance
    // refers to.
    const GVZObject* object = content.objects().inIDOrder().front();
    EXPECT_EQ(ids(again.content.findInstancesByRenderable(again.content.objects().lookup(object->id()))), "i");
    // The content finds the object by that id too.
    EXPECT_EQ(content.getElement(object->id()), object);
}

} // namespace
} // namespace ContentTest
