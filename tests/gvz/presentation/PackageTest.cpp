/*
 * Checks how content presentations are loaded from a package, for a section's resources and for
 * the package as a whole, and how they are written back. A real reader over built packages covers
 * the complete path once; the other tests use a fake reader whose entries can be replaced between
 * calls and whose list of extracted names shows what was really read. Loading fills a resource
 * once, reading into another document leaves that state alone, and a failed load can be repeated.
 * The last tests follow descriptors, object references and manifest entries as they are written.
 */
#include "Presentations.h"
#include "gvz/package/Content.h"
#include "gvz/package/ContentElement.h"
#include "gvz/package/Manifest.h"
#include "gvz/package/ResourceRelationship.h"
#include "gvz/presentation/ContentPresentationResource.h"
#include "gvz/presentation/PackageContentPresentations.h"
#include "host/package/PackageReader.h"
#include "support/FakePackageReader.h"
#include "support/Files.h"
#include "support/PackageBuilder.h"

namespace PresentationTests {
namespace {

using PresentationResource = GVZContentPresentationResource;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::MatchesRegex;
using testing::StartsWith;

// In outlines the presentation that documentOfNodes puts around its nodes appears as "p".
const std::string kFirst = documentOfNodes(R"(<Node id="a"/>)");
// The middle presentation has no id, so an outline shows it by its label, as "=unnamed".
const std::string kTwoAndAnUnnamed =
    documentOf(R"(<Presentation id="1"/><Presentation label="unnamed"/><Presentation id="2"/>)");
// The text stops right after id= in the third start tag. A parser therefore gets two whole
// presentations before it fails, which lets the tests see what a partial read leaves behind.
const std::string kCutOff = kTwoAndAnUnnamed.substr(0, kTwoAndAnUnnamed.find(R"("2")"));

TEST(PackagedPresentations, LoadFromASectionAndFromThePackage)
{
    const std::string descriptor = R"(<eVarn:Page version="1.2" name="Sheet"><eVarn:Resources>
        <eVarn:ContentPresentationResource role="content presentation" mime="text/xml" href="sheet/tree.xml"/>
        </eVarn:Resources></eVarn:Page>)";
    // Both package layouts must give the same result from the same section and manifest.
    for (const auto layout : {PackageBuilder::Layout::kClassic, PackageBuilder::Layout::kGVZX}) {
        const auto file =
            streamOver(PackageBuilder(layout)
                           .section({.name = "sheet",
                                     .descriptor = descriptor,
                                     .resources = {{"content presentation", "text/xml", "sheet/tree.xml", kFirst}}})
                           .manifestChildren(R"(<gvz:Presentations href="all.presentations.xml"/>)")
                           .add("all.presentations.xml", documentOf(R"(<Presentation id="all"/>)"))
                           .bytes());
        Host::PackageReader package(*file);
        GVZManifest& manifest = *package.getManifest();
        EXPECT_EQ(outline(manifest.getContentPresentations()->getPresentations()), "all");

        // The descriptor is read before the load, since it declares the tree as a content
        // presentation resource. The cast below throws if the section holds it as another type.
        GVZSection& section = *manifest.findSectionByName(u"sheet");
        section.readDescriptor();
        section.loadContentPresentations();
        auto& resource = dynamic_cast<PresentationResource&>(*section.findResourceByHREF(u"sheet/tree.xml"));
        EXPECT_EQ(outline(resource.getView(u"v")->getNodes()), "a");
    }
}

// Gives each test a section over a fake package. Tests add resources with their packed text and
// then load or read through the section.
struct SectionPresentations : testing::Test
{
    // Stores the packed text under the href and gives the resource to the section, which owns it
    // from then on. The returned reference lets a test go on using it; Resource can be the plain
    // base type to get one that is not a document.
    template <class Resource = PresentationResource>
    Resource& add(const char* href, const GVZString& role, const std::string& entry)
    {
        package.entries[href] = entry;
        auto resource = std::make_unique<Resource>(&package);
        resource->setHRef(href);
        resource->setRole(role);
        return static_cast<Resource&>(*section.addResource(std::move(resource)));
    }

