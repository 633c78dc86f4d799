/*
 * Reads elements from the attributes of a start tag, writes them again under chosen flags and
 * compares the text exactly. The flags select the document that is written and the namespace
 * prefix, so one element can give a full entry, a short one or nothing. Tables cover the
 * attributes of many element types, and the later tests cover children: their order, when they are
 * left out and how deep they may nest.
 */
#include "Elements.h"
#include "gvz/package/Bookmark.h"
#include "gvz/package/FontResource.h"
#include "gvz/package/ImageResource.h"
#include "gvz/package/Interface.h"
#include "gvz/package/Paper.h"
#include "gvz/package/SignatureResource.h"
#include "gvz/package/Source.h"
#include "gvz/package/Units.h"
#include "gvz/presentation/ContentPresentationResource.h"

using namespace GVZToolkit;
using namespace TestSupport;

namespace {

// The first flag selects the document and the second the prefix: the same element is written as
// gvz:Resource without it and as eVarn:Resource with it.
constexpr std::uint32_t kSheetDescriptor = Serialize::kDescriptor | Serialize::kEVarn;
// Graphic resources write their transform even when it is the identity, so this text appears in
// each expected graphic element below.
const std::string kIdentity = R"(transform="1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1")";

// The element is new for each call, so whatever the document does not set shows up with its
// default. Only the root's attributes are read, not its children.
template <class Element>
std::string rewritten(const std::string& document, std::uint32_t flags)
{
    Element element;
    readRoot(element, document);
    return writtenXml(element, flags);
}

// A row of the table. The function pointer selects the element type, which lets one table mix
// types; `read` holds attributes only, while `written` is the whole expected output.
struct Case
{
    std::string (*rewrite)(const std::string&, std::uint32_t);
    std::string read;
    std::string written;
    std::uint32_t flags = kSheetDescriptor;
};

} // namespace

TEST(ElementXML, EveryAttributeSurvivesReadingAndWriting)
{
    // The attributes stand in the order in which they are written, since the output is compared
    // with the input as a whole. For the same reason the values are in their written form: a
    // character reference for the accented letter, and a blank after each content id.
    const std::string resource = R"(role="r" mime="m" href="h" title="&#x00E9;&amp;" size="12" internalId="i" )"
                                 R"(objectId="o" parentObjectId="p" contentIds="a b ")";
    // The clip and the extents contain fractions because numbers must keep their full precision:
    // 0.1 comes back with seventeen significant digits.
    const std::string graphic =
        resource + R"( author="a" description="d" creationTime="c" modificationTime="m" orientation="alwaysDifferent" )"
                   R"(show="false" zOrder="-3" clip="0 0 0 0.5" extents="1 2 3 0.10000000000000001" )"
                   R"(transform="1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16" effectiveResolution="300")";
    const std::pair<decltype(Case::rewrite), std::string> cases[] = {
        {rewritten<GVZResource>, "eVarn:Resource " + resource},
        {rewritten<GVZSignatureResource>, "eVarn:SignatureResource " + resource},
        {rewritten<GVZGraphicResource>, "eVarn:GraphicResource " + graphic},
        {rewritten<GVZImageResource>, "eVarn:ImageResource " + graphic +
                                          R"( scanned="true" invertColors="true" scannedResolution="600" )"
                                          R"(colorDepth="24" originalExtents="4 3 2 1")"},
        {rewritten<GVZFontResource>, "eVarn:FontResource " + resource +
                                         R"( request="5" privilege="editable" characterCode="symbol" )"
                                         R"(logfontName="l" canonicalName="c")"},
        {rewritten<GVZInterface>, R"(gvz:Interface objectId="o" name="n" href="h")"},
        {rewritten<GVZSource>, R"(gvz:Source provider="p" href="h" objectId="o")"},
        {rewritten<GVZUnits>, R"(eVarn:Units type="m")"},
        {rewritten<GVZPaper>, R"(eVarn:Paper units="mm" width="210" height="297.5" color="255 0 128" clip="1 2 3 4")"},
        {rewritten<GVZCoordinateSystem>, R"(eVarn:CoordinateSystem type="markedup" originX="1" originY="2" )"
                                         R"(originZ="3" rotation="1 2 3 4 5 6 7 8 9" name="n" id="i")"},
        {rewritten<GVZProperty>, R"(eVarn:Property name="n" value="v" category="c" type="t" units="u" x:y="z")"},
    };
    for (const auto& [rewrite, tag] : cases) {
        const std::string document = "<" + tag + "/>";
        // Interface and Source expect the gvz prefix although the flags ask for eVarn, so not
        // every element follows the section flag.
        const std::string written = rewrite(document, kSheetDescriptor);
        EXPECT_EQ(written, document);
        EXPECT_TRUE(passesXmllint(written));
    }
}

