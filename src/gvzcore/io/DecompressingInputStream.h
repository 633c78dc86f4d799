#pragma once

#include "gvzcore/io/Stream.h"

#include <memory>
#include <source_location>

namespace GVZCore {

/// Inflates raw deflate data. Data that is corrupt, or stops in the middle of a block, is a GVZZlibDataException; the
/// stream looks ahead, so that may show before the damage is reached. Once a read has thrown, every later one does.
class GVZDecompressingInputStream : public GVZInputStream
{
public:
    /// Without a source, reading and asking what is available are a GVZIOException.
    explicit GVZDecompressingInputStream(std::unique_ptr<GVZInputStream> source);
    ~GVZDecompressingInputStream() override;

    std::size_t available() const override;
    std::size_t read(void* buffer, std::size_t bytes) override;
    /// Throws GVZNotImplementedException.
    std::int32_t seek(SeekOrigin origin, std::int32_t offset) override;

private:
    class Decoder;

    Decoder& decoder(const std::source_location& where = std::source_location::current()) const;

    std::unique_ptr<Decoder> m_decoder;
};

} // namespace GVZCore
