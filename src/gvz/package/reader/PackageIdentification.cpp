// How a package reader tells what kind of file it is looking at.

#include "gvz/opc/Constants.h"
#include "gvz/opc/GVZXProperties.h"
#include "gvz/opc/RelationshipContainer.h"
#include "gvz/package/reader/PackageReader.h"
#include "gvzcore/io/ReadFully.h"
#include "gvzcore/io/StreamFileDescriptor.h"
#include "gvzcore/zip/ZipFileDescriptor.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace GVZToolkit {

namespace {

// Both text signatures are six bytes long, and identifyByHeader cuts after the first one's length
// for either. With the six of kVersionPattern a header has twelve, as in "(GVZ V06.00)".
constexpr std::string_view kPackageMagic = "(GVZ V";
constexpr std::string_view kStreamMagic = "(K2D V";
constexpr std::string_view kZipMagic = "PK\x03\x04";
constexpr std::string_view kVersionPattern = "dd.dd)";
using Header = std::array<char, kPackageMagic.size() + kVersionPattern.size()>;

constexpr std::uint32_t kVersionScale = 100;
constexpr std::uint32_t kFirstPackageVersion = 600;
constexpr std::uint32_t kFirstGVZXVersion = 700;

constexpr char16_t kSignatureOrigin[] = u"/package/services/digital-signature/origin.psdsor";
constexpr char16_t kSignatureOriginRelationships[] = u"/package/services/digital-signature/_rels/origin.psdsor.rels";
constexpr std::u16string_view kSignatureExtension = u".psdsxs";
constexpr std::string_view kXPSNamespaceBase = "http://schemas.microsoft.com/xps";

Header headerOf(GVZInputStream& stream)
{
    Header header;
    stream.seek(SeekOrigin::kStart, 0);
    // Fewer than twelve bytes throw, even if they begin like a zip archive.
    if (readFully(stream, header) != header.size())
        throw GVZIOException(u"Invalid GVZ stream");
    return header;
}

Header headerOf(const GVZFile& file)
{
    const auto descriptor = allocate<GVZStreamFileDescriptor>(u"Failed to allocate stream descriptor", file, u"rb");
    descriptor->open();
    Header header;
    if (descriptor->read(header.data(), header.size()) != header.size())
        throw GVZIOException(u"Invalid GVZ file");
    return header;
}

/// 600 for "06.00)".
std::optional<std::uint32_t> versionIn(std::string_view text) noexcept
{
    // The caller has to give at least six characters, since the length is not checked here.
    // "07.10)" grows as 0, 7, 71, 710, while the point and the bracket are only compared.
    std::uint32_t version = 0;
    for (std::size_t i = 0; i < kVersionPattern.size(); ++i) {
        const char c = text[i];
        if (kVersionPattern[i] != 'd' ? c != kVersionPattern[i] : c < '0' || c > '9')
            return std::nullopt;
        if (kVersionPattern[i] == 'd')
            version = version * 10 + static_cast<std::uint32_t>(c - '0');
    }
    return version;
}

bool saysTrue(const GVZString& text)
{
    // Upper and lower case may mix, since each letter is also compared with its capital: for 't',
    // 't' - 'a' + 'A' is 'T'. The length has to match, so "true " with a trailing space is false.
    return std::ranges::equal(text.view(), std::u16string_view(u"true"), [](char16_t given, char16_t lower) {
        return given == lower || given == lower - u'a' + u'A';
    });
}

/// Whether `text` occurs before the stream's first zero byte. The size that an entry claims never sizes a buffer.
bool containsText(GVZInputStream& stream, std::string_view text)
{
    std::array<char, 4096> block;
    std::string window;
    while (const std::size_t count = readWithin(stream, block.data(), block.size())) {
        const std::string_view bytes(block.data(), count);
        const std::size_t terminator = bytes.find('\0');
        window += bytes.substr(0, terminator);
        if (window.find(text) != std::string::npos)
            return true;
        if (terminator != std::string_view::npos)
            break;
        // Keeps the last text.size() bytes, so that a text split between two blocks is still
        // found: of 32 bytes sought, 20 at the end of one block and 12 at the start of the next
        // join up here. The window never grows past one block plus the text's length.
        window.erase(0, window.size() - std::min(window.size(), text.size()));
    }
    return false;
}

} // namespace

void GVZPackageReader::getPackageInfo(tPackageIdentity& info)
{
    // Version 0 marks a file as not identified, so a plain zip or an unknown file, which keep 0,
    // are examined again on each call.
    if (m_packageInfo.version == 0) {
        try {
            identify();
        } catch (...) {
            // identifyZip sets type and version before it reads the properties; left in place
            // after a throw, they would answer the next call as if the identification had
            // succeeded.
            m_packageInfo = {};
            throw;
        }
    }
    info = m_packageInfo;
}

void GVZPackageReader::identify()
{
    m_packageInfo = {};
    const Header bytes = m_packageStream ? headerOf(*m_packageStream) : headerOf(GVZFile(m_packageFile));
    const std::string_view header(bytes.data(), bytes.size());

    if (header.starts_with(kPackageMagic) || header.starts_with(kStreamMagic))
        identifyByHeader(header);
    else if (header.starts_with(kZipMagic))
        identifyZip();
}

