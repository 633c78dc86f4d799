#include "gvz/opc/Constants.h"
#include "gvz/opc/GVZXProperties.h"
#include "gvz/package/EVarnSection.h"
#include "gvz/package/Manifest.h"
#include "gvzcore/zip/ZipFileDescriptor.h"
#include "host/package/PackageReader.h"
#include "support/Expectations.h"
#include "support/Files.h"
#include "support/PackageBuilder.h"

#include <future>

namespace GVZToolkit {
namespace {

using namespace TestSupport;
using testing::StartsWith;
using Layout = PackageBuilder::Layout;
using Identity = GVZPackageReader::tPackageIdentity;

constexpr char kGraphics[] = "<Path/> and the rest of the drawing";
constexpr char kBadPassword[] = "GVZInvalidPasswordException: Bad password provided";
constexpr char kSequence[] = "/GVZDocumentSequence.gvzseq";
constexpr char kProperties[] = "/gvz/documents/1/GVZProperties.xml";
constexpr char kManifestRelationships[] = "/gvz/documents/1/_rels/manifest.xml.rels";
const std::string kSignatureFolder = "/package/services/digital-signature/";
/// What marks a signature part as that of another kind of document.
const std::string kXPSSignature = "http://schemas.microsoft.com/xps/2005/06";

PackageBuilder oneSheet(Layout layout, std::vector<PackageBuilder::Resource> resources = {
                                           {"2d streaming graphics", "application/x-k2d", "sheet/a.k2d", kGraphics}})
{
    PackageBuilder builder(layout);
    builder.section(
        {.name = "sheet", .descriptor = R"(<Page name="Ground floor"/>)", .resources = std::move(resources)});
    return builder;
}

std::string relationshipsTo(const std::vector<std::string>& targets, const std::string& type = "any")
{
    std::string xml = "<Relationships>";
    for (const std::string& target : targets)
        xml += R"(<Relationship Id="r" Type=")" + type + R"(" Target=")" + target + R"("/>)";
    return xml + "</Relationships>";
}

/// A package with one sheet whose signature, named by the origin of signatures, is `signature`.
std::string signedBy(const ZipEntry& signature)
{
    return oneSheet(Layout::kGVZX)
        .add(kSignatureFolder + "_rels/origin.psdsor.rels", relationshipsTo({"/s.psdsxs"}))
        .add(kSignatureFolder + "origin.psdsor", "")
        .add(signature)
        .bytes();
}

/// A package that is read from memory.
struct Opened
{
    explicit Opened(const std::string& bytes, const GVZString& password = {})
        : stream(streamOver(bytes)), reader(*stream, password)
    {}

    Identity identity()
    {
        Identity info;
        reader.getPackageInfo(info);
        return info;
    }
    std::string manifestFailure()
    {
        return thrownBy([this] { reader.getManifest(); });
    }

    std::unique_ptr<GVZInputStream> stream;
    Host::PackageReader reader;
};

TEST(PackageReader, OpensBothLayoutsFromFilesAndStreamsWithAndWithoutAPassword)
{
    const auto expectWhole = [](GVZPackageReader& reader) {
        GVZManifest* manifest = reader.getManifest();
        EXPECT_EQ(reader.getManifest(), manifest);
        auto* sheet = dynamic_cast<GVZEVarnSection*>(manifest->findSectionByName(u"sheet"));
        ASSERT_NE(sheet, nullptr);
        sheet->readDescriptor();
        EXPECT_EQ(sheet->title(), u"Ground floor");
        EXPECT_EQ(readAll(*sheet->findResourceByHREF(u"sheet/a.k2d")->getInputStream()), kGraphics);
    };

    const TempFolder folder;
    for (const Layout layout : {Layout::kClassic, Layout::kGVZX}) {
        for (const std::string password : {"", "s\u00E9same"}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(layout)) + password);
            PackageBuilder builder = oneSheet(layout);
            if (!password.empty())
                builder.password(password);

            Opened fromStream(builder.bytes(), password.c_str());
            expectWhole(fromStream.reader);
            Host::PackageReader fromFile(folder.write("package", builder.bytes()), password.c_str());
            expectWhole(fromFile);
        }
    }
}

