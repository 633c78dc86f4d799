/*
 * Implements a descriptor directly on platform file handles, with no buffer in between. The
 * constructor only records how to open the file; open() or duplicate() supplies the handle. The
 * other operations, except open(), close() and the empty flush(), first call requireOpen(), whose
 * exception carries the caller's location.
 */
#include "gvzcore/io/StandardFileDescriptor.h"

#include "gvzcore/Exception.h"
#include "gvzcore/Memory.h"

namespace GVZCore {

GVZStandardFileDescriptor::GVZStandardFileDescriptor(GVZFile file, std::uint32_t access,
                                                     std::uint32_t disposition) noexcept
    : GVZFileDescriptor(std::move(file)), m_access(access), m_disposition(disposition)
{}

std::unique_ptr<GVZStandardFileDescriptor> GVZStandardFileDescriptor::duplicate() const
{
    requireOpen();
    // The copy records OPEN_EXISTING whatever this descriptor used, because the file is already
    // there: with CREATE_NEW, a later open() on the copy would fail.
    auto copy = allocate<GVZStandardFileDescriptor>(u"Failed to allocate new standard file descriptor", file(),
                                                    m_access, OPEN_EXISTING);
    copy->m_handle = DuplicateHandle(m_handle);
    if (!copy->m_handle)
        throw GVZIOException(u"Failed to open file");
    return copy;
}

void GVZStandardFileDescriptor::open()
{
    if (m_handle)
        throw GVZIOException(u"File already open");
    // CreateFileW() gets a pointer without a length, so the name's characters must end in a null.
    m_handle = CreateFileW(file().name().view().data(), m_access, m_disposition);
    if (!m_handle)
        throw GVZIOException(u"Failed to open file");
}

void GVZStandardFileDescriptor::close()
{
    CloseHandle(m_handle);
}

std::size_t GVZStandardFileDescriptor::size() const
{
    requireOpen();
    // Asked anew on each call, so growth of the file shows, unlike in GVZStreamFileDescriptor.
    const auto size = GetFileSize(m_handle);
    if (!size)
        throw GVZIOException(u"Failed to stat file");
    return *size;
}

std::size_t GVZStandardFileDescriptor::read(void* buffer, std::size_t bytes)
{
    requireOpen();
    std::size_t count = 0;
    // Only a failed call throws; a short or zero count goes back to the caller as it is.
    if (!ReadFile(m_handle, buffer, bytes, &count))
        throw GVZIOException(u"File read error");
    return count;
}

std::int32_t GVZStandardFileDescriptor::seek(SeekOrigin origin, std::int32_t offset)
{
    requireOpen();
    // A move by 0 from the current position reads that position, which must happen before the real
    // move.
    const auto before = SetFilePointer(m_handle, 0, FILE_CURRENT);
    // The cast works because SeekOrigin's 0, 1 and 2 equal FILE_BEGIN, FILE_CURRENT and FILE_END.
    if (!before || !SetFilePointer(m_handle, offset, static_cast<std::uint32_t>(origin)))
        throw GVZIOException(u"Failed to seek");
    // Keeps the low 32 bits: a former position of 4294967301 is returned as 5.
    return static_cast<std::int32_t>(*before);
}

std::size_t GVZStandardFileDescriptor::write(const void* buffer, std::size_t bytes)
{
    requireOpen();
    std::size_t count = 0;
    if (!WriteFile(m_handle, buffer, bytes, &count))
        throw GVZIOException(u"File write error");
    return count;
}

void GVZStandardFileDescriptor::requireOpen(const std::source_location& where) const
{
    if (!m_handle)
        throw GVZIOException(u"No file currently open", where);
}

} // namespace GVZCore
