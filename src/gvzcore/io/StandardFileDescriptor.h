#pragma once

#include "gvzcore/io/FileDescriptor.h"
#include "platform/windows/File.h"

#include <memory>
#include <source_location>

namespace GVZCore {

/// A local file over the platform's unbuffered handles. Every failure, and any use while closed, is a GVZIOException.
class GVZStandardFileDescriptor : public GVZFileDescriptor
{
public:
    /// `access` and `disposition` are those of CreateFileW().
    GVZStandardFileDescriptor(GVZFile file, std::uint32_t access, std::uint32_t disposition) noexcept;

    /// Another descriptor, open on the file that this one holds open, whatever its name leads to by now: with the same
    /// access, and a position of its own at the start of the file. The file does not have to exist under its name.
    std::unique_ptr<GVZStandardFileDescriptor> duplicate() const;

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