void GVZPackageReader::identifyByHeader(std::string_view header)
{
    const auto version = versionIn(header.substr(kPackageMagic.size()));
    if (!version)
        return;

    m_packageInfo.version = *version;
    const bool current = *version >= kFirstPackageVersion;
    if (header.starts_with(kStreamMagic)) {
        m_packageInfo.typeCode = current ? PackageType::kK2DStream : PackageType::kUnknown;
    } else if (!current) {
        m_packageInfo.typeCode = PackageType::kOldGVZ;
    } else {
        using Encryption = GVZZipFileDescriptor::Encryption;
        // A header before a damaged archive still makes a package, which fails where it is read.
        const auto archive = readableArchive().value_or(nullptr);
        if (archive && archive->encryption() == Encryption::kUnknown)
            archive->locate(kClassicManifest);
        const bool encrypted = archive && archive->encryption() == Encryption::kEncrypted;
        m_packageInfo.typeCode = encrypted ? PackageType::kClassicEncrypted : PackageType::kClassic;
    }
}

std::optional<std::unique_ptr<GVZZipFileDescriptor>> GVZPackageReader::readableArchive()
{
    // Keeps three cases apart: a descriptor, a null one when the host offers no archive, and
    // nothing when opening throws a GVZIOException. identifyByHeader treats the last two alike,
    // identifyZip does not.
    try {
        return openZipDescriptor();
    } catch (const GVZIOException&) {
        return std::nullopt;
    }
}

void GVZPackageReader::identifyZip()
{
    const auto readable = readableArchive();
    // A host that gives no descriptor is an error here, since only the archive can tell a package
    // from a plain zip file.
    if (readable && !*readable)
        throw GVZIOException(u"No archive open for unzipping");
    // Damaged bytes after the signature make a zip archive still, and never a package.
    GVZZipFileDescriptor* const archive = readable ? readable->get() : nullptr;
    if (!archive || !archive->locate(OPC::kPackageRelationshipsEntry)) {
        m_packageInfo.typeCode = PackageType::kZip;
        return;
    }

    // Finding the properties asks for the identity again, which the version must answer from here on.
    m_packageInfo.typeCode = PackageType::kGVZX;
    m_packageInfo.version = kFirstGVZXVersion;
    m_packageInfo.hasSignature = archive->locate(kSignatureOrigin) && _checkSignatureOrigin();
    applyGVZProperties();
}

void GVZPackageReader::applyGVZProperties()
{
    const GVZXGVZProperties* properties = getGVZProperties();
    if (!properties)
        return;

    // Set only after getGVZProperties has run, because that returns null for any type but kGVZX;
    // from here on it does so for this package.
    if (saysTrue(properties->getPasswordEncryptedDocument()))
        m_packageInfo.typeCode = PackageType::kGVZXEncrypted;

    if (const GVZString text = properties->getGVZFormatVersion(); !text.empty()) {
        // The floor holds for the version as written, and only then is it rounded, because 8.20 times 100 falls just
        // short of 820.
        const double written = GVZString::StringToDouble(text.view());
        // Written this way round, the test also refuses a NaN. 6.999 is refused too, though it
        // would round to 700.
        if (!(written >= double{kFirstGVZXVersion} / kVersionScale))
            throw GVZUnexpectedException(u"Unexpected GVZx Package version < 7.00");
        const double version = std::round(written * kVersionScale);
        // The cap comes before the cast, because converting a double beyond the range of the
        // integer type is undefined.
        m_packageInfo.version =
            static_cast<std::uint32_t>(std::min<double>(version, std::numeric_limits<std::uint32_t>::max()));
    }
}

bool GVZPackageReader::_checkSignatureOrigin()
{
    const auto stream = extract(kSignatureOriginRelationships, false);
    if (!stream)
        return false;

    OPCRelationshipContainer relationships;
    relationships.loadRelationships(*stream);
    return _checkSignatureRelationships(relationships);
}

bool GVZPackageReader::_checkSignatureRelationships(OPCRelationshipContainer& relationships)
{
    // The first internal relationship to a part with the signature extension decides, and later
    // ones are not looked at: the answer is false if containsText finds the XPS namespace in that
    // part, otherwise true, also when the part is missing.
    for (const OPCRelationship* relationship : each(relationships.relationships())) {
        // An external target points outside the package, and is no signature part of it.
        if (relationship->targetMode() == OPCRelationship::TargetMode::External)
            continue;
        const GVZString uri = relationship->targetPartName(kSignatureOrigin);
        if (uri.view().ends_with(kSignatureExtension)) {
            // The signature is only looked at, never relied on: one that is damaged counts as one that cannot be read,
            // and must not keep the package from opening.
            try {
                const auto signature = extract(uri, false);
                return !signature || !containsText(*signature, kXPSNamespaceBase);
            } catch (const GVZIOException&) {
                return true;
            }
        }
    }
    // Reached when no internal target has the extension. Relationships of another kind, external
    // ones included, still count as a signature; an empty container does not.
    return relationships.relationshipCount() != 0;
}

} // namespace GVZToolkit
