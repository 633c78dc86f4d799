#include "gvz/package/ContentManager.h"
#include "gvz/package/DataSection.h"
#include "gvz/package/ETavikSection.h"
#include "gvz/package/EVarnSection.h"
#include "gvz/package/GlobalSection.h"
#include "gvz/package/Interface.h"
#include "gvz/package/Manifest.h"
#include "gvz/package/SectionBuilder.h"
#include "gvz/package/SignatureSection.h"
#include "gvz/presentation/PackageContentPresentations.h"
#include "support/Allocations.h"
#include "support/Expectations.h"
#include "support/FakePackageReader.h"
#include "support/Noted.h"
#include "support/Xml.h"

namespace GVZToolkit {
namespace {

using namespace TestSupport;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr char kManifest[] = R"(
<gvz:Manifest gvz:version="6.0" version="9" objectId="package">
  <Dependencies><Dependency/></Dependencies>
  <Interfaces>
    <Interface objectId="b" name="first"/><Interface objectId="b" name="second"/><Interface objectId="a"/>
  </Interfaces>
  <Properties><Property name="z" value="1"/><Stray/><Property name="y" value="2"/></Properties>
  <Contents><Content contentId="library" href="content.xml"/></Contents>
  <Presentations href="views.xml"><Child/></Presentations>
  <Sections>
    <Stray><Source href="lost"/><Toc><Resource href="lost"/></Toc></Stray>
    <Section type="com.brenmoor.gvz.eVarn" name="twin" title="One">
      <Source href="plan.cad" provider="cad"/>
      <Toc><Resource role="font" href="r"/><Resource role="descriptor" href="r"/></Toc>
    </Section>
    <Section type="com.brenmoor.gvz.eVarnGlobal" name="global"/>
    <Section type="com.brenmoor.gvz.eVarn" name="twin" title="Two"/>
    <Section/>
  </Sections>
</gvz:Manifest>)";

std::vector<GVZString> titles(std::unique_ptr<GVZManifest::SectionIterator> sections)
{
    std::vector<GVZString> found;
    for (const GVZSection* section : each(std::move(sections)))
        found.push_back(section->title());
    return found;
}

class Manifest : public testing::Test
{
protected:
    FakePackageReader package{{
        {"manifest.xml", kManifest},
        {"views.xml",
         R"(<ContentPresentation><Presentations><Presentation id="p"/></Presentations></ContentPresentation>)"},
    }};
};

TEST_F(Manifest, HoldsWhatTheDocumentLists)
{
    GVZManifest& manifest = *package.getManifest();
    EXPECT_EQ(manifest.version(), 6);
    EXPECT_EQ(manifest.objectID(), u"package");
    EXPECT_EQ(manifest.findInterface(u"b")->name(), u"first");
    EXPECT_EQ(manifest.propertyCount(), 2U);
    EXPECT_NE(manifest.getContentManager()->getContent(u"library"), nullptr);
    ASSERT_NE(manifest.getContentPresentations(), nullptr);
    EXPECT_EQ(manifest.getContentPresentations()->presentationCount(), 1U);

    EXPECT_THAT(titles(manifest.getSections()), ElementsAre(u"One", u"Two", u""));
    EXPECT_THAT(titles(manifest.findSectionsByType(SectionType::kEVarn)), ElementsAre(u"One", u"Two"));
    EXPECT_EQ(manifest.findSectionByName(u"twin")->title(), u"Two");
    EXPECT_THAT(toVector(manifest.getGlobalSections()), ElementsAre(manifest.findSectionByName(u"global")));
    EXPECT_EQ(thrownBy([&] { manifest.findSectionsByType(u"other")->get(); }),
              "GVZDoesNotExistException: No more elements");

    const GVZSection& sheet = *manifest.getSections()->get();
    EXPECT_EQ(sheet.source().href(), u"plan.cad");
    EXPECT_EQ(sheet.resourceCount(), 1U);
    EXPECT_EQ(sheet.findResourceByHREF(u"r")->role(), u"descriptor");
    EXPECT_EQ(sheet.getContentManager(), manifest.getContentManager());
}

TEST_F(Manifest, WritesAWellFormedDocumentInItsOwnOrder)
{
    const std::string xml = writtenXml(*package.getManifest(), Serialize::kManifest);
    EXPECT_TRUE(passesXmllint(xml));

    std::size_t position = 0;
    for (const char* part :
         {R"(<gvz:Manifest xmlns:gvz="GVZ-Manifest:6.0" version="6.0" objectId="package"><gvz:Interfaces>)",
          R"(objectId="a")", R"(objectId="b")", "<gvz:Properties>", R"(name="y")", R"(name="z")", "<gvz:Contents>",
          "<gvz:Presentations", R"(<gvz:Sections><gvz:Section type="com.brenmoor.gvz.eVarnGlobal" name="global">)",
          R"(name="twin" title="One"><gvz:Source provider="cad" href="plan.cad"/>)",
          R"(<gvz:Toc><gvz:Resource role="descriptor" href="r"/></gvz:Toc>)", "</gvz:Sections></gvz:Manifest>"}) {
        position = xml.find(part, position);
        ASSERT_NE(position, std::string::npos) << part << " in " << xml;
    }

    GVZManifest empty;
    EXPECT_EQ(thrownBy([&] { writtenXml(empty, Serialize::kManifest); }),
              "GVZDoesNotExistException: There must be at least one document interface");
}

TEST(ManifestNamespaces, AreDeclaredAsTheDocumentReadDeclaredThem)
{
    FakePackageReader package{
        {{"manifest.xml", R"(<gvz:Manifest xmlns:gvz="urn:old" xmlns:my="urn:my" version="6.0">)"
                          R"(<Interfaces><Interface objectId="a"/></Interfaces>)"
                          R"(<Properties><Property name="p" value="v" my:x="1"/></Properties></gvz:Manifest>)"}}};
    const std::string xml = writtenXml(*package.getManifest(), Serialize::kManifest);
    // Its own prefix is declared anew, the others as they were read.
    EXPECT_THAT(xml, testing::StartsWith(R"(<gvz:Manifest xmlns:gvz="GVZ-Manifest:6.0" xmlns:my="urn:my" version=)"));
    EXPECT_THAT(xml, testing::HasSubstr(R"( my:x="1")"));
}

TEST(ManifestNamespaces, OfInnerElementsAreDeclaredOnTheRoot)
{
    FakePackageReader package{
        {{"manifest.xml", R"(<gvz:Manifest xmlns:gvz="urn:old" xmlns:my="urn:my" version="6.0">)"
                          R"(<Interfaces><Interface objectId="a"/></Interfaces>)"
                          R"(<Properties xmlns:our="urn:our" xmlns:my="urn:later">)"
                          R"(<Property name="p" value="v" my:x="1" our:y="2"/></Properties></gvz:Manifest>)"}}};
    const std::string xml = writtenXml(*package.getManifest(), Serialize::kManifest);
    // The first declaration of a prefix holds.
    EXPECT_THAT(xml, testing::StartsWith(R"(<gvz:Manifest xmlns:gvz="GVZ-Manifest:6.0" xmlns:my="urn:my" )"
                                         R"(xmlns:our="urn:our" version=)"));
    EXPECT_TRUE(passesXmllint(xml, XmlNamespaces::kChecked));
}

TEST_F(Manifest, TakesNothingFromAnotherRootOrForAClearedFlag)
{
    GVZManifest manifest(&package);
    parseXml(R"(<Other version="6"><Sections><Section/></Sections></Other>)", manifest);
    EXPECT_EQ(manifest.version(), 0);
    EXPECT_THAT(titles(manifest.getSections()), IsEmpty());

    GVZManifestReader propertiesOnly(&package, GVZManifestReader::kProvideProperties);
    GVZManifest collected;
    propertiesOnly.setFilter(&collected);
    package.getManifest(propertiesOnly);
    EXPECT_EQ(collected.propertyCount(), 2U);
    EXPECT_EQ(collected.version(), 0);
    EXPECT_THAT(titles(collected.getSections()), IsEmpty());
}

/// Becomes the primary owner of the sheets and passes them on, and holds back every other section.
class SheetKeeper : public GVZManifestReader, public GVZOwner
{
public:
    double _provideVersion(double version) override { return version + 1; }
    std::unique_ptr<GVZSection> _provideSection(std::unique_ptr<GVZSection> section) override
    {
        if (!section || section->type() != SectionType::kEVarn)
            return nullptr;
        section->own(*this);
        sheets.emplace_back(section.get());
        return section;
    }

