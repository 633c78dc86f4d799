#include "gvz/package/Content.h"
#include "gvz/package/DefinedObject.h"
#include "gvz/package/GraphicResource.h"
#include "gvz/package/Manifest.h"
#include "gvz/package/ObjectDefinition.h"
#include "gvz/package/SectionContentResource.h"
#include "gvz/package/SignatureSection.h"
#include "support/Expectations.h"
#include "support/FakePackageReader.h"
#include "support/Xml.h"

namespace GVZToolkit {
namespace {

using namespace TestSupport;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using testing::Pair;
using testing::StartsWith;

std::string sectionContent(const std::string& instanceID)
{
    return R"(<SectionContent><Instances><Instance renderableRef="object" node="1" id=")" + instanceID +
           R"("/></Instances></SectionContent>)";
}

std::string objectDefinition(const std::string& instanceID)
{
    return R"(<ObjectDefinition><Instances><Instance id=")" + instanceID + R"("/></Instances></ObjectDefinition>)";
}

/// Notes the resource that each instance came from.
struct InstanceListener : GVZContentResourceReader
{
    std::unique_ptr<GVZInstance> provideInstance(std::unique_ptr<GVZInstance> instance, const GVZString&,
                                                 const GVZString& objectID) override
    {
        resources.push_back(objectID);
        return instance;
    }
    std::vector<GVZString> resources;
};

class Section : public testing::Test
{
protected:
    Section() { sheet.readDescriptor(); }

    GVZResource* resource(const GVZString& href) const { return sheet.findResourceByHREF(href); }

    FakePackageReader package{{
        {"manifest.xml", R"(<Manifest>
            <Contents><Content contentId="library" href="content.xml"/></Contents>
            <Sections><Section type="com.brenmoor.gvz.eVarn" name="sheet"><Toc>
              <Resource role="descriptor" href="page.xml"/>
              <Resource role="descriptor" href="ignored.xml"/>
              <Resource role="2d streaming graphics" href="graphics"/>
            </Toc></Section></Sections></Manifest>)"},
        {"page.xml", R"(<Page><Resources>
            <GraphicResource role="2d streaming graphics" href="graphics"/>
            <Resource role="content definition" href="b.xml" objectId="b" contentIds="library"/>
            <Resource role="content definition" href="a.xml" objectId="a" contentIds="library other"/>
            <Resource role="object definition" href="objects.xml"/>
            <Resource role="markup object definition" href="markups.xml"/>
            </Resources></Page>)"},
        {"content.xml", R"(<Content><Entities><Entity id="entity"/></Entities>
            <Objects><Object id="object" entityRef="entity"/></Objects></Content>)"},
        {"a.xml", sectionContent("ia")},
        {"b.xml", sectionContent("ib")},
        {"objects.xml", objectDefinition("object")},
        {"markups.xml", objectDefinition("markup")},
    }};
    GVZSection& sheet = *package.getManifest()->findSectionByName(u"sheet");
};

TEST_F(Section, TheDescriptorsResourcesReplaceTheManifests)
{
    EXPECT_EQ(sheet.resourceCount(), 7U);
    EXPECT_NE(dynamic_cast<GVZGraphicResource*>(resource(u"graphics")), nullptr);
    EXPECT_NE(dynamic_cast<GVZSectionContentResource*>(resource(u"a.xml")), nullptr);
}

TEST_F(Section, ADescriptorThatListsItselfIsReturnedAsItNowStands)
{
    package.entries["page.xml"] =
        R"(<Page><Resources><Resource role="descriptor" href="page.xml" title="Self"/></Resources></Page>)";
    const GVZResource* descriptor = sheet.readDescriptor();
    EXPECT_EQ(descriptor, resource(u"page.xml"));
    EXPECT_EQ(descriptor->title(), u"Self");
}

TEST_F(Section, SaysWhyItCannotReadADescriptor)
{
    GVZSection plain(u"type", {}, {}, &package);
    EXPECT_EQ(thrownBy([&] { plain.readDescriptor(); }),
              "GVZInvalidArgumentException: A section descriptor reader interface must be provided");

    package.entries.erase("page.xml");
    EXPECT_EQ(thrownBy([&] { sheet.readDescriptor(); }),
              "GVZDoesNotExistException: The package has no entry \"page.xml\"");

    sheet.removeResourcesByRole(Role::kDescriptor, true);
    EXPECT_EQ(thrownBy([&] { sheet.readDescriptor(); }),
              "GVZDoesNotExistException: This section does not have a descriptor");
}