TEST(PackageReader, TellsTheTypesApart)
{
    const auto gvzx = [] { return oneSheet(Layout::kGVZX); };
    const auto declaringEncryption = [&](const std::string& value) {
        return gvzx()
            .add(kManifestRelationships, relationshipsTo({"/p.xml"}, GVZX::kGVZProperties.uri().toUTF8()))
            .add("p.xml", R"(<P><Property name="_PasswordEncryptedDocument" value=")" + value + R"("/></P>)")
            .bytes();
    };
    const struct
    {
        std::string bytes;
        PackageType type;
        std::uint32_t version;
    } cases[] = {
        {oneSheet(Layout::kClassic).bytes(), PackageType::kClassic, 600},
        {oneSheet(Layout::kClassic).version("12.34").password("p").bytes(), PackageType::kClassicEncrypted, 1234},
        {"(K2D V06.00)", PackageType::kK2DStream, 600},
        {"(GVZ V05.50)", PackageType::kOldGVZ, 550},
        {zipArchive({{"readme.txt", "text"}}), PackageType::kZip, 0},
        {"(K2D V05.00)", PackageType::kUnknown, 500},
        {"(GVZ V6.000)", PackageType::kUnknown, 0},
        {"(GVZ V06.00]", PackageType::kUnknown, 0},
        {"(GVZ V06.00)", PackageType::kClassic, 600},
        {"(GVZ V06.00) and no archive", PackageType::kClassic, 600},
        {"PK\3\4 and no archive", PackageType::kZip, 0},
        {"twelve bytes", PackageType::kUnknown, 0},
        {gvzx().version("8.20").bytes(), PackageType::kGVZX, 820},
        {gvzx().version("").bytes(), PackageType::kGVZX, 700},
        {gvzx().version("1e300").bytes(), PackageType::kGVZX, 0xFFFFFFFF},
        {gvzx().add(kManifestRelationships, relationshipsTo({})).bytes(), PackageType::kGVZX, 700},
        {declaringEncryption("truer"), PackageType::kGVZX, 700},
        {declaringEncryption("TRue"), PackageType::kGVZXEncrypted, 700},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(&row - cases);
        Opened package(row.bytes);
        for (int call = 0; call < 2; ++call) {
            const Identity info = package.identity();
            EXPECT_EQ(info.typeCode, row.type);
            EXPECT_EQ(info.version, row.version);
        }
    }
}

TEST(PackageReader, TakesRelationshipTargetsFromThePartsTheyStartFrom)
{
    const auto withTargets = [](const std::string& sequence, const std::string& properties) {
        return oneSheet(Layout::kGVZX)
            .version("7.25")
            .add("_rels/.rels", relationshipsTo({sequence}, GVZX::kDocumentSequence.uri().toUTF8()))
            .add(kManifestRelationships, relationshipsTo({properties}, GVZX::kGVZProperties.uri().toUTF8()))
            .add("GVZProperties.xml", R"(<P><Property name="GVZFormatVersion" value="9.00"/></P>)")
            .bytes();
    };
    const struct
    {
        std::string sequence, properties;
        std::uint32_t version;
    } cases[] = {
        {kSequence, kProperties, 725},
        {"GVZDocumentSequence.gvzseq", "GVZProperties.xml", 725},
        {"./GVZDocumentSequence.gvzseq", "./GVZProperties.xml", 725},
        {"gvz/../GVZDocumentSequence.gvzseq", "../1/GVZProperties.xml", 725},
        {kSequence, "/GVZProperties.xml", 900},
        {kSequence, "../../../../GVZProperties.xml", 900},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(&row - cases);
        Opened package(withTargets(row.sequence, row.properties));
        std::uint32_t version = 0;
        EXPECT_EQ(thrownBy([&] { version = package.identity().version; }), "nothing");
        EXPECT_EQ(version, row.version);
        EXPECT_EQ(package.manifestFailure(), "nothing");
    }
}

TEST(PackageReader, FindsPartsThroughInternalRelationshipsOnly)
{
    // A relationship of the type that points outside the package comes first, and names no part.
    const auto externalFirst = [](const GVZString& type, const std::string& target) {
        const std::string typeText = type.toUTF8();
        std::string xml = R"(<Relationships><Relationship Id="x" Type=")" + typeText +
                          R"(" Target="http://example.com/part.xml" TargetMode="External"/>)";
        if (!target.empty())
            xml += R"(<Relationship Id="r" Type=")" + typeText + R"(" Target=")" + target + R"("/>)";
        return xml + "</Relationships>";
    };
    const struct
    {
        std::string entry, relationships;
        std::uint32_t version;
    } cases[] = {
        {"_rels/.rels", externalFirst(GVZX::kDocumentSequence.uri(), kSequence), 725},
        {kManifestRelationships, externalFirst(GVZX::kGVZProperties.uri(), "/GVZProperties.xml"), 900},
        {kManifestRelationships, externalFirst(GVZX::kGVZProperties.uri(), ""), 700},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(&row - cases);
        Opened package(oneSheet(Layout::kGVZX)
                           .version("7.25")
                           .add(row.entry, row.relationships)
                           .add("GVZProperties.xml", R"(<P><Property name="GVZFormatVersion" value="9.00"/></P>)")
                           .bytes());
        std::uint32_t version = 0;
        EXPECT_EQ(thrownBy([&] { version = package.identity().version; }), "nothing");
        EXPECT_EQ(version, row.version);
        EXPECT_EQ(package.manifestFailure(), "nothing");
    }
}

