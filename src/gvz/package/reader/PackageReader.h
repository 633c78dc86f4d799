#pragma once

#include "gvz/Toolkit.h"
#include "gvzcore/io/Stream.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace GVZCore {
class GVZFile;
class GVZXMLCallback;
class GVZZipFileDescriptor;
} // namespace GVZCore

namespace GVZToolkit {

class GVZManifest;
class GVZManifestReader;
class GVZSectionBuilder;
class GVZXGVZProperties;
class OPCPart;
class OPCRelationshipContainer;

/// What kind of file a package reader is looking at.
enum class PackageType : std::uint32_t
{
    kClassic = 0,
    kClassicEncrypted = 1, ///< its first zip entry is encrypted
    kK2DStream = 2,
    kOldGVZ = 3, ///< older than version 06.00
    kZip = 4,    ///< a zip archive that is no package
    kUnknown = 5,
    kGVZX = 6,
    kGVZXEncrypted = 7, ///< its resources are encrypted
};

/// One open package. Sections, resources and contents reach their bytes through it and never own it; the host derives
/// from it to say where the bytes come from, and keeps it for as long as the package is open.
///
/// What is read lazily (identity, manifest, properties) takes no lock: its first use must not run on two threads.
class GVZPackageReader
{
public:
    struct tPackageIdentity
    {
        /// The format version times 100; 0 while the file is not identified.
        std::uint32_t version = 0;
        PackageType typeCode = PackageType::kUnknown;
        /// Reserved; always empty.
        GVZString text;
        /// A GVZX package that carries a digital signature of its own, as opposed to an XPS one.
        bool hasSignature = false;
    };

    GVZPackageReader(const GVZPackageReader&) = delete;
    GVZPackageReader& operator=(const GVZPackageReader&) = delete;
    virtual ~GVZPackageReader();

    /// A new stream over the named entry, or null when there is none. It must not outlive this reader.
    virtual std::unique_ptr<GVZInputStream> extract(const GVZString& name, bool cache) = 0;
    /// A new descriptor of the package's archive, open for reading. Null, the default, will do for a classic package.
    virtual std::unique_ptr<GVZZipFileDescriptor> openZipDescriptor();

    /// The user's password; empty when there is none. Never put it into a message.
    const GVZString& password() const noexcept { return m_password; }

    /// extract() for an entry that has to be there: throws a GVZDoesNotExistException that names it.
    std::unique_ptr<GVZInputStream> extractRequired(const GVZString& name);
    /// The same check for a stream that was extracted in another way.
    static std::unique_ptr<GVZInputStream> requireEntry(std::unique_ptr<GVZInputStream> stream, const GVZString& name);

    /// Identifies the file, once it has a version. An identification that throws is not remembered.
    void getPackageInfo(tPackageIdentity& info);

    /// The package's manifest, which this reader owns. The first call that succeeds reads it, and `filter` sees each
    /// item of that reading first. Throws GVZInvalidPasswordException when the password does not open the package.
    GVZManifest* getManifest(GVZManifestReader* filter = nullptr);
    /// Parses the manifest document into `reader`. The password of an encrypted GVZX package is tested only when this
    /// reader has a manifest of its own, which names the resource to test it on.
    void getManifest(GVZManifestReader& reader);

    /// The package properties, which this reader owns. Null unless the package was identified as kGVZX and has them.
    GVZXGVZProperties* getGVZProperties();

    /// The name under which extract() finds the manifest. Throws GVZUnexpectedException for what is no package.
    GVZString _getManifestFilename();
    /// The manifest's part with its relationships loaded; null unless the package was identified as kGVZX.
    std::unique_ptr<OPCPart> _getGVZXManifestPart();
    /// The builder that knows the standard section types. Made on first use and owned by this reader.
    GVZSectionBuilder& _makeSectionBuilder();

protected:
    /// Without a file or a stream there is nothing to identify, and only extract() is of use.
    explicit GVZPackageReader(GVZString password = {});
    explicit GVZPackageReader(const GVZFile& packageFile, GVZString password = {});
    /// Borrows the stream, which must be able to seek.
    explicit GVZPackageReader(GVZInputStream& packageStream, GVZString password = {});

private:
    static constexpr char16_t kClassicManifest[] = u"manifest.xml";

    void identify();
    void identifyByHeader(std::string_view header);
    void identifyZip();
    /// What openZipDescriptor() gives; nothing when the bytes are no archive that can be read.
    std::optional<std::unique_ptr<GVZZipFileDescriptor>> readableArchive();
    void applyGVZProperties();
    bool _checkSignatureOrigin();
    bool _checkSignatureRelationships(OPCRelationshipContainer& relationships);
    GVZString findGVZXManifest();
    void parseEntry(const GVZString& name, GVZXMLCallback& reader);

    GVZString m_packageFile;
    GVZString m_password;
    GVZInputStream* m_packageStream = nullptr;
    tPackageIdentity m_packageInfo;
    std::unique_ptr<GVZSectionBuilder> m_sectionBuilder;
    GVZString m_gvzxManifestURI;
    std::unique_ptr<GVZXGVZProperties> m_gvzxProperties;
    std::unique_ptr<GVZManifest> m_manifest;
};

} // namespace GVZToolkit
