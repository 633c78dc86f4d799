/*
 * Inflates a zlib stream embedded in the context's data. decompress() repeats step() until the
 * request is filled or a step stops it, and step() turns each zlib status into an action, fetching
 * input when none is left. At the end of the stream, unread input goes back to the context and its
 * compression mode is turned off.
 */
#include "k2dtoolkit/ZLib_DeCompressor.h"

#include "k2dtoolkit/Dictionary.h"
#include "k2dtoolkit/Stream_Context.h"

namespace {

KT_Result resultOfSetup(int status) noexcept
{
    if (status == Z_OK)
        return KT_Result::Success;
    return status == Z_MEM_ERROR ? KT_Result::Out_Of_Memory : KT_Result::Internal_Error;
}

} // namespace

KT_ZLib_DeCompressor::~KT_ZLib_DeCompressor()
{
    inflateEnd(&m_stream); // harmless on a stream that never started
}

KT_Result KT_ZLib_DeCompressor::start()
{
    m_stream.next_in = m_input.data();
    return resultOfSetup(inflateInit2(&m_stream, MAX_WBITS));
}

KT_Result KT_ZLib_DeCompressor::decompress(int count, int& produced, unsigned char* destination)
{
    m_stream.next_out = destination;
    m_stream.avail_out = static_cast<uInt>(std::max(count, 0));
    produced = 0;
    KT_Result result;
    while (result == KT_Result::Success && produced < count) {
        result = step();
        produced = count - static_cast<int>(m_stream.avail_out);
    }
    return produced > 0 ? result.as_progress() : result;
}

KT_Result KT_ZLib_DeCompressor::step()
{
    switch (inflate(&m_stream, Z_SYNC_FLUSH)) {
    case Z_OK:
        return KT_Result::Success;
    case Z_BUF_ERROR:
        // zlib could make no progress. decompress() steps only while there is room for output, so
        // the lack should be of input.
        return m_stream.avail_in == 0 ? refill() : KT_Result(KT_Result::Internal_Error);
    case Z_NEED_DICT: {
        const auto dictionary = KT_Dictionary::for_zlib();
        const int status = inflateSetDictionary(&m_stream, dictionary.data(), static_cast<uInt>(dictionary.size()));
        return resultOfSetup(status);
    }
    case Z_STREAM_END:
        return finish();
    case Z_DATA_ERROR:
        return KT_Result::Corrupt_Data;
    case Z_MEM_ERROR:
        return KT_Result::Out_Of_Memory;
    default:
        return KT_Result::Internal_Error;
    }
}

KT_Result KT_ZLib_DeCompressor::refill()
{
    int delivered = 0;
    // Goes to the raw actions, because the context's read() would come back to this decompressor
    // for its bytes.
    const KT_Result result =
        m_context.actions().read(m_context, static_cast<int>(m_input.size()), delivered, m_input.data());
    m_stream.next_in = m_input.data();
    m_stream.avail_in = static_cast<uInt>(delivered);
    return delivered > 0 && result.is_sound() ? KT_Result() : result.as_shortfall();
}

KT_Result KT_ZLib_DeCompressor::finish()
{
    // If the stream ends after 300 of 512 bytes, the other 212 go back, and the run's closing mark
    // is looked for at their front. The mode changes last, so a failure here leaves it on.
    KT_RETURN_IF_FAILED(m_context.keep_leftover(static_cast<int>(m_stream.avail_in), m_stream.next_in));
    m_context.set_decompression_mode(KT_Stream_Context::kNo_Compression);
    return KT_Result::Compressed_Run_Ended;
}
