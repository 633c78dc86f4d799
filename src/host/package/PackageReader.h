#pragma once

#include "gvz/package/reader/PackageReader.h"
#include "gvzcore/io/File.h"

#include <mutex>

namespace Host {

/// The viewer's reader of one package, in a file or a stream.
///
/// The archive is opened when its first entry is wanted, and its central directory is read only then. Any number of
/// threads may extract and read entries at the same time, once the package has been identified.
class PackageReader : public GVZToolkit::GVZPackageReader
{
public:
    explicit PackageReader(const GVZCore::GVZFile& file, GVZCore::GVZString password = {});
    /// Borrows a stream that can seek and knows its exact size. Nobody else may use it while the package is open.
    explicit PackageReader(GVZCore::GVZInputStream& stream, GVZCore::GVZString password = {});
    ~PackageReader() override;

    /// Entries are never cached. A wrong password shows on reading.
    std::unique_ptr<GVZCore::GVZInputStream> extract(const GVZCore::GVZString& name, bool cache) override;
    std::unique_ptr<GVZCore::GVZZipFileDescriptor> openZipDescriptor() override;

private:
    const GVZCore::GVZZipFileDescriptor& archive();

    std::mutex m_opening;
    std::unique_ptr<GVZCore::GVZZipFileDescriptor> m_archive;
};

} // namespace Host
