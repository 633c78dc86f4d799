/*
 * Checks how parts compute their URIs, lend their streams, and turn their state into XML and back.
 * Most tests feed a text to a part with parseXml, let the part write itself through
 * getInputStream, and compare the body exactly, so element order, escaping and namespace
 * declarations all count. The tests of the writing itself watch a temporary folder to see which
 * files are left behind.
 */
#include "gvz/opc/ContentTypes.h"
#include "gvz/opc/CoreProperties.h"
#include "gvz/opc/Documents.h"
#include "gvz/opc/GVZXDocumentSequence.h"
#include "gvz/opc/GVZXProperties.h"
#include "gvz/package/Addresses.h"

using namespace GVZToolkit;
using namespace TestSupport;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// The start tag is left open on purpose: tests append "/>" for a part without properties, or more
// declarations and ">" for one with content.
const std::string kCoreRoot =
    R"(<coreProperties xmlns="http://schemas.openxmlformats.org/package/2006/metadata/core-properties")";

TEST(OPCPart, ComputesItsURIs)
{
    // The slash between path and name is added only where it is missing. The relationships folder
    // goes beside the last segment, so /a/ with b/c gives /a/b/_rels/c.rels. An empty path leaves
    // the URI bare, but the relationship URI still starts at the root.
    const struct
    {
        GVZString path, name, uri, relationshipUri;
    } cases[] = {
        {u"/", u"a.xml", u"/a.xml", u"/_rels/a.xml.rels"},
        {u"/a/b", u"x..y", u"/a/b/x..y", u"/a/b/_rels/x..y.rels"},
        {u"/a/", u"b/c", u"/a/b/c", u"/a/b/_rels/c.rels"},
        {u"", u"bare", u"bare", u"/_rels/bare.rels"},
    };
    for (const auto& [path, name, uri, relationshipUri] : cases) {
        OPCPart part;
        part.setPath(path);
        part.setName(name);
        EXPECT_EQ(part.uri(), uri);
        EXPECT_EQ(part.relationshipUri(), relationshipUri);
    }

    OPCPart part;
    for (const char16_t* name : {u"/x", u"../x"})
        EXPECT_EQ(thrownBy([&] { part.setName(name); }),
                  "GVZUnexpectedException: A part name cannot start with '/' or '..'");
    // The refused names were not stored, so the part is still nameless here.
    EXPECT_EQ(thrownBy([&] { part.relationshipUri(); }),
              "GVZUnexpectedException: No name was provided for the part. Cannot compute the uri.");
}

TEST(OPCPart, OnlyLendsItsAttachedStream)
{
    OPCPart part;
    EXPECT_FALSE(part.getInputStream());
    // A size that is passed in wins over the three bytes in the stream; without one, as in the
    // next call, the size comes from the stream itself.
    part.setInputStream(streamOver("abc"), 2);
    EXPECT_EQ(part.streamSize(), 2u);
    part.setInputStream(streamOver("abcde"));
    EXPECT_EQ(part.streamSize(), 5u);
    // The stream obtained here is dropped unread, and the next call still delivers all five bytes,
    // so the part has kept it.
    EXPECT_EQ(part.getInputStream()->available(), 5u);
    EXPECT_EQ(readAll(*part.getInputStream()), "abcde");
}

TEST(OPCXMLPart, WritesThroughTemporaryFilesOrMemory)
{
    const TempFolder folder;
    auto part = std::make_unique<OPCContentTypes>();
    const std::string viaFile = readAll(*part->getInputStream());
    {
        const FailingFileTransfer fault(FileTransfer::kWrite, 1);
        EXPECT_EQ(thrownBy([&] { part->getInputStream(); }), "GVZIOException: File write error");
    }
    part->setUseTempFile(false);
    const auto viaMemory = part->getInputStream();
    EXPECT_THAT(folder.temporaryFiles(), IsEmpty()) << "a failed write leaves its file behind";

    // The stream must hold its own bytes, because the part that wrote them is gone before they are
    // read.
    part.reset();
    EXPECT_EQ(readAll(*viaMemory), viaFile);
}

TEST(OPCXMLPart, KeepsNoTemporaryFileForItsWrites)
{
    const TempFolder folder;
    OPCContentTypes part;
    const std::string document = readAll(*part.getInputStream());
    // All streams stay open together, so each write must leave the earlier results intact, and the
    // folder must be empty even while they are in use.
    std::vector<MaybeOwned<GVZInputStream>> streams;
    for (int write = 0; write < 3; ++write) {
        streams.push_back(part.getInputStream());
        EXPECT_THAT(folder.temporaryFiles(), IsEmpty()) << "after write " << write;
    }
    for (const auto& stream : streams)
        EXPECT_EQ(readAll(*stream), document);
}