    std::vector<std::unique_ptr<GVZSection>> sheets;
};

TEST_F(Manifest, ForgetsADeletedSectionAndOnlyThatOne)
{
    SheetKeeper keeper;
    GVZManifest& manifest = *package.getManifest(&keeper);
    EXPECT_EQ(manifest.version(), 7);
    EXPECT_EQ(manifest.findSectionByName(u"global"), nullptr);

    keeper.sheets[0].reset();
    EXPECT_EQ(manifest.findSectionByName(u"twin"), keeper.sheets[1].get());
    EXPECT_THAT(titles(manifest.getSections()), ElementsAre(u"Two"));

    keeper.sheets[1]->rename(u"3");
    EXPECT_EQ(keeper.sheets[1]->name(), u"com.brenmoor.gvz.eVarn_3");
    EXPECT_EQ(manifest.findSectionByName(u"twin"), keeper.sheets[1].get());

    keeper.sheets[1].reset();
    EXPECT_EQ(manifest.findSectionByName(u"twin"), nullptr);
    EXPECT_THAT(titles(manifest.findSectionsByType(SectionType::kEVarn)), IsEmpty());
}

TEST_F(Manifest, DoesNotKeepTheFilterOfItsFirstReading)
{
    SheetKeeper keeper;
    GVZManifest& manifest = *package.getManifest(&keeper);
    package.getManifest(manifest);
    EXPECT_EQ(keeper.sheets.size(), 2U);
    EXPECT_NE(manifest.findSectionByName(u"global"), nullptr);
}

TEST_F(Manifest, AndItsSectionsForgetAContentManagerThatAnotherOwnerDeletes)
{
    GVZManifest& manifest = *package.getManifest();
    GVZOwner other;
    manifest.getContentManager()->own(other);
    releaseOwnable(other, manifest.getContentManager());
    EXPECT_EQ(manifest.getContentManager(), nullptr);
    EXPECT_EQ(manifest.findSectionByName(u"global")->getContentManager(), nullptr);
}

TEST_F(Manifest, LeavesSectionsOfAnotherOwnerAliveWithoutItsContentManager)
{
    SheetKeeper keeper;
    FakePackageReader(package.entries).getManifest(&keeper);
    ASSERT_EQ(keeper.sheets.size(), 2U);
    EXPECT_EQ(keeper.sheets[0]->getContentManager(), nullptr);
}

TEST(ManifestSections, EachGoOnceWhenOneTakesAnotherAlong)
{
    using Section = Noted<GVZSection>;
    std::vector<std::string> deleted;
    GVZOwner holder;
    {
        GVZManifest manifest;
        auto taker = std::make_unique<Section>(deleted, "taker", SectionType::kEVarn, u"a", u"", nullptr);
        taker->dependent = std::make_unique<Section>(deleted, "dependent", SectionType::kEVarn, u"b", u"", nullptr);
        taker->dependent->own(holder);
        GVZSection* dependent = taker->dependent.get();
        manifest._provideSection(std::move(taker));
        manifest._provideSection(std::unique_ptr<GVZSection>(dependent));
        ASSERT_THAT(titles(manifest.getSections()), testing::SizeIs(2));
    }
    EXPECT_THAT(deleted, ElementsAre("taker", "dependent"));
}

TEST(ManifestSections, ASectionThatCannotBeTakenLeavesTheEarlierOneOfItsName)
{
    GVZManifest manifest;
    const auto section = [](const char16_t* title) {
        return std::make_unique<GVZSection>(SectionType::kEVarn, u"twin", title, nullptr);
    };
    manifest._provideSection(section(u"One"));
    GVZSection* const earlier = manifest.findSectionByName(u"twin");

    for (std::size_t granted = 0; failsAllocation(granted, [&] { manifest._provideSection(section(u"Two")); });
         ++granted) {
        ASSERT_EQ(manifest.findSectionByName(u"twin"), earlier) << granted;
        EXPECT_THAT(titles(manifest.findSectionsByType(SectionType::kEVarn)), ElementsAre(u"One")) << granted;
    }
    EXPECT_EQ(manifest.findSectionByName(u"twin")->title(), u"Two");
    EXPECT_THAT(titles(manifest.getSections()), ElementsAre(u"One", u"Two"));
}

TEST(SectionBuilder, BuildsTheClassOfEachType)
{
    const struct
    {
        const char* type;
        const std::type_info& builtClass;
        const char16_t* interfaceName;
    } cases[] = {
        {"com.brenmoor.gvz.eVarn", typeid(GVZEVarnSection), u"eVarn"},
        {"com.brenmoor.gvz.eTavik", typeid(GVZETavikSection), u"eTavik"},
        {"com.brenmoor.gvz.Data", typeid(GVZDataSection), u"Data"},
        {"com.brenmoor.gvz.signatures", typeid(GVZSignatureSection), u"Signatures"},
        {"com.brenmoor.gvz.eVarnGlobal", typeid(GVZEVarnGlobalSection), u""},
        {"com.brenmoor.gvz.eTavikGlobal", typeid(GVZETavikGlobalSection), u""},
        {"com.brenmoor.gvz.data", typeid(GVZSection), u""},
    };
    FakePackageReader package;
    for (const auto& row : cases) {
        const char* attributes[] = {"Name", "no", "gvz:name", "n", "name", "no", "type", row.type, nullptr};
        const auto built = package._makeSectionBuilder().buildSection(attributes, &package);
        GVZSection& section = *built;
        EXPECT_EQ(typeid(section), row.builtClass) << row.type;
        EXPECT_EQ(section.type(), GVZString(row.type));
        EXPECT_EQ(section.name(), u"n");
        const auto documentInterface = section.buildInterface();
        EXPECT_EQ(documentInterface ? documentInterface->name() : GVZString(), row.interfaceName);
    }
}

TEST(SectionBuilder, HandsBackTheFactoryThatIsReplaced)
{
    GVZSectionBuilder builder;
    EXPECT_EQ(builder.addFactory(std::make_unique<GVZDataSection::Factory>()), nullptr);
    const auto replaced = builder.addFactory(std::make_unique<GVZSection::Factory>(SectionType::kData));
    EXPECT_NE(dynamic_cast<GVZDataSection::Factory*>(replaced.get()), nullptr);

    const char* attributes[] = {"type", "com.brenmoor.gvz.Data", nullptr};
    EXPECT_EQ(builder.buildSection(attributes, nullptr)->buildInterface(), nullptr);
    EXPECT_EQ(thrownBy([&] { builder.addFactory(nullptr); }), "GVZInvalidArgumentException: No factory provided");
}

} // namespace
} // namespace GVZToolkit