TEST(PackageReader, OffersThePropertiesOfAPlainGVZXPackageOnly)
{
    Opened plain(oneSheet(Layout::kGVZX).version("7.25").bytes());
    plain.identity();
    ASSERT_NE(plain.reader.getGVZProperties(), nullptr);
    EXPECT_EQ(plain.reader.getGVZProperties()->getGVZFormatVersion(), u"7.25");

    Opened encrypted(oneSheet(Layout::kGVZX).password("p").bytes());
    encrypted.identity();
    EXPECT_EQ(encrypted.reader.getGVZProperties(), nullptr);
    EXPECT_EQ(encrypted.reader._getGVZXManifestPart(), nullptr);
}

TEST(PackageReader, FailsTheSameWayOnEveryCall)
{
    const auto gvzx = [] { return oneSheet(Layout::kGVZX); };
    const auto missing = [](const std::string& name) {
        return "GVZDoesNotExistException: The package has no entry \"" + name + '"';
    };
    const std::pair<std::string, std::string> cases[] = {
        {"eleven byte", "GVZIOException: Invalid GVZ stream"},
        {"(K2D V06.00)", "GVZUnexpectedException: Not a package file format"},
        {gvzx().without("_rels/.rels").bytes(), "GVZUnexpectedException: Not a package file format"},
        {gvzx().version("6.99").bytes(), "GVZUnexpectedException: Unexpected GVZx Package version < 7.00"},
        {gvzx().version("6.995").bytes(), "GVZUnexpectedException: Unexpected GVZx Package version < 7.00"},
        {"(GVZ V06.00) and no archive", "GVZIOException: Not a zip archive"},
        {gvzx().add("_rels/.rels", relationshipsTo({kSequence})).bytes(),
         "GVZUnexpectedException: Unable to locate document sequence part"},
        {gvzx().add(kSequence, "<GVZDocumentSequence/>").bytes(), "GVZUnexpectedException: Unable to locate manifest"},
        {gvzx().add(kSequence, R"(<GVZDocumentSequence><ManifestReference Source="m"/></GVZDocumentSequence>)").bytes(),
         "GVZUnexpectedException: Unable to parse manifest path"},
        {gvzx().without(kSequence).bytes(), missing(kSequence)},
        {gvzx().without(kManifestRelationships).bytes(), missing(kManifestRelationships)},
        // The half that was read would make a valid identity.
        {gvzx().add(kProperties, R"(<P><Property name="GVZFormatVersion" value="7.25"/>)").bytes(), "GVZIOException: "},
        {gvzx().without(kProperties).bytes(), missing(kProperties)},
        {gvzx().without(PackageBuilder::kGVZXManifest).bytes(), missing(PackageBuilder::kGVZXManifest)},
        {oneSheet(Layout::kClassic).without("manifest.xml").bytes(), missing("manifest.xml")},
        {oneSheet(Layout::kClassic).manifest("<Manifest><Sections><Section>").bytes(), "GVZIOException: "},
    };
    for (const auto& [bytes, failure] : cases) {
        Opened package(bytes);
        EXPECT_THAT(package.manifestFailure(), StartsWith(failure));
        EXPECT_THAT(package.manifestFailure(), StartsWith(failure));
    }

    const TempFolder folder;
    Host::PackageReader shortFile(folder.write("short", "eleven byte"));
    EXPECT_EQ(thrownBy([&] { shortFile.getManifest(); }), "GVZIOException: Invalid GVZ file");
}