TEST(ElementXML, DefaultsOddValuesAndOtherDocuments)
{
    // A resource in the role "descriptor" gives nothing in the descriptor itself. In a manifest it
    // gives the short entry below, without the title and under the plain element name also for
    // images and fonts.
    const std::string located = R"(role="descriptor" mime="m" href="h" title="t")";
    const std::string entry = R"(<gvz:Resource role="descriptor" mime="m" href="h"/>)";
    // Values that cannot be used are dropped or fall back to the default: "a/b-p" is cut to "a/b",
    // a negative size is not written, and extents of "7" are filled up with zeros. In the last row
    // the first name wins, later ones move to the prefix "unknown", and a repeated one is lost.
    // Prefixes are sorted, but attributes within one prefix keep their order, so z:b stays before
    // z:a.
    const Case cases[] = {
        {rewritten<GVZResource>, R"(mime="a/b-p" size="-5" contentId="x  y" contentIds="z")",
         R"(<eVarn:Resource mime="a/b" contentIds="x y "/>)"},
        {rewritten<GVZResource>, located, ""},
        {rewritten<GVZResource>, R"(role="r")", "", Serialize::kContent},
        {rewritten<GVZResource>, located, entry, Serialize::kManifest | Serialize::kEVarn},
        {rewritten<GVZImageResource>, located, entry, Serialize::kManifest},
        {rewritten<GVZFontResource>, located, entry, Serialize::kManifest},
        {rewritten<GVZSignatureResource>, located, "", Serialize::kManifest},
        {rewritten<GVZGraphicResource>, R"(show="y" orientation="other" clip="0 0 0 0" extents="7" transform="1")",
         R"(<eVarn:GraphicResource extents="7 0 0 0" )" + kIdentity + "/>"},
        {rewritten<GVZImageResource>, R"(scannedResolution="-1")", "<eVarn:ImageResource " + kIdentity + "/>"},
        {rewritten<GVZFontResource>, R"(privilege="Editable")",
         R"(<eVarn:FontResource request="0" privilege="noEmbedding" characterCode="unicode"/>)"},
        {rewritten<GVZInterface>, R"(eCommon:name="n" gvz:href="h")", R"(<gvz:Interface href="h"/>)"},
        {rewritten<GVZSource>, R"(eTavik:href="h")", R"(<gvz:Source href="h"/>)"},
        {rewritten<GVZPaper>, R"(show="true" color="256 1" eTavik:width="1" eVarn:height="2")",
         R"(<Paper units="in" width="0" height="2" color="0 1 255"/>)", Serialize::kEVarn},
        {rewritten<GVZCoordinateSystem>, R"(type="Published" id="i")",
         R"(<CoordinateSystem type="markedup" originX="0" originY="0" originZ="0" rotation="1 0 0 0 1 0 0 0 1" id="i"/>)",
         0},
        {rewritten<GVZProperty>, "", "<Property/>", Serialize::kElementOpen},
        {rewritten<GVZProperty>, R"(name="n")", R"(<gvz:Property name="n"/>)", Serialize::kManifest | Serialize::kData},
        {rewritten<GVZProperty>, R"(z:b="1" z:a="2" gvz:name="n" eCommon:name="3" name="4" bare="5" :c="6" a:b="7")",
         R"(<eVarn:Property name="n" a:b="7" unknown:name="3" unknown:bare="5" unknown::c="6" z:b="1" z:a="2"/>)"},
    };
    for (const auto& [rewrite, read, written, flags] : cases)
        EXPECT_EQ(rewrite("<e " + read + "/>", flags), written) << read;
}

TEST(ElementXML, ADerivedResourceWritesOneElementWhenBothDocumentsAreAskedFor)
{
    const std::string document = R"(<e role="r" href="h" title="t"/>)";
    for (const auto rewrite : {rewritten<GVZGraphicResource>, rewritten<GVZImageResource>, rewritten<GVZFontResource>,
                               rewritten<GVZSignatureResource>, rewritten<GVZContentPresentationResource>})
        EXPECT_EQ(rewrite(document, kSheetDescriptor | Serialize::kManifest), rewrite(document, kSheetDescriptor));
}

