#pragma once

#include "gvzcore/io/FileDescriptor.h"
#include "platform/windows/File.h"

#include <source_location>

namespace GVZCore {

/// A local file over the platform's unbuffered handles. Every failure, and any use while closed, is a GVZIOException.
class GVZStandardFileDescriptor : public GVZFileDescriptor
{
public:
    /// `access` and `disposition` are those of CreateFileW().
    GVZStandardFileDescriptor(GVZFile file, std::uint32_t access, std::uint32_t disposition) noexcept;

    void open() override;
    void close() override;
    std::size_t size() const override;
    std::size_t read(void* buffer, std::size_t bytes) override;
    std::int32_t seek(SeekOrigin origin, std::int32_t offset) override;
    std::size_t write(const void* buffer, std::size_t bytes) override;
    void flush() override {}

private:
    void requireOpen(const std::source_location& where = std::source_location::current()) const;

    FileHandle m_handle;
    std::uint32_t m_access;
    std::uint32_t m_disposition;
};

} // namespace GVZCore