TEST(OPCContentTypes, KeepsFirstEntriesAndWritesThemInKeyOrder)
{
    // The two kinds report repeats differently. A second override for /p returns false even with
    // the same type, while a repeated default returns true if the type agrees and false if it
    // differs; the first type stays. Keys are ordered by character code, so Z comes before a, and
    // defaults precede overrides.
    OPCContentTypes types;
    EXPECT_TRUE(types.addOverride(u"/p", u"o"));
    EXPECT_FALSE(types.addOverride(u"/p", u"o"));
    EXPECT_TRUE(types.addDefault(u"a", u"1"));
    EXPECT_TRUE(types.addDefault(u"a", u"1"));
    EXPECT_FALSE(types.addDefault(u"a", u"2"));
    EXPECT_TRUE(types.addDefault(u"Z", u"3"));
    EXPECT_EQ(checkedBody(types), R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
                                  R"(<Default Extension="Z" ContentType="3"/><Default Extension="a" ContentType="1"/>)"
                                  R"(<Override PartName="/p" ContentType="o"/></Types>)");
}

TEST(OPCCoreProperties, ReadsBackAllThatItWrites)
{
    std::string document = "<r>";
    // Each property gets the first five letters of its name as its value. The elements are
    // unprefixed and in another order than the output, so title is read here and written as
    // dc:title.
    for (const std::string name : {"keywords", "contentType", "category", "version", "revision", "lastModifiedBy",
                                   "lastPrinted", "contentStatus", "creator", "identifier", "title", "subject",
                                   "description", "language", "created", "modified"})
        document += "<" + name + ">" + name.substr(0, 5) + "</" + name + ">";
    OPCCoreProperties first;
    parseXml(document + "</r>", first);

    const std::string written = checkedBody(first);
    EXPECT_EQ(written, kCoreRoot +
                           R"( xmlns:dc="http://purl.org/dc/elements/1.1/" xmlns:dcterms="http://purl.org/dc/terms/")"
                           R"( xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">)"
                           "<category>categ</category><contentStatus>conte</contentStatus>"
                           "<contentType>conte</contentType><keywords>keywo</keywords>"
                           "<lastModifiedBy>lastM</lastModifiedBy><lastPrinted>lastP</lastPrinted>"
                           "<revision>revis</revision><version>versi</version>"
                           "<dc:creator>creat</dc:creator><dc:description>descr</dc:description>"
                           "<dc:identifier>ident</dc:identifier><dc:language>langu</dc:language>"
                           "<dc:subject>subje</dc:subject><dc:title>title</dc:title>"
                           R"(<dcterms:created xsi:type="dcterms:W3CDTF">creat</dcterms:created>)"
                           R"(<dcterms:modified xsi:type="dcterms:W3CDTF">modif</dcterms:modified></coreProperties>)");

    // The second round reads the prefixed elements that the part itself writes, which the first
    // text did not contain.
    OPCCoreProperties second;
    parseXml(written, second);
    EXPECT_EQ(checkedBody(second), written);
}

TEST(OPCCoreProperties, KeepsFirstValuesAndIgnoresOtherElements)
{
    OPCCoreProperties properties;
    EXPECT_EQ(checkedBody(properties), kCoreRoot + "/>");
    // Only the first keywords element counts, and an empty category is still a property that has
    // been set, so it is written. The extra namespaces are not declared, since none of the
    // properties present needs them.
    parseXml("<r><x>stray</x><keywords>a &amp; b</keywords><keywords>later</keywords><dc:version>1</dc:version>"
             "<category/></r>",
             properties);
    EXPECT_EQ(checkedBody(properties),
              kCoreRoot + "><category></category><keywords>a &amp; b</keywords></coreProperties>");
}

