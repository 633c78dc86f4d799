#pragma once

#include "k2dtoolkit/DeCompressor.h"

#include <array>

/// The LZ form of a run: a sequence of tokens, ended by a zero byte. One token is
///
///     byte            match code in the high four bits, literal count in the low four
///     [byte]          added to a literal count of 15
///     literals
///     [byte]          added to the length of a match of code 15
///     [two bytes]     where the match starts in the last 65,536 bytes produced, unless the match code is 0
///
/// It reads ahead only what must belong to the run, so the source stands exactly at the "}" afterwards.
class KT_LZ_DeCompressor final : public KT_DeCompressor
{
public:
    using KT_DeCompressor::KT_DeCompressor;

    KT_Result start() override;
    KT_Result decompress(int count, int& produced, unsigned char* destination) override;

private:
    static constexpr int kHistory_Size = 65536;
    /// A count or match code of this value has an extra byte added to it.
    static constexpr int kExtended = 15;
    static constexpr int kMatch_Length_Bias = 3;
    static constexpr int kLongest_Literal_Run = kExtended + 255;
    static constexpr int kLongest_Match = kExtended + 255 + kMatch_Length_Bias;
    static constexpr int kMost_Operand_Bytes = 3;
    static constexpr int kLongest_Token_Output = kLongest_Literal_Run + kLongest_Match;
    /// buffer_input() holds at most the literals and operands of one token and the first byte of the next.
    static constexpr int kMost_Input_Held = kLongest_Literal_Run + kMost_Operand_Bytes + 1;
    /// Short copies move this many bytes whatever their length, so both buffers have as many to spare.
    static constexpr int kStride = 16;

    enum class Stage
    {
        Token,
        Literal_Count,
        Literals,
        Match,
    };

    /// Where decoding stands. decode() works on a copy of it, which stays in registers across the calls of the read
    /// action, and stores that back when it stops.
    struct Cursor
    {
        Stage stage = Stage::Token;
        int literal_count = 0;
        int match_code = 0;
        int input_start = 0;
        int input_end = 0;
        /// The end of the decoded bytes in the window.
        int decoded = 0;
    };

    KT_Result decode(int wanted);
    KT_Result decode(Cursor& at, int goal);
    KT_Result decode_token(Cursor& at);
    KT_Result decode_literals(Cursor& at);
    KT_Result decode_match(Cursor& at);
    KT_Result buffer_input(Cursor& at, int needed);
    static int operand_bytes(const Cursor& at) noexcept;
    void slide_window() noexcept;

    Cursor m_cursor;
    bool m_offsets_are_distances = false;

    std::array<unsigned char, kMost_Input_Held + kStride> m_input;

    // Tokens are decoded into the window and handed out from there; it slides when it is full.
    std::array<unsigned char, 4 * kHistory_Size + kLongest_Token_Output + kStride> m_window;
    int m_delivered = 0;
};
