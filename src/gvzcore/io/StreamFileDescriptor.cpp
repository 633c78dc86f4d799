/*
 * Implements a descriptor on a C runtime FILE, so written bytes may wait in the runtime's buffer
 * until flush() or close. An open file is one whose m_stream is set; the transfers, size() and
 * flush() reach it through stream(), which throws when it is not.
 */
#include "gvzcore/io/StreamFileDescriptor.h"

#include "gvzcore/Exception.h"

namespace GVZCore {

GVZStreamFileDescriptor::GVZStreamFileDescriptor(GVZFile file, GVZString mode) noexcept
    : GVZFileDescriptor(std::move(file)), m_mode(std::move(mode))
{}

void GVZStreamFileDescriptor::open()
{
    if (m_stream)
        throw GVZIOException(u"File already open");
    // Held in a local until the size is known, so a failure there leaves the descriptor closed and
    // open() can be called again.
    StdioFile opened = _wfopen(file().name().view().data(), m_mode.view().data());
    if (!opened)
        throw GVZIOException(u"Failed to open file");
    const auto size = GetFileSize(*opened);
    if (!size)
        throw GVZIOException(u"Failed to stat file");
    m_stream = std::move(opened);
    m_size = *size;
}

void GVZStreamFileDescriptor::close()
{
    m_stream.reset();
}

std::size_t GVZStreamFileDescriptor::size() const
{
    // Called only for its check, since m_size keeps its value after close().
    stream();
    // Later writes do not change this: a file opened empty still reports 0 after 100 bytes are
    // written.
    return m_size;
}

std::size_t GVZStreamFileDescriptor::read(void* buffer, std::size_t bytes)
{
    std::size_t count = 0;
    if (!ReadFile(stream(), buffer, bytes, &count))
        throw GVZIOException(u"File read error");
    return count;
}

std::int32_t GVZStreamFileDescriptor::seek(SeekOrigin origin, std::int32_t offset)
{
    // Taken before the move, as the former position is what the caller gets back.
    const long before = std::ftell(&stream());
    // SeekOrigin's 0, 1 and 2 equal SEEK_SET, SEEK_CUR and SEEK_END.
    if (std::fseek(&stream(), offset, static_cast<int>(origin)) != 0)
        throw GVZIOException(u"Failed to seek");
    return static_cast<std::int32_t>(before);
}

std::size_t GVZStreamFileDescriptor::write(const void* buffer, std::size_t bytes)
{
    std::size_t count = 0;
    if (!WriteFile(stream(), buffer, bytes, &count))
        throw GVZIOException(u"File write error");
    return count;
}

void GVZStreamFileDescriptor::flush()
{
    if (std::fflush(&stream()) != 0)
        throw GVZIOException(u"File flush error");
}

std::FILE& GVZStreamFileDescriptor::stream(const std::source_location& where) const
{
    if (!m_stream)
        throw GVZIOException(u"No file currently open", where);
    return *m_stream;
}

} // namespace GVZCore
