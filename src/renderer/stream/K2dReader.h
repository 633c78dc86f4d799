#pragma once

#include "k2dtoolkit/Stream_Context.h"
#include "renderer/stream/OpcodeScanner.h"

#include <cstdint>
#include <string_view>

namespace Renderer {

class PageBuilder;
class ResourceBytes;

/// Reads one K2D stream in bounded memory. It follows the header and the compressed runs itself, and hands the other
/// opcodes to a page builder.
class K2dReader final : private KT_Stream_Context, private OpcodeScanner::Handler
{
public:
    /// What the compressed runs of one stream may expand to. Beyond it the rest of the stream is passed over.
    static constexpr std::uint64_t kMaxExpandedBytes = std::uint64_t{2} << 30;

    /// Borrows both.
    K2dReader(ResourceBytes& bytes, PageBuilder& builder) noexcept;

    /// Reads until the bytes end or stop; returns how many could not be followed.
    std::uint64_t readToEnd();

private:
    static KT_Result readRaw(KT_Stream_Context& context, int count, int& delivered, void* destination);

    bool knows(std::string_view name) const override;
    bool follow(std::string_view name, Operands& operands) override;
    bool followHeader(Operands& operands);
    bool openRun(Operands& operands) noexcept;

    ResourceBytes& m_bytes;
    PageBuilder& m_builder;
    OpcodeScanner m_scanner{*this};
    std::string_view m_raw; // what the context has not taken of the current block
    bool m_inRun = false;   // until the last bytes of a run have been scanned
    bool m_hasHeader = false;
};

} // namespace Renderer
