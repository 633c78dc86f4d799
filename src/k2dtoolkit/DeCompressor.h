#pragma once

#include "k2dtoolkit/Result.h"

class KT_Stream_Context;

/// Decodes one compressed run from the raw bytes of the context that owns it.
class KT_DeCompressor
{
public:
    explicit KT_DeCompressor(KT_Stream_Context& context) noexcept : m_context(context) {}
    KT_DeCompressor(const KT_DeCompressor&) = delete;
    KT_DeCompressor& operator=(const KT_DeCompressor&) = delete;
    virtual ~KT_DeCompressor() = default;

    /// Called once, before decompress().
    virtual KT_Result start() = 0;
    /// Produces up to `count` bytes, which count whatever the result is; it waits only when it has produced none.
    /// At the end of the run's data it clears the context's decompression mode and answers Compressed_Run_Ended.
    virtual KT_Result decompress(int count, int& produced, unsigned char* destination) = 0;

protected:
    KT_Stream_Context& m_context;
};
