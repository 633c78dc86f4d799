#include "gvz/package/Bookmark.h"
#include "gvz/package/CoordinateSystem.h"
#include "gvz/package/DataSection.h"
#include "gvz/package/ETavikSection.h"
#include "gvz/package/EVarnSection.h"
#include "gvz/package/FontResource.h"
#include "gvz/package/GlobalSection.h"
#include "gvz/package/ImageResource.h"
#include "gvz/package/Paper.h"
#include "gvz/package/SectionBuilder.h"
#include "gvz/package/SignatureResource.h"
#include "gvz/package/SignatureSection.h"
#include "gvz/package/reader/DuplicateAttributeFilter.h"
#include "gvz/presentation/ContentPresentationResource.h"
#include "support/Expectations.h"
#include "support/FakePackageReader.h"
#include "support/Files.h"
#include "support/Xml.h"

namespace GVZToolkit {
namespace {

using namespace TestSupport;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

void read(GVZSection& section, std::string_view descriptor)
{
    section.readDescriptor(dynamic_cast<GVZSectionDescriptorReader&>(section), *streamOver(descriptor));
}

/// Everything that any descriptor may hold, so that each kind shows what it takes and what it leaves.
std::string everythingUnder(const std::string& root)
{
    const std::string details = R"(
        <Properties><Property name="p" value="v"/></Properties>
        <Relationships><Relationship objectId="other" type="t"/></Relationships>
        <CoordinateSystems><CoordinateSystem id="c">
          <Properties><Property name="q" value="w"/></Properties>
        </CoordinateSystem></CoordinateSystems>)";
    return "<" + root + R"( color="256 255 128" plotOrder="3" gvz:name="Title" name="no" version="1.2" objectId="id">
      <Paper units="mm" width="210" height="297"/>
      <Units type="feet"/>
      <eCommon:Properties>
        <Property name="_Label" value="Label" category="hidden"/>
        <Property name="_LabelIconResourceID" value="icon" category="hidden"/>
        <Property name="_InitialURI" value="view=top" category="hidden"/>
        <foreign:Property name="skipped"/>
      </eCommon:Properties>
      <Resources>
        <Resource role="a" href="plain" size="1">)" +
           details + R"(</Resource>
        <ContentResource role="b" href="content" size="1"/>
        <FontResource role="c" href="font" size="1"/>
        <GraphicResource role="d" href="graphic" size="1"/>
        <ImageResource role="e" href="image" size="1">)" +
           details + R"(</ImageResource>
        <ContentPresentationResource role="f" href="presentation" size="1"/>
        <SignatureResource role="g" href="signature" size="1"/>
      </Resources>
      <Bookmark><Bookmark name="mark" href="#1"/></Bookmark>
    </)" + root +
           ">";
}

/// Each resource's href, with a letter for its class and one for each property, relationship and coordinate system.
std::string resourcesOf(const GVZSection& section)
{
    std::string text;
    for (const auto [role, resource] : each(section.getResourcesByRole())) {
        const auto* graphic = dynamic_cast<GVZGraphicResource*>(resource);
        text += resource->href().toUTF8() + ':';
        text += dynamic_cast<GVZFontResource*>(resource)                  ? "F"
                : dynamic_cast<GVZImageResource*>(resource)               ? "I"
                : graphic                                                 ? "G"
                : dynamic_cast<GVZContentPresentationResource*>(resource) ? "P"
                : dynamic_cast<GVZSignatureResource*>(resource)           ? "S"
                                                                          : "";
        text += std::string(resource->propertyCount(), 'p') + std::string(resource->relationships().size(), 'r');
        if (graphic) {
            for (const auto& system : each(graphic->getCoordinateSystems()))
                text += 'c' + std::string(system->propertyCount(), 'p');
        }
        text += ' ';
    }
    return text;
}

/// A list of properties is given a new id whenever one that was read is written.
std::string withoutGeneratedIDs(std::string xml)
{
    constexpr std::string_view kStart = R"(Properties id=")";
    for (std::size_t at = xml.find(kStart); at != std::string::npos; at = xml.find(kStart, at)) {
        at += kStart.size();
        xml.erase(at, xml.find('"', at) - at);
    }
    return xml;
}

