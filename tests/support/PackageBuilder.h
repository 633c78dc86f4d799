#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Makes zip archives and whole packages from readable text. Bytes and UTF-8 text are both std::string. Nothing here
// needs GoogleTest, so benchmarks and fuzzers use it too.
namespace TestSupport {

/// Letters that are the same on every run, and that deflate to little more than half their size.
std::string noisyText(std::size_t bytes);

/// Raw deflate data.
std::string deflated(std::string_view plain);
/// Under the traditional zip cipher, without an encryption header.
std::string encrypted(std::string_view plain, std::string_view keyString);
/// The entry of a resource whose MIME type ends in "-p".
std::string encryptedResource(std::string_view plain, std::string_view password);

enum class Compression
{
    kStored,
    kDeflated,
};

struct ZipEntry
{
    std::string name;
    std::string content = {};
    Compression compression = Compression::kDeflated;
    /// Encrypts the entry with this key string, which is the password unless the entry is marked.
    std::optional<std::string> keyString = {};
    /// The local header's extra field; see kEntryKeyMarker.
    std::string extra = {};
    /// The extra field of the entry's record in the directory.
    std::string directoryExtra = {};

    // Lies, told alike in the local header and in the directory.
    std::optional<std::uint32_t> recordedCRC = {};
    std::optional<std::uint32_t> recordedSize = {};
    /// Stands in for the compressed and encrypted content.
    std::optional<std::string> rawData = {};
};

/// The extra field of an entry whose key derives from the password and its name.
inline constexpr char kEntryKeyMarker[] = "GVZ\x80";

/// An archive of these entries. Its offsets count from its own start, plus `offsetBias`.
std::string zipArchive(const std::vector<ZipEntry>& entries, std::uint32_t offsetBias = 0);

/// A whole package, with the header or the OPC parts that its layout needs.
///
///     const std::string bytes = PackageBuilder(PackageBuilder::Layout::kGVZX)
///         .password("secret")
///         .section({.name = "sheet", .descriptor = "<Page/>", .resources = {{"2d streaming graphics",
///                   "application/x-k2d", "sheet/graphics.k2d", "<a/>"}}})
///         .add("sheet/thumbnail.png", "...")
///         .bytes();
class PackageBuilder
{
public:
    enum class Layout
    {
        kClassic,
        kGVZX,
    };

    /// A resource that the manifest lists, with its content.
    struct Resource
    {
        std::string role;
        std::string mime;
        std::string href;
        std::string content = {};
    };

    struct Section
    {
        std::string type = "com.brenmoor.gvz.eVarn";
        std::string name;
        std::string title = {};
        /// Unless empty, it becomes the resource "<name>/descriptor.xml".
        std::string descriptor = {};
        std::vector<Resource> resources = {};
    };

    static constexpr char kGVZXManifest[] = "/gvz/documents/1/manifest.xml";

    explicit PackageBuilder(Layout layout = Layout::kClassic) : m_layout(layout) {}

    /// A classic package encrypts every entry in the archive. A GVZX package declares itself encrypted, and encrypts
    /// its sections' resources (but not their descriptors), whose MIME types get their "-p" in the manifest.
    PackageBuilder& password(std::string text);
    PackageBuilder& compression(Compression how);
    /// For the classic header ("06.00") or the GVZX properties ("7.00").
    PackageBuilder& version(std::string text);

    /// Lists a section in the manifest and adds its entries. Its texts go into the manifest without escaping.
    PackageBuilder& section(Section section);
    /// Further children of the manifest's root, such as "Properties" or "Contents".
    PackageBuilder& manifestChildren(std::string_view xml);
    /// The whole manifest, in place of the generated one.
    PackageBuilder& manifest(std::string xml);

    /// Adds an entry as it stands, or replaces one, also a generated one. Names ignore a leading "/".
    PackageBuilder& add(std::string name, std::string content);
    /// The same for an entry with its own compression, key and lies. It comes last in the archive.
    PackageBuilder& add(ZipEntry entry);
    /// Leaves an entry out, also a generated one.
    PackageBuilder& without(std::string name);

    std::string bytes() const;

private:
    struct Change
    {
        std::string name;
        std::optional<std::string> content;
    };

    bool encryptsResources() const { return m_layout == Layout::kGVZX && m_password; }
    std::string generatedManifest() const;
    std::vector<Change> generatedEntries() const;

    Layout m_layout;
    Compression m_compression = Compression::kDeflated;
    std::optional<std::string> m_password;
    std::optional<std::string> m_version;
    std::vector<Section> m_sections;
    std::string m_manifestChildren;
    std::vector<Change> m_changes;
    std::vector<ZipEntry> m_finishedEntries;
};

} // namespace TestSupport
