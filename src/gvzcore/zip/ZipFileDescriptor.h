#pragma once

#include "gvzcore/Memory.h"
#include "gvzcore/Owner.h"
#include "gvzcore/io/FileDescriptor.h"
#include "gvzcore/zip/UnzippingInputStream.h"

#include <atomic>

namespace GVZCore {

class ZipArchive;
class ZipSource;

/// A zip archive, whose entries are read by name. Names are case-sensitive; leading separators do not count, and "/"
/// and "\" are the same. Other data may precede the archive.
///
/// Once it is open, any number of threads may locate and unzip at the same time. Entry streams are independent of one
/// another and keep the archive's bytes reachable, so they may outlive the descriptor. Looking for an entry while the
/// descriptor is closed is a GVZIOException.
class GVZZipFileDescriptor : public GVZFileDescriptor, public GVZOwnable
{
public:
    enum class Mode : std::int32_t
    {
        kUnzip = -2,
        /// Names an archive that is to be written, which this library cannot open.
        kZip = -1,
    };

    enum class Encryption : std::int32_t
    {
        kEncrypted = 0,
        kNotEncrypted = 1,
        kUnknown = 2,
    };

    explicit GVZZipFileDescriptor(GVZFile file, Mode mode = Mode::kUnzip) noexcept;
    /// Over a stream that can seek and knows its exact size. A borrowed one must outlive every entry stream, and
    /// nobody else may use it while an entry is being opened or read; its position means nothing in between.
    explicit GVZZipFileDescriptor(MaybeOwned<GVZInputStream> stream);
    ~GVZZipFileDescriptor() override;

    /// Reads the central directory, unless the archive is open already. Throws GVZIOException for what is no zip
    /// archive, is damaged, or has 4 GiB or more.
    void open() override;
    void close() override;
    /// The size of the file or stream.
    std::size_t size() const override;

    /// Another descriptor of the same archive, without owners. It is open when this one is, and shares the directory
    /// instead of reading it again.
    std::unique_ptr<GVZZipFileDescriptor> duplicate() const;

    /// Whether there is such an entry. Finding one settles encryption().
    bool locate(const GVZString& name);

    /// Opens an entry for reading. Throws GVZIOException when there is no such entry or its header is damaged; a wrong
    /// password shows on reading. The key of a marked entry derives from `name` exactly as it is spelled here.
    std::unique_ptr<GVZUnzippingInputStream> unzip(const GVZString& name, const GVZString& password = {}) const;
    /// The same, but null when there is no such entry.
    std::unique_ptr<GVZUnzippingInputStream> unzipIfPresent(const GVZString& name,
                                                            const GVZString& password = {}) const;

    Mode mode() const noexcept { return m_mode; }
    /// Whether the archive's first entry is encrypted; unknown until locate() has found an entry.
    Encryption encryption() const noexcept { return m_encryption; }

private:
    const std::shared_ptr<const ZipArchive>&
    archive(const std::source_location& where = std::source_location::current()) const;

    Mode m_mode = Mode::kUnzip;
    std::shared_ptr<ZipSource> m_stream; // null for a file
    std::shared_ptr<const ZipArchive> m_archive;
    std::atomic<Encryption> m_encryption = Encryption::kUnknown;
};

} // namespace GVZCore
