#pragma once

#include "gvzcore/io/FileDescriptor.h"
#include "platform/windows/StdioFile.h"

#include <source_location>

namespace GVZCore {

/// A local file over the C runtime's buffered streams. Every failure, and any use while closed, is a GVZIOException.
class GVZStreamFileDescriptor : public GVZFileDescriptor
{
public:
    /// `mode` is that of fopen, such as "rb".
    GVZStreamFileDescriptor(GVZFile file, GVZString mode) noexcept;

    void open() override;
    /// Only flush() reports that buffered bytes could not be written.
    void close() override;
    /// The size that the file had when it was opened.
    std::size_t size() const override;
    std::size_t read(void* buffer, std::size_t bytes) override;
    std::int32_t seek(SeekOrigin origin, std::int32_t offset) override;
    std::size_t write(const void* buffer, std::size_t bytes) override;
    void flush() override;

private:
    std::FILE& stream(const std::source_location& where = std::source_location::current()) const;

    StdioFile m_stream;
    std::size_t m_size = 0;
    GVZString m_mode;
};

} // namespace GVZCore