TEST(PackageReader, ReportsASignatureUnlessItIsAnXPSOne)
{
    const struct
    {
        std::vector<std::string> targets;
        std::string signature;
        bool signedPackage;
    } cases[] = {
        {{}, "", false},
        {{"/s.psdsxs"}, "<Signature/>", true},
        {{"/missing.psdsxs", "/s.psdsxs"}, kXPSSignature, true},
        {{"/other.cer", "/s.psdsxs"}, kXPSSignature, false},
        {{"/s.psdsxs"}, std::string(4090, ' ') + kXPSSignature, false},
        {{"/s.psdsxs"}, '\0' + kXPSSignature, true},
        {{"xml-signature/s.psdsxs"}, kXPSSignature, false},
        {{"./xml-signature/s.psdsxs"}, kXPSSignature, false},
    };
    for (const auto& row : cases) {
        PackageBuilder builder = oneSheet(Layout::kGVZX);
        builder.add(kSignatureFolder + "_rels/origin.psdsor.rels", relationshipsTo(row.targets))
            .add("s.psdsxs", row.signature)
            .add(kSignatureFolder + "xml-signature/s.psdsxs", row.signature);
        EXPECT_FALSE(Opened(builder.bytes()).identity().hasSignature);
        builder.add(kSignatureFolder + "origin.psdsor", "");
        EXPECT_EQ(Opened(builder.bytes()).identity().hasSignature, row.signedPackage) << &row - cases;
    }
}

TEST(PackageReader, LooksForTheSignatureAmongTheOriginsInternalRelationshipsOnly)
{
    // The external target would count as a signature that cannot be read, and hide the XPS one.
    const std::string bytes =
        oneSheet(Layout::kGVZX)
            .add(kSignatureFolder + "_rels/origin.psdsor.rels",
                 R"(<Relationships><Relationship Id="x" Type="any" Target="http://example.com/s.psdsxs")"
                 R"( TargetMode="External"/><Relationship Id="r" Type="any" Target="/s.psdsxs"/></Relationships>)")
            .add(kSignatureFolder + "origin.psdsor", "")
            .add("s.psdsxs", kXPSSignature)
            .bytes();
    EXPECT_FALSE(Opened(bytes).identity().hasSignature);
}

TEST(PackageReader, ASignatureThatCannotBeReadStillCountsAndKeepsThePackageOpen)
{
    // The signature is the archive's last entry; its local header then names another.
    std::string misnamed = signedBy({"s.psdsxs", kXPSSignature});
    misnamed[misnamed.rfind("PK\3\4") + 30] = 't';
    const std::string cases[] = {
        signedBy({.name = "s.psdsxs", .content = kXPSSignature, .recordedCRC = 1}),
        signedBy({.name = "s.psdsxs", .content = kXPSSignature, .rawData = deflated(kXPSSignature).substr(0, 5)}),
        signedBy(
            {.name = "s.psdsxs", .content = kXPSSignature, .compression = Compression::kStored, .recordedSize = 100}),
        misnamed,
    };
    for (const std::string& bytes : cases) {
        Opened package(bytes);
        Identity identity;
        EXPECT_EQ(thrownBy([&] { identity = package.identity(); }), "nothing") << &bytes - cases;
        EXPECT_TRUE(identity.hasSignature);
        EXPECT_EQ(package.manifestFailure(), "nothing");
    }
}

TEST(PackageReader, ASignatureWhoseStreamSaysItGaveMoreThanItWasAskedForCountsAsOneThatCannotBeRead)
{
    /// Hands out the signature through a stream that overstates each read.
    struct Overstating final : Host::PackageReader
    {
        using Host::PackageReader::PackageReader;
        std::unique_ptr<GVZInputStream> extract(const GVZString& name, bool cache) override
        {
            auto stream = Host::PackageReader::extract(name, cache);
            if (!stream || !name.view().ends_with(u".psdsxs"))
                return stream;
            auto overstating = std::make_unique<OverstatingStream>(readAll(*stream));
            overstating->overstated = 40000;
            return overstating;
        }
    };
    const auto stream = streamOver(signedBy({"s.psdsxs", std::string(5000, ' ') + kXPSSignature}));
    Overstating reader(*stream);
    Identity identity;
    EXPECT_EQ(thrownBy([&] { reader.getPackageInfo(identity); }), "nothing");
    EXPECT_TRUE(identity.hasSignature);
}

TEST(PackagePassword, EveryWrongOrMissingOneIsRefused)
{
    for (const Layout layout : {Layout::kClassic, Layout::kGVZX}) {
        for (const Compression compression : {Compression::kDeflated, Compression::kStored}) {
            const std::string bytes = oneSheet(layout).compression(compression).password("right").bytes();
            EXPECT_EQ(Opened(bytes).manifestFailure(), kBadPassword);
            // A wrong key makes noise, and noise can fail to inflate in many ways.
            for (int attempt = 0; attempt < 100; ++attempt)
                ASSERT_EQ(Opened(bytes, ("wrong" + std::to_string(attempt)).c_str()).manifestFailure(), kBadPassword);
        }
    }
}

