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
        m_delivered = m_cursor.decoded = static_cast<int>(dictionary.size());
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
        const int ready = std::min(wanted, m_cursor.decoded - m_delivered);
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
    const int dropped = m_cursor.decoded - kHistory_Size;
    std::memcpy(m_window.data(), &m_window[dropped], kHistory_Size);
    m_delivered -= dropped;
    m_cursor.decoded -= dropped;
}

KT_Result KT_LZ_DeCompressor::decode(int wanted)
{
    Cursor at = m_cursor;
    const KT_Result result = decode(at, m_delivered + wanted);
    m_cursor = at;
    return result;
}

/// Fails only with fewer bytes than `goal` decoded, so that no result overtakes the bytes before it.
inline KT_Result KT_LZ_DeCompressor::decode(Cursor& at, int goal)
{
    while (at.decoded < goal) {
        if (at.stage == Stage::Token || at.stage == Stage::Literal_Count)
            KT_RETURN_IF_FAILED(decode_token(at));
        if (at.stage == Stage::Literals)
            KT_RETURN_IF_FAILED(decode_literals(at));
        if (at.stage == Stage::Match && at.decoded < goal)
            KT_RETURN_IF_FAILED(decode_match(at));
    }
    return KT_Result::Success;
}

inline KT_Result KT_LZ_DeCompressor::decode_token(Cursor& at)
{
    if (at.stage == Stage::Token) {
        KT_RETURN_IF_FAILED(buffer_input(at, 1));
        const unsigned char token = m_input[at.input_start++];
        if (token == 0) {
            m_context.set_decompression_mode(KT_Stream_Context::kNo_Compression);
            return KT_Result::Compressed_Run_Ended;
        }
        at.match_code = token >> 4;
        at.literal_count = token & 0x0F;
        at.stage = at.literal_count == kExtended ? Stage::Literal_Count : Stage::Literals;
    }
    if (at.stage == Stage::Literal_Count) {
        KT_RETURN_IF_FAILED(buffer_input(at, 1));
        at.literal_count += m_input[at.input_start++];
        at.stage = Stage::Literals;
    }
    return KT_Result::Success;
}

inline KT_Result KT_LZ_DeCompressor::decode_literals(Cursor& at)
{
    KT_RETURN_IF_FAILED(buffer_input(at, 1));
    const int count = std::min(at.literal_count, at.input_end - at.input_start);
    // What is held ends by kMost_Input_Held, and the buffer has kStride bytes beyond that.
    if (count <= kStride)
        std::memcpy(&m_window[at.decoded], &m_input[at.input_start], kStride);
    else
        std::memcpy(&m_window[at.decoded], &m_input[at.input_start], count);
    at.input_start += count;
    at.decoded += count;
    at.literal_count -= count;
    if (at.literal_count == 0)
        at.stage = at.match_code == 0 ? Stage::Token : Stage::Match;
    return KT_Result::Success;
}

inline KT_Result KT_LZ_DeCompressor::decode_match(Cursor& at)
{
    const int operands = operand_bytes(at);
    KT_RETURN_IF_FAILED(buffer_input(at, operands));
    const unsigned char* operand = &m_input[at.input_start];
    const int length = at.match_code + kMatch_Length_Bias + (at.match_code == kExtended ? *operand++ : 0);
    const int offset = operand[0] | operand[1] << 8;

    const int history = std::min(at.decoded, kHistory_Size);
    if (offset >= history)
        return KT_Result::Corrupt_Data;
    const int distance = m_offsets_are_distances ? offset + 1 : history - offset;

    unsigned char* to = &m_window[at.decoded];
    const unsigned char* from = to - distance;
    if (distance >= kStride) {
        for (int done = 0; done < length; done += kStride)
            std::memcpy(to + done, from + done, kStride);
    } else {
        // The match repeats its own output, and each copy doubles what the next one can take.
        for (int done = 0; done < length; done += distance + done)
            std::memcpy(to + done, from, std::min(distance + done, length - done));
    }
    at.decoded += length;
    at.input_start += operands;
    at.match_code = 0;
    at.stage = Stage::Token;
    return KT_Result::Success;
}

/// The bytes that describe the current token's match.
inline int KT_LZ_DeCompressor::operand_bytes(const Cursor& at) noexcept
{
    return at.match_code == 0 ? 0 : at.match_code == kExtended ? kMost_Operand_Bytes : 2;
}

inline KT_Result KT_LZ_DeCompressor::buffer_input(Cursor& at, int needed)
{
    while (at.input_end - at.input_start < needed) {
        const int held = at.input_end - at.input_start;
        if (held > 0)
            std::memmove(m_input.data(), &m_input[at.input_start], held);

        // The rest of this token and the first byte of the next are certain to come: one read serves a whole token.
        // Held and read together come to `certain` at most, which stays within kMost_Input_Held.
        const int certain = at.literal_count + operand_bytes(at) + 1;
        int delivered = 0;
        const KT_Result result = m_context.actions().read(m_context, certain - held, delivered, &m_input[held]);
        at.input_start = 0;
        at.input_end = held + delivered;
        if (delivered == 0 || !result.is_sound())
            return result.as_shortfall();
    }
    return KT_Result::Success;
}