TEST(ElementXML, ResourcesWriteTheirChildrenInOrder)
{
    // Gives a resource one property and one relationship, so that the tests below can see each
    // part come and go.
    const auto fill = [](GVZResource& resource) {
        resource.setRole(Role::kObjectDefinition);
        resource.setId(u"set");
        resource.addPropertyByValues(u"n", u"v");
        resource.addRelationship(withAttributes<GVZResourceRelationship>(R"(objectId="o" type="t")"));
    };
    const std::string properties = R"(<gvz:Properties id="set"><gvz:Property name="n" value="v"/></gvz:Properties>)";
    const std::string links = R"(<gvz:Relationships><gvz:Relationship objectId="o" type="t"/></gvz:Relationships>)";

    GVZResource plain;
    fill(plain);
    // In the role "object definition" the resource leaves its properties out and writes only the
    // relationships.
    EXPECT_EQ(writtenXml(plain, Serialize::kDescriptor),
              R"(<gvz:Resource role="object definition">)" + links + "</gvz:Resource>");
    // Without the role the properties return, and they come before the relationships.
    plain.setRole({});
    EXPECT_EQ(writtenXml(plain, Serialize::kDescriptor), "<gvz:Resource>" + properties + links + "</gvz:Resource>");
    // Seen as a property container, the resource writes just its properties, without an element
    // around them.
    EXPECT_EQ(writtenXml(plain.getSerializable(), Serialize::kDescriptor), properties);

    GVZImageResource image;
    fill(image);
    image.addCoordinateSystem(std::make_unique<GVZCoordinateSystem>());
    GVZCoordinateSystem* system = toVector(image.getCoordinateSystems()).at(0);
    system->addPropertyByValues(u"inner", {});
    // The expected text below is made by writing the coordinate system a second time, so its
    // generated id of 22 characters must stay the same from one writing to the next.
    const std::string written = writtenXml(image, Serialize::kDescriptor);
    EXPECT_EQ(system->systemID().chars(), 22U);
    EXPECT_THAT(written,
                testing::EndsWith(properties + "<gvz:CoordinateSystems>" + writtenXml(*system, Serialize::kDescriptor) +
                                  "</gvz:CoordinateSystems>" + links + "</gvz:ImageResource>"));
    EXPECT_THAT(written, testing::HasSubstr(R"(<gvz:Property name="inner"/></gvz:Properties></gvz:CoordinateSystem>)"));

    image.removeCoordinateSystem(system, true);
    // Properties and relationships are adjacent again: an empty list of coordinate systems writes
    // no element at all.
    EXPECT_THAT(writtenXml(image, Serialize::kDescriptor), testing::HasSubstr(properties + links));
}

TEST(Bookmark, WritesTheTreeBelowIt)
{
    // The root's own name and reference are never written, and without children the root itself is
    // left out too.
    GVZBookmark root(u"root", u"unwritten");
    EXPECT_EQ(writtenXml(root, 0), "");

    // Adding returns the child, so the chained call puts "b" below "a" and not beside it.
    root.addChildBookmark(withAttributes<GVZBookmark>(R"(name="a" href="1")"))
        ->addChildBookmark(withAttributes<GVZBookmark>(R"(name="b")"));
    root.addChildBookmark(withAttributes<GVZBookmark>(R"(name="c")"));
    EXPECT_EQ(writtenXml(root, 0), R"(<gvz:Bookmark><gvz:Bookmark name="a" href="1"><gvz:Bookmark name="b"/>)"
                                   R"(</gvz:Bookmark><gvz:Bookmark name="c"/></gvz:Bookmark>)");
}

TEST(Bookmark, ADeepTreeIsWrittenAndDeleted)
{
    constexpr int kDepth = 100'000;
    GVZBookmark root;
    GVZBookmark* deepest = &root;
    for (int level = 0; level < kDepth; ++level) {
        // Each level gets a leaf first and then the bookmark that carries the next level, so the
        // writer has to return to siblings at each depth and cannot treat the tree as a plain
        // chain.
        deepest->addChildBookmark(std::make_unique<GVZBookmark>());
        deepest = deepest->addChildBookmark(std::make_unique<GVZBookmark>());
    }
    // Each bookmark contributes one slash, from a self-closed tag or from an end tag: two for each
    // level and one for the root make 200,001. A writer or destructor that called itself for each
    // level would risk running out of stack at this depth.
    EXPECT_EQ(std::ranges::count(writtenXml(root, 0), '/'), 2 * kDepth + 1);
}