    // Declared before the section, which holds its address, so that the section is destroyed
    // first.
    FakePackageReader package;
    GVZSection section{u"type", u"", u"", &package};
};

TEST_F(SectionPresentations, AreReadOnceWithTheMarkupsLast)
{
    // Added first on purpose: the markup still has to come after the plain presentation, so the
    // order follows the role and not the insertion.
    add("markup", Role::kMarkupContentPresentation, documentOf(R"(<Presentation id="m"/>)"));
    add("plain", Role::kContentPresentation, kFirst);
    // A resource with another role is passed over; its name must not turn up among the extracted
    // ones.
    add<GVZResource>("other", Role::kThumbnail, "");

    Document all;
    section.readContentPresentationResources(all);
    EXPECT_EQ(outline(all.getPresentations()), "p m");

    package.extracted.clear();
    // The earlier read into another document does not count as loading, so the first call still
    // extracts both entries. The second call extracts nothing.
    section.loadContentPresentations();
    section.loadContentPresentations();
    EXPECT_THAT(package.extracted, ElementsAre("plain", "markup"));
}

TEST_F(SectionPresentations, AreReadFromThePackageAgainAfterAFailure)
{
    auto& sound = add("sound", Role::kContentPresentation, kTwoAndAnUnnamed);
    auto& resource = add("tree", Role::kMarkupContentPresentation, kCutOff);
    resource.addPresentation(std::make_unique<Presentation>(u"", u"added"));
    // The second attempt starts from what the first one left, and must neither take the failure
    // for a finished load nor double what was read.
    for (int attempt = 0; attempt < 2; ++attempt)
        EXPECT_THROW(section.loadContentPresentations(), GVZIOException);
    // The presentation added by hand survives, and those before the cut appear once, even the one
    // without an id.
    EXPECT_EQ(outline(resource.getPresentations()), "added 1 =unnamed");

    package.entries["tree"] = kTwoAndAnUnnamed;
    // With the entry complete, the same call finishes the load. The resource that had loaded
    // without trouble keeps its three presentations.
    section.loadContentPresentations();
    EXPECT_EQ(outline(resource.getPresentations()), "added 1 =unnamed 2");
    EXPECT_EQ(outline(sound.getPresentations()), "1 =unnamed 2");
}

TEST_F(SectionPresentations, AreReadIntoAnotherReaderFromThePackage)
{
    // Written anew, the document would lose its cut, and an edit would miss the package written next.
    auto& cut = add("cut", Role::kContentPresentation, kCutOff);
    EXPECT_THROW(section.loadContentPresentations(), GVZIOException);
    Document other;
    // The partly filled resource could be written as a well-formed document, so only a read from
    // the package meets the cut again and throws.
    EXPECT_THROW(section.readContentPresentationResources(other, &cut), GVZIOException);

    auto& edited = add("edited", Role::kMarkupContentPresentation, kFirst);
    section.readContentPresentations(nullptr, &edited);
    edited.addPresentation(std::make_unique<Presentation>(u"", u"added"));
    Document another;
    // The other document gets "p" alone, because the packed entry knows nothing of the added
    // presentation.
    section.readContentPresentationResources(another, &edited);
    EXPECT_EQ(outline(another.getPresentations()), "p");
    // The rewritten document is handed out only once after a read. Had the call above used it up,
    // this stream would be the packed entry, without the edit.
    EXPECT_THAT(readAll(*edited.getInputStream()), HasSubstr(R"(<Presentation id="added"/>)"));
}

TEST_F(SectionPresentations, NeedAResourceThatIsADocument)
{
    GVZContentPresentationReader filter;
    auto& document = add("tree", Role::kContentPresentation, kFirst);
    // The filter stays with the resource after the read, and the nodes still arrive in its
    // document.
    section.readContentPresentations(&filter, &document);
    EXPECT_EQ(document.filter(), &filter);
    EXPECT_EQ(outline(document.getNodes()), "a");

    // The role is right but the type is not. Asking for this resource by name is an error, whereas
    // loading the whole section skips it.
    auto& plain = add<GVZResource>("plain", Role::kContentPresentation, kFirst);
    EXPECT_EQ(thrownBy([&] { section.readContentPresentations(&filter, &plain); }),
              "GVZInvalidArgumentException: The resource must be a content presentation resource");
    package.extracted.clear();
    // "tree" is extracted again although it was read above: an explicit read does not mark the
    // section as loaded.
    section.loadContentPresentations();
    EXPECT_THAT(package.extracted, ElementsAre("tree"));
}

TEST_F(SectionPresentations, FirstStreamAfterReadingIsTheDocumentWrittenAnew)
{
    // The leading comment is lost when the document is written anew, so it tells the packed bytes
    // from the rewritten ones.
    const std::string entry = "<!-- as packed -->" + kFirst;
    auto& resource = add("tree", Role::kContentPresentation, entry);
    EXPECT_EQ(readAll(*resource.getInputStream()), entry);
    section.loadContentPresentations();
    // Taken now but read last. The next request already returns the packed entry again.
    const auto first = resource.getInputStream();
    EXPECT_EQ(readAll(*resource.getInputStream()), entry);

    package.entries.clear();
    // With the entry gone from the package, the resource falls back on writing its document.
    EXPECT_EQ(readAll(*resource.getInputStream()), kFirst);
    // The first stream must not depend on the package or on the later requests.
    EXPECT_EQ(readAll(*first), kFirst);
}

TEST_F(SectionPresentations, DescriptorListsTheContentsThatNodesReferTo)
{
    auto& resource = add("tree", Role::kContentPresentation,
                         documentOfNodes("<Node><ReferenceNode contentElementRefs='x'><ModelViewNode id='m'/>"
                                         "</ReferenceNode></Node>"));
    section.loadContentPresentations();
    GVZContent content(&package, u"library");
    GVZContentElement element(u"bolt", &content);
    // The cast works on "m" because a ModelView is also a ReferenceNode.
    auto& node = dynamic_cast<ReferenceNode&>(*resource.getNode(u"m"));
    // This ties the node to an element of "library". The descriptor lists the id of that content,
    // not of the element, while the unresolved 'x' in the packed text adds nothing.
    node.setContentElement(&element);
    EXPECT_EQ(node.contentElementRefs(), u"bolt");
    resource.setSize(9);
    resource.addPropertyByValues(u"Author", u"Kim", u"", u"", u"");
    GVZResource related;
    related.setObjectID(u"7");
    resource.addRelationship(std::make_unique<GVZResourceRelationship>(&related, u"t"));

    // An id in contentIds is followed by a space, also at the end of the list.
    const std::string attributes = R"( role="content presentation" href="tree" size="9" contentIds="library ")";
    const std::uint32_t flags = Serialize::kDescriptor | Serialize::kEVarn;
    const std::string text = writtenXml(resource, flags);
    EXPECT_THAT(text, StartsWith("<eVarn:ContentPresentationResource" + attributes + "><eVarn:Properties"));
    EXPECT_THAT(text, testing::EndsWith(R"(</eVarn:Properties><eVarn:Relationships><eVarn:Relationship objectId="7")"
                                        R"( type="t"/></eVarn:Relationships></eVarn:ContentPresentationResource>)"));
    // The manifest form uses another element name for the same resource.
    EXPECT_THAT(writtenXml(resource, Serialize::kManifest), StartsWith("<gvz:Resource role="));
    // Written as a base, the resource gives its attributes, contentIds among them, and no child
    // elements.
    EXPECT_EQ(writtenAsBase(resource, flags), "<Derived" + attributes + "/>");
}

TEST_F(SectionPresentations, NodesTurnTheObjectsThatTheyPointAtIntoURIs)
{
    GVZResource icon;
    GVZResource target;
    target.setObjectID(u"42");
    GVZPropertyReference unnamed;
    ReferenceNode node(u"", u"n");
    // The object set afterwards wins over this URI. For the active icon below the order is
    // reversed, so there the given URI wins.
    node.setResourceURI(u"forgotten");
    node.setResource(&target);
    node.setDefaultIconResource(&icon, &section);
    node.setActiveIconResource(&icon);
    node.setActiveIconURI(u"given");
    node.setPropertyReferenceURI(u"!", u"by id");
    node.setPropertyReferenceURI(unnamed, u"by object");

    const std::string text = written(node);
    EXPECT_THAT(section.name().toUTF8(), MatchesRegex("type_.{36}"));
    EXPECT_EQ(icon.objectID().chars(), 36U);
    // An icon set together with its section names both in its URI. The icon was given no id here,
    // so it uses a generated one of 36 characters.
    EXPECT_EQ(node.defaultIconURI(), u"section=" + section.name() + u"&resource=" + icon.objectID());
    EXPECT_EQ(node.activeIconURI(), u"given");
    EXPECT_THAT(text, StartsWith(R"(<ReferenceNode resourceURI="resource=42" id="n" defaultIconURI="section=)"));
    // The reference set by object is written before the one set by id, although it was set later.
    EXPECT_THAT(text, HasSubstr("propertyReferenceID=\"" + unnamed.id().toUTF8() +
                                R"(" uri="by object"/><PropertyReferenceURI propertyReferenceID="!" uri="by id"/>)"));

    // A reference that the node does not know gives an empty URI and no error.
    GVZPropertyReference stranger(u"other");
    EXPECT_EQ(node.getPropertyReferenceURI(unnamed), u"by object");
    EXPECT_EQ(node.getPropertyReferenceURI(stranger), u"");
}

TEST(PackagePresentations, LoadOnceAndTakeANewHrefInEachManifest)
{
    FakePackageReader package;
    // Names and values alternate, and a null pointer ends the list.
    const char* attributes[] = {"gvz:href", "all.xml", nullptr};
    const auto presentations = GVZXMLElementBuilder().buildPackageContentPresentations(attributes, &package);
    // The missing entry is noticed on loading, not on building, and the failure does not stop
    // later loads.
    EXPECT_THROW(presentations->load(), GVZDoesNotExistException);

    package.entries["all.xml"] = kFirst;
    Document other;
    presentations->load(other);
    EXPECT_EQ(outline(other.getNodes()), "a");
    // Only the other document was filled. The presentations themselves are still not loaded and so
    // write no manifest entry.
    EXPECT_EQ(writtenXml(*presentations, Serialize::kManifest), "");

    package.entries["all.xml"] = kCutOff;
    EXPECT_THROW(presentations->load(), GVZIOException);
    package.entries["all.xml"] = kFirst;
    package.extracted.clear();
    // The failed load before this does not count, so the first call reads the entry and the second
    // has nothing to do.
    presentations->load();
    presentations->load();
    EXPECT_THAT(package.extracted, ElementsAre("all.xml"));
    // Nothing remains of the two presentations that stood before the cut in the failed load.
    EXPECT_EQ(written(*presentations), kFirst);
    const std::string entry = writtenXml(*presentations, Serialize::kManifest);
    EXPECT_THAT(presentations->href().toUTF8(), MatchesRegex(R"(.{36}\.presentations\.xml)"));
    // Writing the manifest replaces "all.xml" with a new href, so href() is compared only after
    // the entry has been written.
    EXPECT_EQ(entry, "<gvz:Presentations href=\"" + presentations->href().toUTF8() + "\"/>");

    // Without a reader, a plain load does nothing and leaves the object unloaded, but a load into
    // another document is an error.
    GVZPackageContentPresentations detached;
    detached.load();
    EXPECT_FALSE(detached.loaded());
    EXPECT_EQ(thrownBy([&] { detached.load(other); }),
              "GVZIllegalStateException: If a package reader is not set load cannot be called on the content");
}

} // namespace
} // namespace PresentationTests