TEST_F(Section, ReadsEachContentDefinitionOnceThroughAFilterThatDoesNotStay)
{
    InstanceListener filter;
    EXPECT_EQ(sheet.getContentDefinitions(&filter, /*load=*/false), nullptr);
    EXPECT_EQ(sheet.getContentDefinition(resource(u"objects.xml")), nullptr);

    GVZSection::ContentMap contents;
    sheet.getContentDefinitions(contents, &filter);
    GVZContent* content = contents.lookup(u"a");
    ASSERT_NE(content, nullptr);
    EXPECT_TRUE(content->isResourceLoaded(u"b"));
    EXPECT_EQ(content->resourceReader().filter(), nullptr);
    EXPECT_EQ(filter.objectID(), u"");

    EXPECT_THAT(toVector(sheet.getContentDefinitions(&filter, /*load=*/false)), ElementsAre(content, content));
    EXPECT_THAT(filter.resources, ElementsAre(u"b", u"a"));
}

TEST_F(Section, AContentDefinitionThatBreaksOffIsNotTakenForRead)
{
    InstanceListener filter;
    package.entries["a.xml"].pop_back();
    for (int call = 0; call < 2; ++call) {
        EXPECT_THAT(thrownBy([&] { sheet.getContentDefinition(resource(u"a.xml"), &filter); }),
                    StartsWith("GVZIOException"));
    }
    EXPECT_EQ(sheet.getContentDefinition(resource(u"b.xml"))->resourceReader().filter(), nullptr);
}

TEST_F(Section, AContentDefinitionIsReadOnceWhetherOrNotItHoldsInstances)
{
    const struct
    {
        const char* document;
        std::size_t instances;
    } cases[] = {
        {"<SectionContent/>", 0},
        {"<SectionContent><Instances/></SectionContent>", 0},
        {R"(<SectionContent><Instances><Instance renderableRef="object" node="1" id="ia"/></Instances></SectionContent>)",
         1},
    };
    for (const auto& row : cases) {
        FakePackageReader copy{package.entries};
        copy.entries["a.xml"] = row.document;
        GVZSection& section = *copy.getManifest()->findSectionByName(u"sheet");
        section.readDescriptor();
        GVZResource* read = section.findResourceByHREF(u"a.xml");
        for (int call = 0; call < 3; ++call) {
            const GVZContent* content = section.getContentDefinition(read);
            ASSERT_NE(content, nullptr);
            EXPECT_TRUE(content->isResourceLoaded(u"a")) << row.document;
            EXPECT_EQ(content->instances().size(), row.instances) << row.document;
        }
        EXPECT_EQ(std::ranges::count(copy.extracted, "a.xml"), 1) << row.document;
    }
}

TEST_F(Section, ReadsContentDefinitionsIntoACallersReader)
{
    InstanceListener reader;
    sheet.readContentDefinition(reader);
    sheet.readContentDefinition(reader, resource(u"a.xml"));
    EXPECT_THAT(reader.resources, ElementsAre(u"b", u"a", u"a"));
}

TEST_F(Section, FollowsTheContentIDsOfItsResources)
{
    const auto failure = [&] { return thrownBy([&] { sheet.getContentDefinition(resource(u"a.xml")); }); };

    sheet.updateResourceContentMapping(u"a", u"library", u"other");
    sheet.updateResourceContentMapping(u"a", u"absent", u"third");
    sheet.removeResource(*resource(u"b.xml"), true);
    std::multimap<GVZString, GVZString> mapping;
    sheet.getResourceContentMapping(mapping);
    EXPECT_THAT(mapping, ElementsAre(Pair(u"a", u"other"), Pair(u"a", u"third")));
    EXPECT_THAT(resource(u"a.xml")->contentIDs(), ElementsAre(u"other", u"third"));
    EXPECT_EQ(failure(), "GVZUnexpectedException: No content found for the content resource.");

    sheet.setContentManager(nullptr);
    EXPECT_EQ(failure(), "GVZUnexpectedException: The section does not have a content manager.");

    sheet.updateResourceContentMapping(u"a", u"other", {});
    sheet.updateResourceContentMapping(u"a", u"third", {});
    EXPECT_EQ(failure(), "GVZUnexpectedException: Could not determine the content ID associated with resource.");

    EXPECT_EQ(thrownBy([&] { sheet.updateResourceContentMapping(u"b", {}, {}); }),
              "GVZNullPointerException: A resource with the given object ID was not found.");
    EXPECT_EQ(thrownBy([&] { sheet.updateResourceContentMapping(nullptr, {}, {}); }),
              "GVZNullPointerException: The resource should not be null.");
}

TEST_F(Section, ChangesTheContentIDsOfAForeignResourceWithoutRecordingIt)
{
    auto foreign = std::make_unique<GVZResource>(nullptr);
    sheet.updateResourceContentMapping(foreign.get(), {}, u"library");
    EXPECT_THAT(foreign->contentIDs(), ElementsAre(u"library"));
    foreign.reset();

    std::multimap<GVZString, GVZString> mapping;
    sheet.getResourceContentMapping(mapping);
    EXPECT_THAT(mapping, ElementsAre(Pair(u"a", u"library"), Pair(u"a", u"other"), Pair(u"b", u"library")));
}

