/*
 * Finds the documents inside a package, parses them and keeps the results for later calls.
 * getManifest needs the file's identity first, then a name: fixed for a classic package, for a
 * GVZX one reached from the package root over the document sequence. getGVZProperties starts from
 * the relationships of the manifest part. The dependence runs both ways, since identifying a GVZX
 * package calls getGVZProperties; it ends because m_packageInfo already holds a type and a version
 * by then.
 */
#include "gvz/package/reader/PackageReader.h"

#include "gvz/opc/GVZXDocumentSequence.h"
#include "gvz/opc/GVZXProperties.h"
#include "gvz/opc/Package.h"
#include "gvz/opc/ZipFileReader.h"
#include "gvz/package/DataSection.h"
#include "gvz/package/ETavikSection.h"
#include "gvz/package/EVarnSection.h"
#include "gvz/package/GlobalSection.h"
#include "gvz/package/Manifest.h"
#include "gvz/package/SectionBuilder.h"
#include "gvz/package/SignatureSection.h"
#include "gvz/package/reader/PasswordProbe.h"
#include "gvzcore/io/File.h"
#include "gvzcore/xml/XMLParser.h"

#include <array>
#include <optional>

namespace GVZToolkit {

namespace {

/// Null for lack of memory, which the builder refuses.
template <class Section>
std::unique_ptr<GVZSection::Factory> factoryOf() noexcept
{
    std::unique_ptr<GVZSection::Factory> factory;
    ignoringFailure([&] { factory = std::make_unique<typename Section::Factory>(); });
    return factory;
}

template <class... Sections>
void addFactories(GVZSectionBuilder& builder)
{
    (builder.addFactory(factoryOf<Sections>()), ...);
}

/// The part that the first internal relationship of `type` names, seen from `source`; none without such a relationship.
/// An external relationship points outside the package and names no part.
std::optional<GVZString> partNamedBy(const OPCRelationshipContainerInterface& relationships, const GVZString& type,
                                     const GVZString& source)
{
    for (const OPCRelationship* relationship : each(relationships.relationshipsByType(type))) {
        if (relationship->targetMode() == OPCRelationship::TargetMode::Internal)
            return relationship->targetPartName(source);
    }
    return std::nullopt;
}

void skipToEnd(GVZInputStream& stream)
{
    std::array<char, 16384> block;
    while (stream.read(block.data(), block.size()) != 0) {
    }
}

} // namespace

GVZPackageReader::GVZPackageReader(GVZString password) : m_password(std::move(password)) {}

GVZPackageReader::GVZPackageReader(const GVZFile& packageFile, GVZString password)
    : m_packageFile(packageFile.name()), m_password(std::move(password))
{}

GVZPackageReader::GVZPackageReader(GVZInputStream& packageStream, GVZString password)
    : m_password(std::move(password)), m_packageStream(&packageStream)
{}

// Defined here, where the classes behind the unique_ptr members are complete; the header only
// declares them, and deleting needs the full types.
GVZPackageReader::~GVZPackageReader() = default;

std::unique_ptr<GVZZipFileDescriptor> GVZPackageReader::openZipDescriptor()
{
    // With this default identifyByHeader takes a current classic package for unencrypted, and
    // identifyZip throws for bytes that start with the zip signature.
    return nullptr;
}

std::unique_ptr<GVZInputStream> GVZPackageReader::extractRequired(const GVZString& name)
{
    return requireEntry(extract(name, false), name);
}

std::unique_ptr<GVZInputStream> GVZPackageReader::requireEntry(std::unique_ptr<GVZInputStream> stream,
                                                               const GVZString& name)
{
    if (!stream)
        throw GVZDoesNotExistException((u"The package has no entry \"" + name + u"\"").view());
    return stream;
}

void GVZPackageReader::parseEntry(const GVZString& name, GVZXMLCallback& reader)
{
    const auto stream = extractRequired(name);
    try {
        parseXMLStream(*stream, reader);
    } catch (const GVZIOException&) {
        // A wrong password may yield noise that the parser refuses long before the entry's checksum can.
        if (m_packageInfo.typeCode == PackageType::kClassicEncrypted)
            skipToEnd(*stream);
        // Reached for an encrypted classic package only if skipToEnd finds nothing wrong; then the
        // parser's own error goes on. An exception from skipToEnd leaves in its place, and so can
        // report the failed checksum instead.
        throw;
    }
}

GVZManifest* GVZPackageReader::getManifest(GVZManifestReader* filter)
{
    // A filter given after the first successful reading is never called, as nothing is parsed
    // again.
    if (m_manifest)
        return m_manifest.get();

    // Stored before it is read, since the elements that are built meanwhile may ask for it.
    m_manifest = allocate<GVZManifest>(u"Failed to allocate manifest", this);
    m_manifest->setFilter(filter);
    try {
        getManifest(*m_manifest);
    } catch (...) {
        // A manifest read halfway, or one whose password failed the probe, must not be returned by
        // the next call, which starts afresh.
        m_manifest.reset();
        throw;
    }
    m_manifest->setFilter(nullptr);
    return m_manifest.get();
}

void GVZPackageReader::getManifest(GVZManifestReader& reader)
{
    parseEntry(_getManifestFilename(), reader);
    // The probe takes its resource from the manifest's sections, so it has to follow the parsing.
    // The type is known by then, because _getManifestFilename asked for the identity.
    if (m_manifest && m_packageInfo.typeCode == PackageType::kGVZXEncrypted)
        probePassword(*m_manifest);
}

GVZString GVZPackageReader::_getManifestFilename()
{
    getPackageInfo(m_packageInfo);
    switch (m_packageInfo.typeCode) {
    case PackageType::kClassic:
    case PackageType::kClassicEncrypted:
        return kClassicManifest;
    case PackageType::kGVZX:
    case PackageType::kGVZXEncrypted:
        // Looked up once and kept, as findGVZXManifest opens the archive and parses the document
        // sequence each time.
        if (m_gvzxManifestURI.empty())
            m_gvzxManifestURI = findGVZXManifest();
        return m_gvzxManifestURI;
    default:
        throw GVZUnexpectedException(u"Not a package file format");
    }
}

GVZString GVZPackageReader::findGVZXManifest()
{
    const auto package = allocate<OPCPackage>(u"Failed to allocate package");
    OPCZipFileReader zipReader(openZipDescriptor());
    package->readRelationships(&zipReader);

    const auto sequenceName = partNamedBy(*package, GVZX::kDocumentSequence.uri(), OPC::kPackageRoot);
    if (!sequenceName)
        throw GVZUnexpectedException(u"Unable to locate document sequence part");

    const auto sequence = allocate<GVZXGVZDocumentSequence>(u"Failed to allocate document sequence");
    parseEntry(*sequenceName, *sequence);

    const auto references = sequence->manifestReferences();
    if (!references->valid())
        throw GVZUnexpectedException(u"Unable to locate manifest");
    return references->get();
}

std::unique_ptr<OPCPart> GVZPackageReader::_getGVZXManifestPart()
{
    if (m_packageInfo.typeCode != PackageType::kGVZX)
        return nullptr;

    const GVZString uri = _getManifestFilename();
    // "/a/b/m.xml" gives the path "/a/b" and the name "m.xml"; for "/m.xml" the path is empty.
    const std::size_t slash = uri.view().rfind(u'/');
    if (slash == std::u16string_view::npos)
        throw GVZUnexpectedException(u"Unable to parse manifest path");

    auto part = allocate<OPCPart>(u"Failed to allocate part");
    part->setPath(uri.view().substr(0, slash));
    part->setName(uri.view().substr(slash + 1));
    part->loadRelationships(*extractRequired(part->relationshipUri()));
    return part;
}

GVZXGVZProperties* GVZPackageReader::getGVZProperties()
{
    // Comes before the cached properties, so a package that turned out to be encrypted gets null
    // even though they were read while it was identified.
    if (m_packageInfo.typeCode != PackageType::kGVZX)
        return nullptr;
    if (m_gvzxProperties)
        return m_gvzxProperties.get();

    const auto manifestPart = _getGVZXManifestPart();
    const GVZString uri =
        partNamedBy(*manifestPart, GVZX::kGVZProperties.uri(), manifestPart->uri()).value_or(GVZString());
    // A missing relationship and an empty target both end here, and as neither is remembered, the
    // next call searches again.
    if (uri.empty())
        return nullptr;

    // Kept in a local until parsing is done, so a failure leaves m_gvzxProperties null and the
    // next call tries again.
    auto properties = allocate<GVZXGVZProperties>(u"Failed to allocate GVZXGVZProperties");
    parseEntry(uri, *properties);
    m_gvzxProperties = std::move(properties);
    return m_gvzxProperties.get();
}

GVZSectionBuilder& GVZPackageReader::_makeSectionBuilder()
{
    if (!m_sectionBuilder) {
        auto builder = allocate<GVZSectionBuilder>(u"Failed to allocate section builder");
        addFactories<GVZEVarnSection, GVZETavikSection, GVZDataSection, GVZSignatureSection, GVZEVarnGlobalSection,
                     GVZETavikGlobalSection>(*builder);
        // Stored only once each factory is in, so an exception on the way leaves no builder that
        // lacks section types.
        m_sectionBuilder = std::move(builder);
    }
    return *m_sectionBuilder;
}

} // namespace GVZToolkit