TEST(Descriptor, EachKindReadsItsOwnVocabularyAndReadsBackWhatItWrites)
{
    const struct
    {
        const char* type;
        std::string root;
        std::string writtenStart;
        bool takesHiddenProperties;
        std::string resources;
    } cases[] = {
        {"com.brenmoor.gvz.eVarn", "eVarn:Page",
         R"(<eVarn:Page xmlns:eVarn="GVZ-eVarn:1.2" version="1.2" objectId="id" name="Title" plotOrder="3" )"
         R"(color="0 255 128"><eVarn:Paper units="mm" width="210")",
         true, "plain:pr content: font:F graphic:G image:Iprcp presentation:P "},
        {"com.brenmoor.gvz.eTavik", "eTavik:Space",
         R"(<eTavik:Space xmlns:eTavik="GVZ-eTavik:1.2" version="1.2" name="Title" plotOrder="3">)"
         R"(<eTavik:Units type="feet"/><eTavik:Properties)",
         true, "plain:pr content: font:F graphic:G image:Iprcp presentation:P "},
        {"com.brenmoor.gvz.Data", "Data:Section",
         R"(<Data:Section xmlns:Data="GVZ-Data:1.2" version="1.2" objectId="id" name="Title" plotOrder="3">)"
         "<Data:Properties",
         true, "plain:pr content: font:F image:Ipr presentation:P "},
        {"com.brenmoor.gvz.signatures", "Signatures:Section",
         R"(<Signatures:Section xmlns:Signatures="GVZ-Signatures:1.2" version="1.2" objectId="id" name="Title">)"
         "<Signatures:Properties",
         false, "plain:p signature:S "},
        {"com.brenmoor.gvz.eVarnGlobal", "eTavik:Global",
         R"(<eVarn:Global xmlns:eVarn="GVZ-eVarn:1.2" version="1.2" name="section"><eVarn:Properties)", false,
         "plain:p content: font:F graphic:G image:Ip "},
        {"com.brenmoor.gvz.eTavikGlobal", "eVarn:Global",
         R"(<eTavik:Global xmlns:eTavik="GVZ-eTavik:1.2" version="1.2" name="section"><eTavik:Properties)", false,
         "plain:p content: font:F graphic:G image:Ip "},
    };
    FakePackageReader package;
    for (const auto& row : cases) {
        SCOPED_TRACE(row.type);
        const char* attributes[] = {"type", row.type, "name", "section", nullptr};
        const auto section = package._makeSectionBuilder().buildSection(attributes, &package);
        read(*section, everythingUnder(row.root));
        EXPECT_EQ(section->title(), u"Title");

        // A namespace flag of the caller's gives way to the section's own.
        const std::string written = writtenXml(*section, Serialize::kDescriptor | Serialize::kEVarn);
        EXPECT_THAT(written, StartsWith(row.writtenStart));
        EXPECT_EQ(written.find(R"(Bookmark name="mark")") != std::string::npos, row.root.ends_with("Global"));
        EXPECT_TRUE(passesXmllint(written));

        const auto again = package._makeSectionBuilder().buildSection(attributes, &package);
        read(*again, written);
        EXPECT_EQ(withoutGeneratedIDs(writtenXml(*again, Serialize::kDescriptor)), withoutGeneratedIDs(written));
        for (const GVZSection* result : {section.get(), again.get()}) {
            EXPECT_EQ(resourcesOf(*result), row.resources);
            EXPECT_EQ(result->propertyCount(), 3U);
            EXPECT_EQ(result->label() + result->labelIconResourceID() + result->initialURI(),
                      row.takesHiddenProperties ? u"Labeliconview=top" : u"");
        }
    }
}

TEST(Descriptor, DeclaresWhatItsRootDeclaredUnderWhichItsPropertiesKeepAttributes)
{
    GVZEVarnSection sheet({}, {}, nullptr);
    read(sheet, R"(<Page xmlns:eVarn="urn:old" xmlns:my="urn:my" version="1.2"><eVarn:Properties>)"
                R"(<eVarn:Property name="p" value="v" my:x="1"/></eVarn:Properties></Page>)");
    const std::string written = writtenXml(sheet, Serialize::kDescriptor);
    // The section's own prefix is declared anew, the others as they were read.
    EXPECT_THAT(written, StartsWith(R"(<eVarn:Page xmlns:eVarn="GVZ-eVarn:1.2" xmlns:my="urn:my" version="1.2" )"));
    EXPECT_TRUE(passesXmllint(written, XmlNamespaces::kChecked));

    GVZEVarnSection again({}, {}, nullptr);
    read(again, written);
    EXPECT_EQ(withoutGeneratedIDs(writtenXml(again, Serialize::kDescriptor)), withoutGeneratedIDs(written));
}

TEST(Descriptor, DeclaresOnItsRootWhatInnerElementsDeclared)
{
    GVZEVarnSection sheet({}, {}, nullptr);
    read(sheet, R"(<Page xmlns:my="urn:my" version="1.2"><Properties xmlns:our="urn:our" xmlns:my="urn:later">)"
                R"(<Property name="p" value="v" my:x="1" our:y="2"/></Properties><Resources>)"
                R"(<Resource role="r" href="h" xmlns:their="urn:their"><Properties>)"
                R"(<Property name="q" value="w" their:z="3"/></Properties></Resource></Resources></Page>)");
    const std::string written = writtenXml(sheet, Serialize::kDescriptor);
    // The first declaration of a prefix holds, and the root declares them all for the properties below it.
    EXPECT_THAT(written, StartsWith(R"(<eVarn:Page xmlns:eVarn="GVZ-eVarn:1.2" xmlns:my="urn:my" )"
                                    R"(xmlns:our="urn:our" xmlns:their="urn:their" version="1.2" )"));
    EXPECT_TRUE(passesXmllint(written, XmlNamespaces::kChecked));
}