TEST(PackagePassword, IsToldFromBadXMLInAManifestOfManyBlocks)
{
    PackageBuilder builder = oneSheet(Layout::kClassic).compression(Compression::kStored).password("right");
    const std::string padding(100'000, ' ');
    builder.manifestChildren(padding);
    EXPECT_EQ(Opened(builder.bytes(), u"right").manifestFailure(), "nothing");
    EXPECT_EQ(Opened(builder.bytes(), u"wrong").manifestFailure(), kBadPassword);

    builder.manifest("<Manifest></Other>" + padding);
    EXPECT_THAT(Opened(builder.bytes(), u"right").manifestFailure(), StartsWith("GVZIOException: mismatched tag"));
}

TEST(PackagePassword, IsProbedOnTheFirstSuitableResourceByMIMEType)
{
    const PackageBuilder::Resource rights{"Rights Document", "c/c", "rights", "binary"};
    const struct
    {
        std::vector<PackageBuilder::Resource> resources;
        std::string outcome;
    } cases[] = {
        {{{"2d streaming graphics", "b/b", "late", "binary"}, {"2d streaming graphics", "a/a", "early", "<a/>"}},
         "nothing"},
        {{{"2d streaming graphics", "a/a", "g", "<a></a>"}}, kBadPassword},
        {{{"3d streaming graphics", "a/a", "g", ";; HSF"}}, "nothing"},
        {{{"3d streaming graphics", "a/a", "g", "<a/>" + std::string(1020, ' ') + "HSF"}}, kBadPassword},
        // A zero byte is part of what is read, and ends nothing.
        {{{"2d streaming graphics", "a/a", "g", std::string(1, '\0') + "<a/>"}}, "nothing"},
        {{{"3d streaming graphics", "a/a", "g", std::string(1, '\0') + "HSF"}}, "nothing"},
        {{rights, {"2d streaming graphics", "a/a", "g", "binary"}, {"object definition", "b/b", "o", "<a/>"}},
         "nothing"},
        {{{"object definition", "b/b", "o", "<a/>"}}, "GVZDoesNotExistException: No more elements"},
    };
    for (const auto& row : cases) {
        Opened package(oneSheet(Layout::kGVZX, row.resources).password("right").bytes(), u"right");
        EXPECT_EQ(package.manifestFailure(), row.outcome) << &row - cases;
    }
}

TEST(PackagePassword, IsNotProbedForACallersOwnReaderWithoutAManifest)
{
    Opened package(oneSheet(Layout::kGVZX).password("right").bytes(), u"wrong");
    GVZManifest own(&package.reader);
    package.reader.getManifest(own);
    EXPECT_NE(own.findSectionByName(u"sheet"), nullptr);
}

TEST(HostPackageReader, ReadsTheCentralDirectoryOnce)
{
    std::string bytes = oneSheet(Layout::kClassic).bytes();
    GVZBufferInputStream stream(bytes.data(), bytes.size());
    Host::PackageReader reader(stream);
    EXPECT_EQ(reader.extract(u"absent", false), nullptr);

    std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(bytes.find("PK\x01\x02")), bytes.end(), '\0');
    EXPECT_EQ(readAll(*reader.extract(u"sheet/a.k2d", false)), kGraphics);
    EXPECT_TRUE(reader.openZipDescriptor()->locate(u"manifest.xml"));
}

TEST(HostPackageReader, StreamsAreIndependentAlsoOnTwoThreads)
{
    std::string contents[2];
    for (int i = 0; i < 20000; ++i)
        contents[i % 2] += std::to_string(i * 7919);
    const std::string bytes = PackageBuilder()
                                  .compression(Compression::kStored)
                                  .password("p")
                                  .add("0", contents[0])
                                  .add("1", contents[1])
                                  .bytes();

    const TempFolder folder;
    Host::PackageReader fromFile(folder.write("package", bytes), u"p");
    Opened fromStream(bytes, u"p");
    for (Host::PackageReader* reader : {&fromFile, &fromStream.reader}) {
        const auto readsWhole = [&](int entry) {
            const GVZString name(std::to_string(entry));
            const auto paused = reader->extract(name, false);
            char first = 0;
            bool whole = paused->read(&first, 1) == 1;
            for (int round = 0; round < 10; ++round)
                whole = whole && readAll(*reader->extract(name, false), 500) == contents[entry];
            return whole && first + readAll(*paused) == contents[entry];
        };
        auto other = std::async(std::launch::async, readsWhole, 1);
        EXPECT_TRUE(readsWhole(0));
        EXPECT_TRUE(other.get());
    }
}

} // namespace
} // namespace GVZToolkit
