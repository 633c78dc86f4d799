#include "renderer/stream/K2dReader.h"

#include "renderer/stream/PageBuilder.h"
#include "renderer/stream/ResourceBytes.h"

#include <array>
#include <new>

namespace Renderer {
namespace {

constexpr std::string_view kHeader = "K2D";
constexpr std::string_view kCompressed = "Compressed";

constexpr int kAssumedMajorVersion = 6;

/// The value of two decimal digits; -1 for anything else.
int twoDigits(std::string_view text) noexcept
{
    return text.find_first_not_of("0123456789") == std::string_view::npos ? (text[0] - '0') * 10 + (text[1] - '0') : -1;
}

} // namespace

K2dReader::K2dReader(ResourceBytes& bytes, PageBuilder& builder) noexcept
    : KT_Stream_Context({.read = readRaw}), m_bytes(bytes), m_builder(builder)
{
    set_version(kAssumedMajorVersion, 0);
}

std::uint64_t K2dReader::readToEnd()
{
    std::array<char, 4096> plain;
    std::uint64_t expanded = 0;
    while (!m_bytes.stopped()) {
        const bool fromRun = m_inRun;
        int delivered = 0;
        const KT_Result result = compressed_read(static_cast<int>(plain.size()), delivered, plain.data());
        if (result == KT_Result::Out_Of_Memory)
            throw std::bad_alloc();
        m_scanner.scan({plain.data(), static_cast<std::size_t>(delivered)});

        expanded += fromRun ? delivered : 0;
        if (!result.is_sound() || expanded > kMaxExpandedBytes)
            break;
        if (fromRun && !in_compressed_run()) {
            m_inRun = false;
        } else if (delivered == 0 && m_raw.empty()) {
            m_raw = m_bytes.next();
            if (m_raw.empty())
                break;
        }
    }
    // After a damaged run nothing tells where plain bytes begin again.
    m_scanner.abandonOpcode();
    return m_scanner.passedOver() + m_raw.size() + m_bytes.skipToEnd();
}

// No delivery goes beyond a byte that could open or close a run. So the context never holds bytes that belong to the
// other side of that border, and one read never mixes the two.
KT_Result K2dReader::readRaw(KT_Stream_Context& context, int count, int& delivered, void* destination)
{
    auto& self = static_cast<K2dReader&>(context);
    delivered = 0;
    if (self.m_raw.empty() || self.m_inRun != self.in_compressed_run())
        return KT_Result::Waiting_For_Data;

    std::string_view piece = self.m_raw.substr(0, count);
    if (const std::size_t border = piece.find(self.m_inRun ? '}' : ')'); border != std::string_view::npos)
        piece = piece.substr(0, border + 1);
    delivered = static_cast<int>(piece.copy(static_cast<char*>(destination), piece.size()));
    self.m_raw.remove_prefix(piece.size());
    return KT_Result::Success;
}

bool K2dReader::knows(std::string_view name) const
{
    return name == kHeader || name == kCompressed || PageBuilder::knows(name);
}

bool K2dReader::follow(std::string_view name, Operands& operands)
{
    // What a run expands to arrives many opcodes at a time, and a report of an earlier one may have stopped the read.
    if (m_bytes.stopped())
        return false;
    if (name == kHeader)
        return followHeader(operands);
    if (name == kCompressed)
        return openRun(operands);
    return m_builder.follow(name, operands);
}

bool K2dReader::followHeader(Operands& operands)
{
    constexpr std::string_view kForm = "V06.00";
    const std::string_view word = operands.word();
    if (m_hasHeader || !operands.complete() || word.size() != kForm.size() || word[0] != 'V' || word[3] != '.')
        return false;
    const int major = twoDigits(word.substr(1, 2));
    const int minor = twoDigits(word.substr(4, 2));
    if (major < 0 || minor < 0)
        return false;
    m_hasHeader = true;
    set_version(major, minor);
    m_builder.checkVersion(major, minor);
    return true;
}

bool K2dReader::openRun(Operands& operands) noexcept
{
    const std::string_view form = operands.word();
    if (m_inRun || !operands.complete() || (form != "zlib" && form != "lz"))
        return false;
    set_decompression_mode(form == "zlib" ? kZLib_Compression : kLZ_Compression);
    m_inRun = true;
    return true;
}

} // namespace Renderer
