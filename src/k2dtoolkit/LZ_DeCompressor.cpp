#include "k2dtoolkit/LZ_DeCompressor.h"

#include "k2dtoolkit/Dictionary.h"
#include "k2dtoolkit/Stream_Context.h"

#include <algorithm>
#include <cstring>

namespace {

/// From this version on a run starts with the dictionary as its history, and offsets count back from the newest byte.
constexpr int kFirst_Version_With_Dictionary = 23;

} // namespace

KT_Result KT_LZ_DeCompressor::start()
{
    m_offsets_are_distances = m_context.version() >= kFirst_Version_With_Dictionary;
    if (m_offsets_are_distances) {
        const auto dictionary = KT_Dictionary::for_lz();
        std::ranges::copy(dictionary, m_window.begin());
        m_delivered = m_decoded = static_cast<int>(dictionary.size());
    }
    return KT_Result::Success;
}

KT_Result KT_LZ_DeCompressor::decompress(int count, int& produced, unsigned char* destination)
{
    produced = 0;
    KT_Result result;
    while (result == KT_Result::Success && produced < count) {
        slide_window();
        const int wanted = std::min(count - produced, kHistory_Size);
        result = decode(wanted);
        const int ready = std::min(wanted, m_decoded - m_delivered);
        std::memcpy(destination + produced, &m_window[m_delivered], ready);
        m_delivered += ready;
        produced += ready;
    }
    return produced > 0 ? result.as_progress() : result;
}

/// Leaves room for a request of kHistory_Size bytes and the rest of its last token.
void KT_LZ_DeCompressor::slide_window() noexcept
{
    if (m_delivered <= 3 * kHistory_Size)
        return;
    const int dropped = m_decoded - kHistory_Size;
    std::memcpy(m_window.data(), &m_window[dropped], kHistory_Size);
    m_delivered -= dropped;
    m_decoded -= dropped;
}

/// Fails only with less than `wanted` bytes ready, so that no result overtakes the bytes before it.
KT_Result KT_LZ_DeCompressor::decode(int wanted)
{
    const int goal = m_delivered + wanted;
    while (m_decoded < goal) {
        if (m_stage == Stage::Token || m_stage == Stage::Literal_Count)
            KT_RETURN_IF_FAILED(decode_token());
        if (m_stage == Stage::Literals)
            KT_RETURN_IF_FAILED(decode_literals());
        if (m_stage == Stage::Match && m_decoded < goal)
            KT_RETURN_IF_FAILED(decode_match());
    }
    return KT_Result::Success;
}

inline KT_Result KT_LZ_DeCompressor::decode_token()
{
    if (m_stage == Stage::Token) {
        KT_RETURN_IF_FAILED(buffer_input(1));
        const unsigned char token = m_input[m_input_start++];
        if (token == 0) {
            m_context.set_decompression_mode(KT_Stream_Context::kNo_Compression);
            return KT_Result::Compressed_Run_Ended;
        }
        m_match_code = token >> 4;
        m_literal_count = token & 0x0F;
        m_stage = m_literal_count == kExtended ? Stage::Literal_Count : Stage::Literals;
    }
    if (m_stage == Stage::Literal_Count) {
        KT_RETURN_IF_FAILED(buffer_input(1));
        m_literal_count += m_input[m_input_start++];
        m_stage = Stage::Literals;
    }
    return KT_Result::Success;
}

inline KT_Result KT_LZ_DeCompressor::decode_literals()
{
    KT_RETURN_IF_FAILED(buffer_input(1));
    const int count = std::min(m_literal_count, m_input_end - m_input_start);
    // What is held ends by kMost_Input_Held, and the buffer has kStride bytes beyond that.
    if (count <= kStride)
        std::memcpy(&m_window[m_decoded], &m_input[m_input_start], kStride);
    else
        std::memcpy(&m_window[m_decoded], &m_input[m_input_start], count);
    m_input_start += count;
    m_decoded += count;
    m_literal_count -= count;
    if (m_literal_count == 0)
        m_stage = m_match_code == 0 ? Stage::Token : Stage::Match;
    return KT_Result::Success;
}

inline KT_Result KT_LZ_DeCompressor::decode_match()
{
    const int operands = operand_bytes();
    KT_RETURN_IF_FAILED(buffer_input(operands));
    const unsigned char* operand = &m_input[m_input_start];
    const int length = m_match_code + kMatch_Length_Bias + (m_match_code == kExtended ? *operand++ : 0);
    const int offset = operand[0] | operand[1] << 8;

    const int history = std::min(m_decoded, kHistory_Size);
    if (offset >= history)
        return KT_Result::Corrupt_Data;
    const int distance = m_offsets_are_distances ? offset + 1 : history - offset;

    unsigned char* to = &m_window[m_decoded];
    const unsigned char* from = to - distance;
    if (distance >= kStride) {
        for (int done = 0; done < length; done += kStride)
            std::memcpy(to + done, from + done, kStride);
    } else {
        // The match repeats its own output, and each copy doubles what the next one can take.
        for (int done = 0; done < length; done += distance + done)
            std::memcpy(to + done, from, std::min(distance + done, length - done));
    }
    m_decoded += length;
    m_input_start += operands;
    m_match_code = 0;
    m_stage = Stage::Token;
    return KT_Result::Success;
}

/// The bytes that describe the current token's match.
inline int KT_LZ_DeCompressor::operand_bytes() const noexcept
{
    return m_match_code == 0 ? 0 : m_match_code == kExtended ? kMost_Operand_Bytes : 2;
}

inline KT_Result KT_LZ_DeCompressor::buffer_input(int needed)
{
    while (m_input_end - m_input_start < needed) {
        const int held = m_input_end - m_input_start;
        if (held > 0)
            std::memmove(m_input.data(), &m_input[m_input_start], held);

        // The rest of this token and the first byte of the next are certain to come: one read serves a whole token.
        // Held and read together come to `certain` at most, which stays within kMost_Input_Held.
        const int certain = m_literal_count + operand_bytes() + 1;
        int delivered = 0;
        const KT_Result result = m_context.actions().read(m_context, certain - held, delivered, &m_input[held]);
        m_input_start = 0;
        m_input_end = held + delivered;
        if (delivered == 0 || !result.is_sound())
            return result.as_shortfall();
    }
    return KT_Result::Success;
}
