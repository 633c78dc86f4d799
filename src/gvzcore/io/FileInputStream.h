#pragma once

#include "gvzcore/io/FileDescriptor.h"

#include <memory>
#include <optional>
#include <source_location>

namespace GVZCore {

/// Reads a file through a descriptor that it owns. Use without one is a GVZInvalidArgumentException.
class GVZFileInputStream : public GVZInputStream
{
public:
    /// A stream at the start of an existing file. Throws GVZIOException when that cannot be opened.
    static std::unique_ptr<GVZFileInputStream> Open(const GVZFile& file);

    /// Takes an open descriptor that stands at the start of its file.
    void attach(std::unique_ptr<GVZFileDescriptor> descriptor);

    std::size_t available() const override;
    std::size_t read(void* buffer, std::size_t bytes) override;
    std::int32_t seek(SeekOrigin origin, std::int32_t offset) override;

private:
    GVZFileDescriptor& attached(const std::source_location& where = std::source_location::current()) const;

    std::unique_ptr<GVZFileDescriptor> m_descriptor;
    std::uint64_t m_position = 0; // in full, which the descriptor's seek gives only in its low 32 bits
    mutable std::optional<std::size_t> m_available; // unknown after a seek, until someone asks
};

} // namespace GVZCore
