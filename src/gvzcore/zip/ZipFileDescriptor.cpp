/*
 * Keeps the open or closed state of a zip archive and hands out its entries. open() builds one
 * unchanging ZipArchive from the given stream or from the file, and whatever needs an entry gets
 * it through archive(), which throws while none is open. Each lookup works on a reader or stream
 * of its own, so the shared archive is only read. close() drops just this descriptor's reference;
 * duplicates and entry streams were handed theirs.
 */
#include "gvzcore/zip/ZipFileDescriptor.h"

#include "gvzcore/io/FileInputStream.h"
#include "gvzcore/zip/ZipReader.h"

namespace GVZCore {

GVZZipFileDescriptor::GVZZipFileDescriptor(GVZFile file, Mode mode) noexcept
    : GVZFileDescriptor(std::move(file)), m_mode(mode)
{}

GVZZipFileDescriptor::GVZZipFileDescriptor(MaybeOwned<GVZInputStream> stream) : GVZFileDescriptor(GVZFile())
{
    // Checked before the move. From here on a set m_stream keeps open() from turning to file(),
    // which is empty here.
    if (!stream)
        throw GVZInvalidArgumentException(u"No stream provided");
    m_stream =
        allocating(u"Failed to allocate zip archive", [&] { return std::make_shared<ZipSource>(std::move(stream)); });
}

GVZZipFileDescriptor::~GVZZipFileDescriptor()
{
    _notifyOwnersOfDeletion();
}

void GVZZipFileDescriptor::open()
{
    if (m_mode != Mode::kUnzip)
        throw GVZNotImplementedException(u"Zip archives can only be read");
    if (m_archive)
        return;
    // Assigned only once the directory has been read, so a throw leaves the descriptor closed.
    m_archive = allocating(u"Failed to allocate zip archive", [this] {
        return std::make_shared<const ZipArchive>(
            m_stream ? m_stream : std::make_shared<ZipSource>(GVZFileInputStream::Open(file())));
    });
}

void GVZZipFileDescriptor::close()
{
    // m_stream stays, so a descriptor over a stream can be opened again.
    m_archive.reset();
    m_encryption = Encryption::kUnknown;
}

std::size_t GVZZipFileDescriptor::size() const
{
    return archive()->sourceBytes();
}

std::unique_ptr<GVZZipFileDescriptor> GVZZipFileDescriptor::duplicate() const
{
    // m_encryption is not carried over: the copy answers kUnknown until its own locate() finds an
    // entry.
    auto other = allocate<GVZZipFileDescriptor>(u"Failed to allocate zip descriptor", file(), m_mode);
    other->m_stream = m_stream;
    other->m_archive = m_archive;
    return other;
}

bool GVZZipFileDescriptor::locate(const GVZString& name)
{
    ZipReader reader(*archive());
    if (reader.zipLocateFile(name) != ZipResult::kOK)
        return false;
    // Leaves the entry just found, since encryption() speaks of the archive's first one. A miss
    // has returned above and keeps the earlier answer.
    if (reader.zipGoToFirstFile() == ZipResult::kOK)
        m_encryption = reader.zipGetCurrentFileInfo()->encrypted() ? Encryption::kEncrypted : Encryption::kNotEncrypted;
    return true;
}

std::unique_ptr<GVZUnzippingInputStream> GVZZipFileDescriptor::unzip(const GVZString& name,
                                                                     const GVZString& password) const
{
    auto stream = allocate<GVZUnzippingInputStream>(u"Failed to allocate unzipping reader stream", archive());
    stream->open(name, password);
    return stream;
}

std::unique_ptr<GVZUnzippingInputStream> GVZZipFileDescriptor::unzipIfPresent(const GVZString& name,
                                                                              const GVZString& password) const
{
    auto stream = allocate<GVZUnzippingInputStream>(u"Failed to allocate unzipping reader stream", archive());
    if (!stream->openIfPresent(name, password))
        return nullptr;
    return stream;
}

const std::shared_ptr<const ZipArchive>& GVZZipFileDescriptor::archive(const std::source_location& where) const
{
    // The default argument is evaluated at the call, so the exception names the method that needed
    // the archive.
    if (!m_archive)
        throw GVZIOException(u"No archive open for unzipping", where);
    return m_archive;
}

} // namespace GVZCore
