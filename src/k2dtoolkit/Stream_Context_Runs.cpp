/*
 * Supplies read() and catch_up_with_position() with bytes, decompressing while a run is open and
 * using m_actions otherwise. What a decompressor read beyond its data is kept in m_leftover, and
 * m_actions is swapped for functions that replay it before the saved source takes over again. The
 * closing '}' is fetched through m_actions too, so it may come from either, and the decompressor
 * is released only once that mark has been read.
 */
#include "k2dtoolkit/LZ_DeCompressor.h"
#include "k2dtoolkit/Stream_Context.h"
#include "k2dtoolkit/ZLib_DeCompressor.h"

#include <array>
#include <utility>

KT_Result KT_Stream_Context::compressed_read(int count, int& delivered, void* destination)
{
    auto* bytes = static_cast<unsigned char*>(destination);
    delivered = 0;
    if (in_compressed_run()) {
        const KT_Result result = read_run(count, delivered, bytes);
        if (result != KT_Result::Compressed_Run_Ended)
            return result;
    }
    int plain = 0;
    const KT_Result result = m_actions.read(*this, count - delivered, plain, bytes + delivered);
    delivered += plain;
    return result;
}

KT_Result KT_Stream_Context::compressed_seek(int count, int& skipped)
{
    skipped = 0;
    while (in_compressed_run()) {
        std::array<unsigned char, 4096> scratch;
        // A compressed run cannot be jumped over, so its bytes are unpacked and dropped: skipping
        // 10000 takes rounds of 4096, 4096 and 1808.
        const int wanted = std::min<int>(count - skipped, scratch.size());
        int delivered = 0;
        const KT_Result result = read_run(wanted, delivered, scratch.data());
        skipped += delivered;
        if (result == KT_Result::Compressed_Run_Ended)
            break;
        if (result != KT_Result::Success || delivered < wanted || skipped == count)
            return result;
    }
    int plain = 0;
    const KT_Result result = m_actions.seek(*this, count - skipped, plain);
    skipped += plain;
    return result;
}

/// Answers Compressed_Run_Ended when the run is closed and the caller wants more than it held.
KT_Result KT_Stream_Context::read_run(int count, int& delivered, unsigned char* destination)
{
    // With the mode off, only the closing mark is left to read. `delivered` is not set on that
    // path, so callers pass it in as zero.
    if (m_mode != kNo_Compression) {
        if (!m_decompressor)
            KT_RETURN_IF_FAILED(start_decompressor());
        const KT_Result result = m_decompressor->decompress(count, delivered, destination);
        if (result != KT_Result::Compressed_Run_Ended)
            return result;
        // A filled request is a success, and the closing mark waits for the next call, so trouble
        // in fetching it cannot spoil these bytes.
        if (delivered >= count)
            return KT_Result::Success;
    }
    const KT_Result result = end_compressed_run();
    if (result == KT_Result::Success)
        return KT_Result::Compressed_Run_Ended;
    return delivered > 0 ? result.as_progress() : result;
}

KT_Result KT_Stream_Context::start_decompressor()
{
    std::unique_ptr<KT_DeCompressor> decompressor;
    if (m_mode == kZLib_Compression)
        decompressor.reset(new (std::nothrow) KT_ZLib_DeCompressor(*this));
    else
        decompressor.reset(new (std::nothrow) KT_LZ_DeCompressor(*this));
    if (!decompressor)
        return KT_Result::Out_Of_Memory;
    KT_RETURN_IF_FAILED(decompressor->start());
    // Stored only after a successful start, so a failed one leaves the member empty and the next
    // read tries afresh.
    m_decompressor = std::move(decompressor);
    return KT_Result::Success;
}

KT_Result KT_Stream_Context::end_compressed_run()
{
    unsigned char mark = 0;
    int delivered = 0;
    const KT_Result result = m_actions.read(*this, 1, delivered, &mark);
    if (delivered == 0)
        return result.as_shortfall();
    if (mark != '}')
        return KT_Result::Corrupt_Data;
    m_decompressor.reset();
    return result.is_sound() ? KT_Result() : result;
}

KT_Result KT_Stream_Context::keep_leftover(int count, const unsigned char* bytes)
{
    if (count == 0)
        return KT_Result::Success;
    // The queue is empty here: it holds less than one refill, so the run that has just ended has drained it.
    KT_RETURN_IF_FAILED(m_leftover.add(count, bytes));
    // This relies on m_actions being the source's own: were the replaying functions still
    // installed, they would be saved as the source and end up calling themselves.
    m_saved_actions = std::exchange(m_actions, {read_leftover, seek_leftover, end_leftover});
    return KT_Result::Success;
}

bool KT_Stream_Context::restore_actions_if_drained() noexcept
{
    if (m_leftover.size() > 0)
        return false;
    m_actions = std::exchange(m_saved_actions, {});
    return true;
}

KT_Result KT_Stream_Context::read_leftover(KT_Stream_Context& context, int count, int& delivered, void* destination)
{
    auto* bytes = static_cast<unsigned char*>(destination);
    delivered = std::min(count, context.m_leftover.size());
    context.m_leftover.pop(delivered, bytes);
    // The restore is tested first, so it happens even when the queue held exactly what was asked.
    // After it m_actions leads to the source and not back here: with 10 bytes kept and 16 wanted,
    // the other 6 are asked of the source.
    if (!context.restore_actions_if_drained() || delivered == count)
        return KT_Result::Success;
    int more = 0;
    const KT_Result result = context.m_actions.read(context, count - delivered, more, bytes + delivered);
    delivered += more;
    return result.as_progress();
}

KT_Result KT_Stream_Context::seek_leftover(KT_Stream_Context& context, int count, int& skipped)
{
    skipped = std::min(count, context.m_leftover.size());
    context.m_leftover.remove(skipped);
    if (!context.restore_actions_if_drained() || skipped == count)
        return KT_Result::Success;
    int more = 0;
    const KT_Result result = context.m_actions.seek(context, count - skipped, more);
    skipped += more;
    return result.as_progress();
}

KT_Result KT_Stream_Context::end_leftover(KT_Stream_Context& context)
{
    // Emptying the queue is what lets the restore go through; otherwise the call to end() would
    // land in this function again.
    context.m_leftover.remove(context.m_leftover.size());
    context.restore_actions_if_drained();
    return context.m_actions.end(context).as_progress();
}