TEST(OPCCoreProperties, RecognisesPropertiesByTheirNamespacesWhateverThePrefix)
{
    const std::string core = R"("http://schemas.openxmlformats.org/package/2006/metadata/core-properties")";
    const std::string dublin = R"("http://purl.org/dc/elements/1.1/")";
    const std::string terms = R"("http://purl.org/dc/terms/")";
    // In turn: unusual prefixes bound to the right namespaces are recognised; the usual prefixes
    // bound to another namespace are not; a property under the wrong one of the right namespaces
    // is ignored; a declaration on s ends with s; and a redeclaration on s hides the outer one
    // only until s closes, so the subject after it is read.
    const std::pair<std::string, std::string> cases[] = {
        {"<p:coreProperties xmlns:p=" + core + " xmlns:e=" + dublin + " xmlns:t=" + terms +
             "><p:keywords>k</p:keywords><e:title>T</e:title><t:created>C</t:created></p:coreProperties>",
         R"(<keywords>k</keywords><dc:title>T</dc:title><dcterms:created xsi:type="dcterms:W3CDTF">C</dcterms:created>)"
         "</coreProperties>"},
        {R"(<r xmlns:dc="urn:other" xmlns:dcterms="urn:other"><dc:title>f</dc:title><dcterms:created>f</dcterms:created>)"
         "</r>",
         ""},
        {"<r xmlns:dc=" + dublin + "><dc:created>f</dc:created><dc:keywords>f</dc:keywords></r>", ""},
        {"<r><s xmlns:dc=" + dublin + "/><dc:title>out of scope</dc:title></r>", ""},
        {"<r xmlns:dc=" + dublin +
             R"(><s xmlns:dc="urn:other"><dc:title>f</dc:title></s><dc:subject>S</dc:subject></r>)",
         "<dc:subject>S</dc:subject></coreProperties>"},
    };
    for (const auto& [document, children] : cases) {
        SCOPED_TRACE(document);
        OPCCoreProperties properties;
        parseXml(document, properties);
        const std::string body = checkedBody(properties);
        // Cuts off the root's start tag. A part without properties is a single self-closed tag, so
        // nothing remains and the expected text is empty.
        EXPECT_EQ(body.substr(body.find('>') + 1), children);
    }

    // The declarations of a document that ended part way do not reach the next one.
    OPCCoreProperties properties;
    // thrownBy returns "nothing" when no exception comes, so this demands that the unfinished text
    // fails.
    EXPECT_NE(thrownBy([&] { parseXml("<r xmlns:dc=" + dublin + "><s>", properties); }), "nothing");
    parseXml("<r><dc:title>undeclared</dc:title></r>", properties);
    EXPECT_EQ(checkedBody(properties), kCoreRoot + "/>");
}

TEST(GVZXProperties, ReadsKnownPropertiesWithValuesAndWritesThemBare)
{
    GVZXGVZProperties properties;
    // The last value that is not empty wins, so 7.25 replaces 7.00 and the empty one after it
    // changes nothing. A property without a value and one with a prefixed element name are
    // ignored, which leaves the password property empty.
    parseXml(R"(<Any><Property name="GVZFormatVersion" value="7.00"/><Property value="7.25" name="GVZFormatVersion"/>
                     <Property name="GVZFormatVersion" value=""/><Property name="Other" value="x"/>
                     <Property name="_PasswordEncryptedDocument"/>
                     <p:Property name="_PasswordEncryptedDocument" value="true"/></Any>)",
             properties);
    EXPECT_EQ(properties.getGVZFormatVersion(), u"7.25");
    EXPECT_EQ(properties.getPasswordEncryptedDocument(), u"");

    properties.setPasswordEncryptedDocument(u"true");
    EXPECT_EQ(properties.getPasswordEncryptedDocument(), u"true");
    EXPECT_EQ(checkedBody(properties), R"(<GVZProperties><Property name="GVZFormatVersion" value="7.25"/>)"
                                       R"(<Property name="_PasswordEncryptedDocument" value="true"/></GVZProperties>)");
}

TEST(GVZXDocumentSequence, CollectsReferencesButWritesOnlyDocuments)
{
    GVZXGVZDocumentSequence sequence;
    // Even an empty sequence returns an iterator, which is merely not valid.
    EXPECT_FALSE(sequence.manifestReferences()->valid());
    parseXml(R"(<S><ManifestReference Source="/ä"/><ManifestReference/><p:ManifestReference Source="/no"/>
                   <ManifestReference Source="/b"/></S>)",
             sequence);
    EXPECT_THAT(toVector(sequence.manifestReferences()), ElementsAre(u"/ä", u"", u"/b"));

    sequence.addDocument(std::make_unique<GVZXGVZDocument>())->setName(u"kept.xml");
    {
        // This document is not owned and dies with the block, so it has to leave the sequence
        // before the sequence is written.
        GVZXGVZDocument gone;
        sequence.addDocument(gone, false);
    }
    EXPECT_EQ(checkedBody(sequence), "<GVZDocumentSequence xmlns=\"" + schemaAddress(u"/gvzx/2006/11").toUTF8() +
                                         R"("><ManifestReference Source="kept.xml"/></GVZDocumentSequence>)");
}

} // namespace