TEST_F(Section, AResourceThatItFailsToTakeOverKeepsTheContentIDsRecordedForIt)
{
    // An owner that refuses to hand its resource over.
    struct Keeper : GVZCore::GVZOwner
    {
        void notifyOwnerChanged(GVZCore::IGVZOwnable&) override { throw GVZUnexpectedException(u"Kept"); }
    } keeper;
    const auto recorded = [&] {
        std::multimap<GVZString, GVZString> mapping;
        sheet.getResourceContentMapping(mapping);
        return mapping.count(u"watched");
    };

    GVZResource watched(nullptr);
    watched.own(keeper);
    watched.setObjectID(u"watched");
    watched.addContentID(u"library");
    sheet.addResource(&watched, /*own=*/false);
    watched.addContentID(u"other");

    EXPECT_EQ(thrownBy([&] { sheet.addResource(&watched, /*own=*/true); }), "GVZUnexpectedException: Kept");
    EXPECT_TRUE(sheet.holdsResource(watched));
    EXPECT_EQ(recorded(), 1U);
    sheet.removeResource(watched, false);
    EXPECT_EQ(recorded(), 0U);
}

TEST_F(Section, ReadsMarkupObjectDefinitionsFirstAndKeepsTheirFilter)
{
    struct Listener : GVZObjectDefinitionReader
    {
        std::unique_ptr<GVZDefinedObjectInstance>
        provideInstance(std::unique_ptr<GVZDefinedObjectInstance> instance) override
        {
            ids.push_back(instance->id());
            return instance;
        }
        std::vector<GVZString> ids;
    } filter;

    const auto definition = sheet.getObjectDefinition(&filter, nullptr);
    sheet.readObjectDefinition(*definition, resource(u"objects.xml"));
    EXPECT_THAT(filter.ids, ElementsAre(u"markup", u"object", u"object"));

    std::vector<GVZDefinedObjectInstance*> roots;
    sheet.getObjectDefinition()->getRootInstances(roots);
    EXPECT_EQ(roots.size(), 2U);
}

TEST_F(Section, WritesItsLabelIconByAnObjectIDThatItMakes)
{
    GVZResource* icon = resource(u"graphics");
    sheet.setLabelIconResourceID(u"fallback");
    sheet.setLabelIconResource(icon);
    const auto writtenIconID = [&] {
        writtenXml(sheet, Serialize::kDescriptor);
        return sheet.findProperty(u"_LabelIconResourceID", u"hidden")->value();
    };

    const GVZString generated = writtenIconID();
    EXPECT_EQ(generated, icon->objectID());
    // The icon is found by the id that it now carries, as the written descriptor refers to it.
    EXPECT_EQ(sheet.findResourceByObjectID(generated), icon);

    sheet.removeResource(*icon, true);
    EXPECT_EQ(writtenIconID(), u"fallback");

    auto watched = std::make_unique<GVZResource>(nullptr);
    sheet.addResource(watched.get(), /*own=*/false);
    sheet.setLabelIconResource(watched.get());
    watched.reset();
    EXPECT_EQ(writtenIconID(), u"fallback");
}

TEST_F(Section, LetsGoOfAnOwnedLabelIconThatItGivesUpWithoutDeletingIt)
{
    GVZResource* icon = resource(u"graphics");
    sheet.setLabelIconResourceID(u"fallback");
    sheet.setLabelIconResource(icon);
    std::unique_ptr<GVZResource> givenUp(sheet.removeResource(*icon, /*deleteIfOwned=*/false));
    ASSERT_EQ(givenUp.get(), icon);
    givenUp.reset(); // by its new owner

    writtenXml(sheet, Serialize::kDescriptor);
    EXPECT_EQ(sheet.findProperty(u"_LabelIconResourceID", u"hidden")->value(), u"fallback");
}

TEST_F(Section, ItsBehaviorSelectsWhatIsWritten)
{
    EXPECT_THAT(writtenXml(sheet, Serialize::kManifest), HasSubstr("<gvz:Toc>"));
    sheet.applyBehavior({.bWriteDescriptor = false, .bWriteResourcesToManifest = false});
    EXPECT_THAT(writtenXml(sheet, Serialize::kManifest), Not(HasSubstr("Resource")));
    EXPECT_THAT(writtenXml(sheet, Serialize::kDescriptor), Not(HasSubstr("Resource")));

    const GVZSignatureSection signatures({}, {}, nullptr);
    EXPECT_EQ(signatures.version(), 1);
    EXPECT_FALSE(signatures.behavior().bOption);
    EXPECT_TRUE(signatures.behavior().bWriteDescriptor);
}

} // namespace
} // namespace GVZToolkit
