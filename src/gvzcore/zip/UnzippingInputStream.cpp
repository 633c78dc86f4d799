/*
 * Delivers the unpacked bytes of one archive entry at a time. Opening locates the entry by name in
 * a new ZipReader, opens it with the password and only then keeps that reader in m_entry, which
 * reading and available() rely on and without which they throw. The stream shares ownership of the
 * archive, and also holds a link to a descriptor that either side may end.
 */
#include "gvzcore/zip/UnzippingInputStream.h"

#include "gvzcore/zip/ZipFileDescriptor.h"
#include "gvzcore/zip/ZipReader.h"

namespace GVZCore {

GVZUnzippingInputStream::GVZUnzippingInputStream(std::shared_ptr<const ZipArchive> archive) noexcept
    : m_archive(std::move(archive))
{}

GVZUnzippingInputStream::~GVZUnzippingInputStream()
{
    releaseOwnable(*this, m_descriptor);
}

void GVZUnzippingInputStream::open(const GVZString& name, const GVZString& password)
{
    if (!openIfPresent(name, password))
        throw GVZIOException(u"File not found in archive");
}

bool GVZUnzippingInputStream::openIfPresent(const GVZString& name, const GVZString& password,
                                            const std::source_location& where)
{
    // Dropped before anything can fail, so a missing or damaged entry leaves the stream with none
    // open, not with the former one.
    m_entry.reset();
    if (!m_archive)
        throw GVZIOException(u"No archive open for unzipping", where);

    auto reader = allocate<ZipReader>({u"Failed to allocate unzipping reader stream", where}, *m_archive);
    if (reader->zipLocateFile(name) != ZipResult::kOK)
        return false;
    if (reader->zipOpenCurrentFile(password, name) != ZipResult::kOK)
        throw GVZIOException(u"Failed to open archived file", where);
    m_entry = std::move(reader);
    return true;
}

std::size_t GVZUnzippingInputStream::available() const
{
    return entry().bytesLeft();
}

std::size_t GVZUnzippingInputStream::read(void* buffer, std::size_t bytes)
{
    std::size_t delivered = 0;
    // On failure the count in `delivered` is lost with the exception, though the buffer may have
    // been written to.
    const ZipResult result = entry().zipReadCurrentFile({static_cast<std::uint8_t*>(buffer), bytes}, delivered);
    if (result == ZipResult::kBadPassword)
        throw GVZInvalidPasswordException(u"Bad password provided");
    if (result != ZipResult::kOK)
        throw GVZIOException(u"Internal zip library error occured");
    return delivered;
}

std::int32_t GVZUnzippingInputStream::seek(SeekOrigin, std::int32_t)
{
    throw GVZNotImplementedException(u"Seeking not permitted on this stream");
}

void GVZUnzippingInputStream::linkDescriptor(GVZZipFileDescriptor& descriptor, bool own)
{
    if (own)
        descriptor.own(*this);
    else
        descriptor.addOwner(*this);
    // Set only once the descriptor has taken this owner, so the destructor has no link to release
    // that was never made.
    m_descriptor = &descriptor;
}

void GVZUnzippingInputStream::notifyOwnableDeletion(IGVZOwnable&)
{
    // The descriptor is going away first; forgetting it keeps the destructor from releasing a dead
    // object.
    m_descriptor = nullptr;
}

ZipReader& GVZUnzippingInputStream::entry(const std::source_location& where) const
{
    if (!m_entry)
        throw GVZIOException(u"No file open for unzipping", where);
    return *m_entry;
}

} // namespace GVZCore
