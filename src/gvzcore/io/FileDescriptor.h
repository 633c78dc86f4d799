#pragma once

#include "gvzcore/io/File.h"
#include "gvzcore/io/Stream.h"

namespace GVZCore {

/// The handle on one named file. It starts closed, and closes itself when destroyed. A transfer that a kind of
/// descriptor does not offer throws GVZNotImplementedException.
class GVZFileDescriptor
{
public:
    GVZFileDescriptor(const GVZFileDescriptor&) = delete;
    GVZFileDescriptor& operator=(const GVZFileDescriptor&) = delete;
    virtual ~GVZFileDescriptor() = default;

    virtual void open() = 0;
    /// Does nothing when closed.
    virtual void close() = 0;
    virtual std::size_t size() const = 0;
    /// Delivers fewer bytes than asked only at the end of the file.
    virtual std::size_t read(void* buffer, std::size_t bytes);
    /// Returns the low 32 bits of the position held before the move.
    virtual std::int32_t seek(SeekOrigin origin, std::int32_t offset);
    virtual std::size_t write(const void* buffer, std::size_t bytes);
    virtual void flush();

    const GVZFile& file() const noexcept { return m_file; }

protected:
    explicit GVZFileDescriptor(GVZFile file) noexcept : m_file(std::move(file)) {}

private:
    GVZFile m_file;
};

} // namespace GVZCore
