/*
 * Checks how relationships are read, resolved, selected and written, how a package keeps its links
 * and core properties in step, and how entries come out of a zip archive. The tests drain
 * iterators into lists of targets, record what a package hands to its physical writer, and compare
 * errors by their text. Several of them let parts, readers or streams die in a chosen order, so
 * the order of declarations and blocks there is part of what is tested.
 */
#include "gvz/opc/Package.h"

#include "gvz/opc/ContentTypes.h"
#include "gvz/opc/CoreProperties.h"
#include "gvz/opc/Documents.h"
#include "gvz/opc/ZipFileReader.h"
#include "support/PackageBuilder.h"

using namespace GVZToolkit;
using namespace TestSupport;
using testing::_;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::MatchesRegex;
using testing::Pair;

namespace {

using TargetMode = OPCRelationship::TargetMode;

// Consumes the iterator and keeps its order. A selection without matches is a null pointer, not an
// empty iterator, so the tests compare that case with nullptr directly.
std::vector<GVZString> targetsOf(std::unique_ptr<OPCRelationshipContainer::Iterator> relationships)
{
    std::vector<GVZString> targets;
    for (const OPCRelationship* relationship : each(std::move(relationships)))
        targets.push_back(relationship->targetURI());
    return targets;
}

/// The names and bodies of the entries, in the order in which they are written.
auto serialized(OPCPackage& package)
{
    struct Recorder : OPCPhysicalLayerWriter
    {
        void write(const GVZString& name, GVZInputStream& stream) override
        {
            // The stream comes by reference, so its text is taken during the call and checked as
            // XML on the way.
            entries.emplace_back(name.toUTF8(), checkedBody(stream));
        }
        std::vector<std::pair<std::string, std::string>> entries;
    } recorder;
    package.serialize(recorder);
    return recorder.entries;
}

std::unique_ptr<OPCZipFileReader> readerOf(const std::string& archive)
{
    auto reader = std::make_unique<OPCZipFileReader>(std::make_unique<GVZZipFileDescriptor>(streamOver(archive)));
    reader->open();
    return reader;
}

TEST(OPCRelationships, AreReadInOrderAndWrittenBack)
{
    OPCRelationshipContainer container;
    // Of the four elements only Ids 1 and 4 survive: the prefixed one is skipped, and the nested
    // one displaces the element around it. The attribute p:Id is ignored, and the lower-case mode
    // does not count as External, so the second relationship is written without a TargetMode.
    container.loadRelationships(*streamOver(R"(<Relationships>
        <Relationship Type="t" Id="1" Target="../ä" TargetMode="External"/>
        <p:Relationship Type="t" Id="2" Target="prefixed"/>
        <Relationship Type="t" Id="3" Target="outer"><Relationship Type="T" p:Id="x" Id="4" Target="b" TargetMode="external"/>
        </Relationship></Relationships>)"));

    EXPECT_EQ(checkedBody(*container.getInputStream()),
              R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
              R"(<Relationship Target="../&#x00E4;" TargetMode="External" Id="1" Type="t"/>)"
              R"(<Relationship Target="b" Id="4" Type="T"/></Relationships>)");
    // Types are compared with regard to case, so the relationship of type T is not selected.
    EXPECT_THAT(targetsOf(container.relationshipsByType(u"t")), ElementsAre(u"../ä"));
    EXPECT_THAT(targetsOf(container.relationshipsByTargetURI(u"b")), ElementsAre(u"b"));
    EXPECT_EQ(container.relationshipsByType(u"none"), nullptr);
    EXPECT_EQ(thrownBy([&] { container.loadRelationships(*streamOver("<Relationship/>")); }),
              "GVZUnexpectedException: This RelationshipsContainer already contains Relationships.");
}

TEST(OPCRelationships, NameTheirTargetPartsFromTheirSource)
{
    // The source is /a/m.xml, so a relative target starts in /a/. Dot segments are removed from
    // the path alone: ./c/../b.xml loses them, while the query and fragment behind it keep theirs.
    // Climbing above the root stops there, and c/. leaves the folder with its slash. An external
    // target, one with a scheme or host, and an empty one come back unchanged.
    const struct
    {
        const char* target;
        const char* mode;
        const char16_t* partName;
    } cases[] = {
        {"b.xml", "Internal", u"/a/b.xml"},
        {"./c/../b.xml?q=./#f/..", "Internal", u"/a/b.xml?q=./#f/.."},
        {"/b.xml", "Internal", u"/b.xml"},
        {"../../b.xml", "Internal", u"/b.xml"},
        {"c/.", "Internal", u"/a/c/"},
        {"b.xml", "External", u"b.xml"},
        {"http://host/b.xml", "Internal", u"http://host/b.xml"},
        {"//host/b.xml", "Internal", u"//host/b.xml"},
        {"", "Internal", u""},
    };
    for (const auto& [target, mode, partName] : cases) {
        const char* attributes[] = {"Target", target, "TargetMode", mode, nullptr};
        OPCRelationship relationship;
        relationship.parseAttributeList(attributes);
        EXPECT_EQ(relationship.targetPartName(u"/a/m.xml"), partName) << target;
    }

    // A relationship made with a part takes that part's own URI; resolved against the source it
    // would be /a/bare.
    OPCPart part;
    part.setName(u"bare");
    EXPECT_EQ(OPCRelationship(&part, u"t", TargetMode::Internal).targetPartName(u"/a/m.xml"), u"bare");
}

TEST(OPCRelationships, AreAddedSelectedAndDeletedByTarget)
{
    OPCPart source, a, b;
    a.setName(u"a");
    b.setName(u"b");
    source.addRelationship(&a, u"t");
    OPCRelationship* toB = source.addRelationship(&b, u"t");
    source.addRelationship(&a, u"u");
    EXPECT_THAT(targetsOf(source.relationshipsByTarget(&a)), ElementsAre(u"a", u"a"));
    // Equal texts from two writes mean that the generated Ids are kept, not made anew each time.
    EXPECT_EQ(readAll(*source.getRelationshipsInputStream()), readAll(*source.getRelationshipsInputStream()));

    source.deleteRelationshipsByTarget(&a);
    EXPECT_THAT(targetsOf(source.relationships()), ElementsAre(u"b"));
    // A relationship can be deleted only through the part that holds it: toB starts from source,
    // so a reports false and the link stays.
    EXPECT_FALSE(a.deleteRelationship(toB));
    EXPECT_TRUE(source.deleteRelationship(toB));
    EXPECT_EQ(source.relationships(), nullptr);

    EXPECT_EQ(thrownBy([&] { source.addRelationship(nullptr, u"t"); }),
              "GVZInvalidArgumentException: No target part specified when defining a relationship");
    EXPECT_EQ(thrownBy([&] { source.addRelationship(&a, u""); }),
              "GVZInvalidArgumentException: No relationship type specified when defining a relationship");
    EXPECT_EQ(thrownBy([&] { source.deleteRelationshipsByTarget(nullptr); }),
              "GVZInvalidArgumentException: A valid part must be provided");
}

TEST(OPCPackage, WritesItsRelationshipsThenEachPartWithItsOwn)
{
    OPCPackage package;
    // A new package already has content types and core properties. Its own relationships come
    // first, under a name without a leading slash, and the parts follow.
    EXPECT_THAT(
        serialized(package),
        ElementsAre(
            Pair("_rels/.rels",
                 MatchesRegex(
                     R"(<Relationships [^>]*><Relationship Target="/CoreProperties.xml" Id="_[-0-9A-Fa-f]{36}" )"
                     R"(Type="http://schemas.openxmlformats.org/package/2006/relationships/metadata/)"
                     R"(core-properties"/></Relationships>)")),
            Pair("/[Content_Types].xml",
                 HasSubstr(R"(<Default Extension="rels" )"
                           R"(ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
                           R"(<Override PartName="/CoreProperties.xml" )"
                           R"(ContentType="application/vnd.openxmlformats-package.core-properties+xml"/>)")),
            Pair("/CoreProperties.xml", _)));

    package.deleteRelationshipsByTarget(package.coreProperties());
    package.contentTypes()->addRelationship(package.coreProperties(), u"t");
    // Without relationships of its own the package writes no _rels/.rels entry. Those of a part
    // come directly behind that part.
    EXPECT_THAT(serialized(package), ElementsAre(Pair("/[Content_Types].xml", _),
                                                 Pair("/_rels/[Content_Types].xml.rels", HasSubstr(R"(Type="t")")),
                                                 Pair("/CoreProperties.xml", _)));
}

TEST(OPCPackage, NewCorePropertiesTakeOverTheRelationshipsOfTheOld)
{
    OPCPart thumbnail;
    thumbnail.setName(u"thumbnail");
    OPCCoreProperties watched; // outlives the package
    watched.setName(u"watched");

    OPCPackage package;
    package.coreProperties()->loadRelationships(*streamOver(R"(<Relationship Target="read" Type="t"/>)"));
    package.coreProperties()->addRelationship(&thumbnail, OPC::kThumbnailRelationship, TargetMode::External);
    OPCCoreProperties* owned = package.setCoreProperties(std::make_unique<OPCCoreProperties>());
    package.setCoreProperties(owned, true);
    // Setting the part that is already in place must neither delete it nor list it twice.
    EXPECT_THAT(package.parts(), ElementsAre(package.contentTypes(), owned));

    package.setCoreProperties(&watched, false);
    EXPECT_THAT(package.parts(), ElementsAre(package.contentTypes(), &watched));
    EXPECT_THAT(targetsOf(package.relationships()), ElementsAre(u"/watched"));
    // Both links, the one read from text and the one made with a part, have passed through two
    // replacements in their order.
    EXPECT_THAT(targetsOf(watched.relationships()), ElementsAre(u"read", u"thumbnail"));
    EXPECT_EQ(watched.relationshipsByTarget(&thumbnail)->get()->targetMode(), TargetMode::External);
    EXPECT_EQ(thrownBy([&] { package.setCoreProperties(nullptr, true); }),
              "GVZNullPointerException: A valid core properties part must be provided");
}

TEST(OPCPackage, DeletesTheLinksOfItsPartsToTheCorePropertiesThatItDeletes)
{
    OPCPackage package;
    OPCCoreProperties* old = package.coreProperties();
    // A link from the old part to itself must not be carried over, because its target is deleted
    // with the replacement.
    old->addRelationship(old, u"self");
    package.contentTypes()->addRelationship(old, u"t");
    package.setCoreProperties(std::make_unique<OPCCoreProperties>());

    EXPECT_EQ(package.coreProperties()->relationshipCount(), 0U);
    EXPECT_EQ(package.contentTypes()->relationshipCount(), 0U);
    EXPECT_THAT(serialized(package), ElementsAre(Pair("_rels/.rels", HasSubstr(R"(Target="/CoreProperties.xml")")),
                                                 Pair("/[Content_Types].xml", _), Pair("/CoreProperties.xml", _)));
}

TEST(OPCPackage, ForgetsAWatchedPartThatIsDeleted)
{
    OPCPackage package;
    {
        // The package does not own this part, which dies at the end of the block while still set
        // as the core properties. The package has to let go of the pointer and of its link.
        OPCCoreProperties watched;
        package.setCoreProperties(&watched, false);
    }
    EXPECT_EQ(package.coreProperties(), nullptr);
    EXPECT_THAT(serialized(package), ElementsAre(Pair("/[Content_Types].xml", _)));
}

TEST(OPCPackage, DropsTheLinksOfItsPartsToAWatchedPartThatIsDeleted)
{
    OPCPackage package;
    auto watched = std::make_unique<OPCCoreProperties>();
    package.setCoreProperties(watched.get(), false);
    package.contentTypes()->addRelationship(watched.get(), u"t");
    watched.reset();

    EXPECT_EQ(package.contentTypes()->relationshipCount(), 0U);
    EXPECT_THAT(serialized(package), ElementsAre(Pair("/[Content_Types].xml", _)));
}

TEST(OPCPackage, AppendsTheRelationshipsOfAnArchive)
{
    OPCPackage package;
    package.readRelationships(readerOf(PackageBuilder(PackageBuilder::Layout::kGVZX).bytes()).get());
    // The reader and its archive were temporaries of the statement before, so nothing that was
    // read may depend on them now. The link that a new package has to its core properties stays in
    // front.
    EXPECT_THAT(targetsOf(package.relationships()),
                ElementsAre(u"/CoreProperties.xml", u"/GVZDocumentSequence.gvzseq"));
    EXPECT_THAT(targetsOf(package.relationshipsByType(GVZX::kDocumentSequence.uri())),
                ElementsAre(u"/GVZDocumentSequence.gvzseq"));

    EXPECT_EQ(thrownBy([&] { package.readRelationships(readerOf(zipArchive({})).get()); }),
              "GVZDoesNotExistException: The package has no entry \"_rels/.rels\"");
    EXPECT_EQ(thrownBy([&] { package.readRelationships(nullptr); }),
              "GVZInvalidArgumentException: A valid physical layer reader must be provided");
}

TEST(OPCZipFileReader, ReadsOnlyFromAnOpenArchive)
{
    const auto reader = readerOf(zipArchive({{"a", "content"}}));
    // An absent entry gives null, whereas reading from a closed archive throws.
    EXPECT_EQ(reader->read(u"absent"), nullptr);
    reader->close();
    EXPECT_EQ(thrownBy([&] { reader->read(u"a"); }), "GVZIOException: No archive open for unzipping");
    // A closed reader can be opened again, and a leading slash is ignored: /a finds the entry a.
    reader->open();
    EXPECT_EQ(readAll(*reader->read(u"/a")), "content");

    // Without a descriptor open does not throw; the error comes with the read. An archive set up
    // for writing is refused by open itself.
    OPCZipFileReader unattached(nullptr);
    unattached.open();
    EXPECT_THAT(thrownBy([&] { unattached.read(u"a"); }), testing::StartsWith("GVZIOException"));
    OPCZipFileReader writing(std::make_unique<GVZZipFileDescriptor>(GVZFile(), GVZZipFileDescriptor::Mode::kZip));
    EXPECT_EQ(thrownBy([&] { writing.open(); }), "GVZIOException: This archive not open for reading.");
}

TEST(OPCZipFileReader, MayGoBeforeOrWithTheStreamThatTookItsDescriptor)
{
    struct Reader : OPCZipFileReader
    {
        explicit Reader(int& deleted)
            : OPCZipFileReader(std::make_unique<GVZZipFileDescriptor>(streamOver(zipArchive({{"a", "content"}})))),
              count(deleted)
        {
            open();
        }
        ~Reader() override { ++count; }
        // Refers to a variable of the test, so the count can be read after the reader is gone.
        int& count;
    };

    int deleted = 0;
    // The temporary owner deletes the reader at the end of this statement, yet the stream has
    // taken the descriptor and stays readable. Deleting the stream then leaves the count at 1,
    // because the reader must not be deleted twice.
    auto stream = std::make_unique<Reader>(deleted)->read(u"a", true);
    EXPECT_EQ(readAll(*stream), "content");
    stream.reset();
    EXPECT_EQ(deleted, 1);

    // Here release leaves the reader without an owner, so the stream has to delete it: the count
    // stays at 1 until the stream goes and is then 2.
    stream = std::make_unique<Reader>(deleted).release()->read(u"a", true);
    EXPECT_EQ(deleted, 1);
    stream.reset();
    EXPECT_EQ(deleted, 2);
}

} // namespace
