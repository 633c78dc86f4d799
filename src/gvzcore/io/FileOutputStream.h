/*
 * Forwards writes and flushes to a descriptor that the caller has already opened. It keeps no
 * bytes or position of its own, so counts and failures are the descriptor's.
 */
#pragma once

#include "gvzcore/Memory.h"
#include "gvzcore/io/FileDescriptor.h"

namespace GVZCore {

/// Writes a file through an open descriptor. Use without one is a GVZInvalidArgumentException.
class GVZFileOutputStream : public GVZOutputStream
{
public:
    // A descriptor that is only borrowed must outlive the stream, as GVZTempFile ensures by
    // destroying its stream first.
    explicit GVZFileOutputStream(MaybeOwned<GVZFileDescriptor> descriptor = {}) noexcept
        : m_descriptor(std::move(descriptor))
    {}

    void flush() override { attached().flush(); }
    std::size_t write(const void* buffer, std::size_t bytes) override { return attached().write(buffer, bytes); }

    // Gives null when nothing is attached, where flush() and write() throw.
    GVZFileDescriptor* descriptor() const noexcept { return m_descriptor.get(); }

private:
    GVZFileDescriptor& attached(const std::source_location& where = std::source_location::current()) const
    {
        if (!m_descriptor)
            throw GVZInvalidArgumentException(u"No file currently attached", where);
        return *m_descriptor;
    }

    MaybeOwned<GVZFileDescriptor> m_descriptor;
};

} // namespace GVZCore
