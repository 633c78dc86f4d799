/*
 * Decrypts bytes in the caller's own buffer as they are read from the source. The keys change with
 * every byte decrypted, so the result is right only when bytes are read in order from where the
 * keys started.
 */
#include "gvzcore/io/DecryptingInputStream.h"

#include "gvzcore/Exception.h"
#include "gvzcore/io/ReadFully.h"

namespace GVZCore {

GVZDecryptingInputStream::GVZDecryptingInputStream(std::unique_ptr<GVZInputStream> source,
                                                   std::string_view keyString) noexcept
    : m_source(std::move(source)), m_keys(zipInitKeys(keyString))
{}

std::size_t GVZDecryptingInputStream::available() const
{
    // The cipher keeps the length, so the source's figure holds; without a source this gives 0 and
    // does not throw.
    return m_source ? m_source->available() : 0;
}

std::size_t GVZDecryptingInputStream::read(void* buffer, std::size_t bytes)
{
    const std::size_t count = readWithin(source(), buffer, bytes);
    // Only the bytes delivered may go through the cipher, as more would advance the keys too far.
    zipDecryptBuffer(buffer, count, m_keys);
    return count;
}

std::int32_t GVZDecryptingInputStream::seek(SeekOrigin origin, std::int32_t offset)
{
    return source().seek(origin, offset);
}

GVZInputStream& GVZDecryptingInputStream::source(const std::source_location& where) const
{
    if (!m_source)
        throw GVZIllegalStateException(u"An input stream has not been linked to the Decrypting stream.", where);
    return *m_source;
}

} // namespace GVZCore
