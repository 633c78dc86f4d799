/*
 * Encodes each written buffer and hands the result to the chained stream. Both write() methods
 * fetch that stream first and share one template, which measures, enlarges a work string kept
 * between writes, encodes and forwards.
 */
#include "gvzcore/xml/EncodingOutputStream.h"

#include "gvzcore/ansi/String.h"

namespace GVZCore {
namespace {

/// Measures, encodes into `work`, and writes the result without its terminator.
template <class In, class Out>
std::size_t encodeInto(GVZOutputStream& sink, std::size_t (*encode)(const In*, std::size_t, Out*, std::size_t),
                       const void* buffer, std::size_t bytes, std::basic_string<Out>& work)
{
    const auto* text = static_cast<const In*>(buffer);
    // Sizes are in bytes but room is in characters, one of them spare: 10 bytes of wide text that
    // measure 30 give 30 / 2 + 1 = 16.
    const std::size_t room = std::max(encode(text, bytes, nullptr, 0), bytes) / sizeof(Out) + 1;
    // The work string never shrinks here, so it may be longer than the result; the count from the
    // second encode decides what is written.
    if (work.size() < room)
        allocating(u"Failed to allocate buffer", [&] { work.resize(room); });
    return sink.write(work.data(), encode(text, bytes, work.data(), work.size() * sizeof(Out)));
}

} // namespace

void EncodingOutputStream::flush()
{
    if (!m_chained)
        throw GVZNullPointerException(u"No stream to flush");
    m_chained->flush();
}

GVZOutputStream& EncodingOutputStream::chained(const std::source_location& where) const
{
    if (!m_chained)
        throw GVZNullPointerException(u"No stream to write to", where);
    return *m_chained;
}

std::size_t GVZXMLEncodingOutputStream::write(const void* buffer, std::size_t bytes)
{
    return m_wideInput ? encodeInto<char16_t>(chained(), GVZString::EncodeXML, buffer, bytes, m_wideWork)
                       : encodeInto<char>(chained(), GVZString::EncodeXML, buffer, bytes, m_narrowWork);
}

std::size_t GVZUTF8EncodingOutputStream::write(const void* buffer, std::size_t bytes)
{
    return encodeInto(chained(), GVZString::EncodeUTF8, buffer, bytes, m_work);
}

} // namespace GVZCore