TEST(Descriptor, AWhiteSheetStaysWhite)
{
    GVZEVarnSection sheet({}, {}, nullptr);
    read(sheet, R"(<Page color="255 255 255"/>)");
    GVZEVarnSection again({}, {}, nullptr);
    read(again, writtenXml(sheet, Serialize::kDescriptor));
    EXPECT_EQ(again.color(), 0xFFFFFFU);
}

/// The fields that a sheet's descriptor carries in properties, by the name of the property.
struct CarriedField
{
    const char* name;
    void (GVZSection::*set)(const GVZString&);
};
const CarriedField kCarriedFields[] = {
    {"_Label", &GVZSection::setLabel},
    {"_LabelIconResourceID", &GVZSection::setLabelIconResourceID},
    {"_InitialURI", &GVZSection::setInitialURI},
};

GVZString carriedFields(const GVZSection& section)
{
    return section.label() + u"|" + section.labelIconResourceID() + u"|" + section.initialURI();
}

TEST(Descriptor, AFieldOfAHiddenPropertyThatIsClearedReadsBackEmpty)
{
    for (const auto& [field, clear] : kCarriedFields) {
        SCOPED_TRACE(field);
        GVZEVarnSection sheet({}, {}, nullptr);
        read(sheet, everythingUnder("Page"));
        (sheet.*clear)({});
        const GVZString expected = carriedFields(sheet);
        writtenXml(sheet, Serialize::kDescriptor); // a second write must not bring the field back either

        GVZEVarnSection again({}, {}, nullptr);
        read(again, writtenXml(sheet, Serialize::kDescriptor));
        EXPECT_EQ(carriedFields(again), expected);
        EXPECT_EQ(carriedFields(sheet), expected);
    }
}

TEST(Descriptor, AFieldOfAPropertyOfAnotherCategoryThatIsClearedReadsBackEmpty)
{
    for (const auto& [name, set] : kCarriedFields) {
        SCOPED_TRACE(name);
        const auto property = [&](const std::string& value, const std::string& category) {
            return std::string(R"(<Property name=")") + name + R"(" value=")" + value + R"(" category=")" + category +
                   R"("/>)";
        };
        for (const std::string& properties : {property("v", "user"), property("w", "hidden") + property("v", "")}) {
            GVZEVarnSection sheet({}, {}, nullptr);
            read(sheet, "<Page><Properties>" + properties + "</Properties></Page>");
            (sheet.*set)({});

            GVZEVarnSection again({}, {}, nullptr);
            read(again, writtenXml(sheet, Serialize::kDescriptor));
            EXPECT_EQ(carriedFields(again), u"||");
        }
    }
}

