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

    KT_Result decode(int wanted);
    KT_Result decode_token();
    KT_Result decode_literals();
    KT_Result decode_match();
    KT_Result buffer_input(int needed);
    int operand_bytes() const noexcept;
    void slide_window() noexcept;

    Stage m_stage = Stage::Token;
    int m_literal_count = 0;
    int m_match_code = 0;
    bool m_offsets_are_distances = false;

    std::array<unsigned char, kMost_Input_Held + kStride> m_input;
    int m_input_start = 0;
    int m_input_end = 0;

    // Tokens are decoded into the window and handed out from there; it slides when it is full.
    std::array<unsigned char, 4 * kHistory_Size + kLongest_Token_Output + kStride> m_window;
    int m_delivered = 0;
    int m_decoded = 0;
};
