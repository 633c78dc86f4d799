#pragma once

#include "gvzcore/io/Stream.h"
#include "gvzcore/zip/Cipher.h"

#include <memory>
#include <source_location>

namespace GVZCore {

/// Undoes the traditional zip cipher on a stream that has no encryption header. A wrong key gives wrong bytes, not an
/// error. Reading or seeking without a source is a GVZIllegalStateException.
class GVZDecryptingInputStream : public GVZInputStream
{
public:
    /// For a package resource, `keyString` is the password's getUTF8().
    GVZDecryptingInputStream(std::unique_ptr<GVZInputStream> source, std::string_view keyString) noexcept;

    std::size_t available() const override;
    std::size_t read(void* buffer, std::size_t bytes) override;
    /// Moves the source and leaves the keys as they are.
    std::int32_t seek(SeekOrigin origin, std::int32_t offset) override;

private:
    GVZInputStream& source(const std::source_location& where = std::source_location::current()) const;

    std::unique_ptr<GVZInputStream> m_source;
    tZipKeys m_keys;
};

} // namespace GVZCore
