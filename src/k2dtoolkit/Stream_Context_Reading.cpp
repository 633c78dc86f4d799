/*
 * Reads bytes for callers and parses text integers on top of that, so that a call that ran short
 * can be made again. read() is all or nothing: bytes that do not fill the request wait in
 * m_read_ahead, whose front is the byte at m_source_position. m_position may be ahead of that, and
 * the gap is closed before anything is delivered. The integer parser keeps its stage, sign and
 * value in members and resumes from them.
 */
#include "k2dtoolkit/Stream_Context.h"

#include <limits>
#include <utility>

namespace {

constexpr bool is_white_space(unsigned char byte) noexcept
{
    return byte == 0 || byte == '\t' || byte == '\n' || byte == '\r' || byte == ' ';
}

constexpr bool is_digit(unsigned char byte) noexcept
{
    return byte >= '0' && byte <= '9';
}

} // namespace

KT_Result KT_Stream_Context::read(int count, void* destination)
{
    if (count < 0)
        return KT_Result::Invalid_Argument;
    KT_RETURN_IF_FAILED(catch_up_with_position());

    auto* bytes = static_cast<unsigned char*>(destination);
    const int queued = std::min(count, m_read_ahead.size());
    if (queued < count) {
        int delivered = 0;
        const KT_Result result = compressed_read(count - queued, delivered, bytes + queued);
        if (queued + delivered < count || !result.is_sound()) {
            // Nothing has left the queue yet, so the new bytes line up behind the older ones. With
            // 3 queued and 4 more delivered of a wanted 10, the queue then holds 7 and the
            // position has not moved.
            KT_RETURN_IF_FAILED(m_read_ahead.add(delivered, bytes + queued));
            return result.as_shortfall();
        }
    }
    if (queued > 0)
        m_read_ahead.pop(queued, bytes);
    m_source_position = m_position += count;
    return KT_Result::Success;
}

KT_Result KT_Stream_Context::catch_up_with_position()
{
    while (m_source_position < m_position) {
        const auto behind =
            static_cast<int>(std::min<std::int64_t>(m_position - m_source_position, std::numeric_limits<int>::max()));
        int skipped = std::min(behind, m_read_ahead.size());
        if (skipped > 0) {
            m_read_ahead.remove(skipped);
            m_source_position += skipped;
            continue;
        }
        const KT_Result result = compressed_seek(behind, skipped);
        // Progress is booked even when the seek falls short, so the next call skips only what is
        // left.
        m_source_position += skipped;
        if (skipped < behind || !result.is_sound())
            return result.as_shortfall();
    }
    return KT_Result::Success;
}

KT_Result KT_Stream_Context::put_back(unsigned char byte)
{
    KT_RETURN_IF_FAILED(m_read_ahead.add_front(byte));
    // Both positions step back together, which fits only right after a read(), when they are
    // equal.
    m_source_position = --m_position;
    return KT_Result::Success;
}

KT_Result KT_Stream_Context::skip_white_space()
{
    // Zero counts as white space, so the loop reads at least once.
    unsigned char byte = 0;
    while (is_white_space(byte))
        KT_RETURN_IF_FAILED(read(1, &byte));
    return put_back(byte);
}

KT_Result KT_Stream_Context::read_ascii_integer(std::int32_t& value)
{
    while (m_integer_stage != Integer_Stage::More_Digits)
        KT_RETURN_IF_FAILED(read_integer_stage());
    KT_RETURN_IF_FAILED(read_remaining_digits());

    m_integer_stage = Integer_Stage::Space_Before_Sign;
    if (!std::in_range<std::int32_t>(m_integer_sign * m_integer))
        return KT_Result::Corrupt_Data;
    value = static_cast<std::int32_t>(m_integer_sign * m_integer);
    return KT_Result::Success;
}

KT_Result KT_Stream_Context::read_integer_stage()
{
    unsigned char byte = 0;
    switch (m_integer_stage) {
    case Integer_Stage::Space_Before_Sign:
        KT_RETURN_IF_FAILED(skip_white_space());
        m_integer_stage = Integer_Stage::Sign;
        return KT_Result::Success;
    case Integer_Stage::Sign:
        KT_RETURN_IF_FAILED(read(1, &byte));
        m_integer_sign = byte == '-' ? -1 : 1;
        m_integer_stage = Integer_Stage::Space_After_Sign;
        // Without a sign the byte goes back: for "12" the 1 is read here, again by the white space
        // skip, and at last as the first digit.
        return byte == '-' || byte == '+' ? KT_Result() : put_back(byte);
    case Integer_Stage::Space_After_Sign:
        KT_RETURN_IF_FAILED(skip_white_space());
        m_integer_stage = Integer_Stage::First_Digit;
        return KT_Result::Success;
    case Integer_Stage::First_Digit:
        KT_RETURN_IF_FAILED(read(1, &byte));
        if (!is_digit(byte))
            return KT_Result::Corrupt_Data;
        m_integer = byte - '0';
        m_integer_stage = Integer_Stage::More_Digits;
        return KT_Result::Success;
    case Integer_Stage::More_Digits:
        break;
    }
    return KT_Result::Internal_Error;
}

KT_Result KT_Stream_Context::read_remaining_digits()
{
    // Out of range for either sign, so a capped value still ends as Corrupt_Data, while the next
    // step, at most 2^32 * 10 + 9, cannot overflow 64 bits however many digits follow.
    constexpr std::int64_t kToo_Large = std::int64_t{1} << 32;
    for (;;) {
        unsigned char byte = 0;
        KT_RETURN_IF_FAILED(read(1, &byte));
        if (!is_digit(byte))
            return put_back(byte);
        m_integer = std::min(m_integer * 10 + (byte - '0'), kToo_Large);
    }
}
