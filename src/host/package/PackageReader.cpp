/*
 * Reads the entries of one package through a single zip descriptor, which the constructors
 * allocate. Both extract() and openZipDescriptor() reach it through archive(), which makes sure
 * that it has been opened.
 */
#include "host/package/PackageReader.h"

#include "gvzcore/zip/ZipFileDescriptor.h"

namespace Host {

using namespace GVZCore;

PackageReader::PackageReader(const GVZFile& file, GVZString password)
    : GVZPackageReader(file, std::move(password)),
      m_archive(allocate<GVZZipFileDescriptor>(u"Failed to allocate zip descriptor", file))
{}

PackageReader::PackageReader(GVZInputStream& stream, GVZString password)
    : GVZPackageReader(stream, std::move(password)),
      m_archive(allocate<GVZZipFileDescriptor>(u"Failed to allocate zip descriptor", stream))
{}

// Defined here because unique_ptr needs the complete descriptor type to delete it.
PackageReader::~PackageReader() = default;

std::unique_ptr<GVZInputStream> PackageReader::extract(const GVZString& name, bool /*cache*/)
{
    return archive().unzipIfPresent(name, password());
}

std::unique_ptr<GVZZipFileDescriptor> PackageReader::openZipDescriptor()
{
    return archive().duplicate();
}

const GVZZipFileDescriptor& PackageReader::archive()
{
    // Keeps two threads from opening the archive at once. It is released on return, so it does not
    // cover the extraction.
    const std::lock_guard guard(m_opening);
    m_archive->open();
    return *m_archive;
}

} // namespace Host
