#pragma once

#include "k2dtoolkit/DeCompressor.h"

#include <zlib.h>

#include <array>

/// The zlib form of a run. What it reads beyond the run's end goes back to the context.
class KT_ZLib_DeCompressor final : public KT_DeCompressor
{
public:
    using KT_DeCompressor::KT_DeCompressor;
    ~KT_ZLib_DeCompressor() override;

    KT_Result start() override;
    KT_Result decompress(int count, int& produced, unsigned char* destination) override;

private:
    KT_Result step();
    KT_Result refill();
    KT_Result finish();

    z_stream m_stream{};
    std::array<unsigned char, 512> m_input;
};