TEST(Descriptor, APlotOrderReadsBackAsWrittenOrIsRefused)
{
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    for (const double order : {-kInfinity, -1.5, kInfinity}) {
        GVZEVarnSection sheet({}, {}, nullptr);
        sheet.setPlotOrder(order);
        GVZEVarnSection again({}, {}, nullptr);
        read(again, writtenXml(sheet, Serialize::kDescriptor));
        EXPECT_EQ(again.plotOrder(), order);
    }
    // The document has no form for it that reads back as itself.
    GVZEVarnSection sheet({}, {}, nullptr);
    sheet.setPlotOrder(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(thrownBy([&] { writtenXml(sheet, Serialize::kDescriptor); }),
              "GVZInvalidArgumentException: NaN cannot be written as a number");
}

TEST(Descriptor, AnotherRootGivesItsAttributesOnly)
{
    GVZEVarnSection sheet({}, {}, nullptr);
    read(sheet, everythingUnder("Space"));
    EXPECT_EQ(sheet.plotOrder(), 3);
    EXPECT_EQ(sheet.paper(), nullptr);
    EXPECT_EQ(sheet.propertyCount() + sheet.resourceCount(), 0U);
}

TEST(Descriptor, AFilterSeesItemsFirstAndMayChangeOrHoldThemBack)
{
    struct Filter : GVZEVarnSectionDescriptorReader
    {
        const char* provideName(const char*) override { return "Renamed"; }
        std::unique_ptr<GVZPaper> providePaper(std::unique_ptr<GVZPaper>) override { return nullptr; }
        std::unique_ptr<GVZProperty> provideProperty(std::unique_ptr<GVZProperty>) override { return nullptr; }
        std::unique_ptr<GVZResource> provideResource(std::unique_ptr<GVZResource>) override { return nullptr; }
    } filter;

    GVZEVarnSection sheet({}, {}, nullptr);
    sheet.setFilter(&filter);
    read(sheet, everythingUnder("Page"));
    EXPECT_EQ(sheet.title(), u"Renamed");
    EXPECT_EQ(sheet.paper(), nullptr);
    EXPECT_EQ(sheet.propertyCount(), 0U);
    EXPECT_EQ(resourcesOf(sheet), "font:F graphic:G image:Iprcp presentation:P ");
}

TEST(Descriptor, ProviderFlagsSelectTheItems)
{
    using Reader = GVZEVarnSectionDescriptorReader;
    Reader reader(nullptr, Reader::kProvideName | Reader::kProvideResources | Reader::kProvideFontResources);
    GVZEVarnSection collected({}, {}, nullptr);
    reader.setFilter(&collected);
    parseXml(everythingUnder("Page"), reader);
    EXPECT_EQ(collected.title(), u"Title");
    EXPECT_EQ(collected.version(), 0);
    EXPECT_EQ(collected.propertyCount(), 0U);
    EXPECT_EQ(resourcesOf(collected), "font:F ");
}

TEST(Descriptor, ARootFilterMayVetoTheRootElement)
{
    struct Listener : GVZSectionDescriptorReader
    {
        bool provideRootElement(const char* name) override { return roots.emplace_back(name) != "Vetoed"; }
        std::vector<std::string> roots;
    } filter, reader;

    reader.setFilter(&filter);
    parseXml("<Vetoed><Child/></Vetoed>", reader);
    parseXml("<eVarn:Page/>", reader);
    EXPECT_THAT(filter.roots, ElementsAre("Vetoed", "eVarn:Page"));
    EXPECT_THAT(reader.roots, ElementsAre("eVarn:Page"));
}

TEST(Descriptor, ARetryAfterARepeatedAttributeReadsEverything)
{
    const auto retry = [](auto& section, std::string descriptor, const std::string& attribute) {
        descriptor.insert(descriptor.find(attribute), attribute + ' ');
        EXPECT_THAT(thrownBy([&] { read(section, descriptor); }), HasSubstr("duplicate attribute"));
        section.adoptStreamFilter(std::make_unique<GVZDuplicateAttributeFilter>());
        read(section, descriptor);
    };

    struct Filter : GVZEVarnSectionDescriptorReader
    {
        const char* provideName(const char*) override { return "Filtered"; }
    } filter;

    GVZEVarnSection sheet({}, {}, nullptr);
    sheet.setFilter(&filter);
    retry(sheet, everythingUnder("Page"), R"(name="p")");
    EXPECT_EQ(sheet.title(), u"Filtered");
    EXPECT_EQ(resourcesOf(sheet), "plain:pr content: font:F graphic:G image:Iprcp presentation:P ");
    EXPECT_EQ(sheet.propertyCount(), 3U);

    GVZEVarnGlobalSection global({}, {}, nullptr);
    retry(global, everythingUnder("Global"), R"(name="mark")");
    ASSERT_NE(global.bookmark(), nullptr);
    EXPECT_EQ(global.bookmark()->children().size(), 1U);
}

std::string outline(const GVZBookmark& bookmark)
{
    std::string text = bookmark.name().toUTF8() + '(';
    for (const auto& child : bookmark.children())
        text += outline(*child);
    return text + ')';
}

TEST(Descriptor, BookmarksFormATreeOfThoseNestedDirectly)
{
    GVZEVarnGlobalSection global({}, {}, nullptr);
    read(global, R"(<Global>
        <Bookmark name="replaced"/>
        <Bookmark name="A">
          <Bookmark name="B"><Bookmark name="D"/></Bookmark>
          <Other><Bookmark name="stray"/></Other>
          <Bookmark name="C"/>
        </Bookmark>
        <Resources><Bookmark name="stray"/></Resources>
      </Global>)");
    EXPECT_EQ(outline(*global.bookmark()), "A(B(D())C())");
}

TEST(Descriptor, BookmarksMayNestToAnyDepth)
{
    constexpr std::size_t kDepth = 100'000;
    std::string descriptor = "<Global>";
    for (const char* tag : {"<Bookmark>", "</Bookmark>"}) {
        for (std::size_t i = 0; i < kDepth; ++i)
            descriptor += tag;
    }
    GVZEVarnGlobalSection global({}, {}, nullptr);
    read(global, descriptor + "</Global>");

    std::size_t depth = 1;
    for (const GVZBookmark* mark = global.bookmark(); !mark->children().empty(); mark = mark->children()[0].get())
        ++depth;
    EXPECT_EQ(depth, kDepth);
}

} // namespace
} // namespace GVZToolkit
