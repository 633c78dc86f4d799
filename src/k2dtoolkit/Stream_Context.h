#pragma once

#include "k2dtoolkit/Dash_Pattern.h"
#include "k2dtoolkit/FIFO.h"

#include <cstdint>
#include <memory>
#include <string_view>

class KT_DeCompressor;

/// One K2D stream being read or written, on one thread at a time. Its user derives from it and supplies the raw bytes
/// through actions; the stream's objects read through read(), and do not see whether they stand in a compressed run.
/// Every reading operation may answer Waiting_For_Data, and is then repeated with the same arguments.
class KT_Stream_Context
{
public:
    /// The raw byte source. It may deliver or skip fewer bytes than asked, and bytes count whatever the result is.
    /// It must answer End_Of_Stream when no more will come.
    struct Actions
    {
        KT_Result (*read)(KT_Stream_Context& context, int count, int& delivered, void* destination) = nullptr;
        KT_Result (*seek)(KT_Stream_Context& context, int count, int& skipped) = nullptr;
        KT_Result (*end)(KT_Stream_Context& context) = nullptr;
    };
    using Dash_Pattern_Handler = KT_Result (*)(KT_Dash_Pattern& pattern, KT_Stream_Context& context);

    // Decompression modes. Any value but the first two means the LZ form.
    static constexpr int kNo_Compression = 0;
    static constexpr int kZLib_Compression = 17;
    static constexpr int kLZ_Compression = 16;

    explicit KT_Stream_Context(const Actions& actions) noexcept;
    KT_Stream_Context(const KT_Stream_Context&) = delete;
    KT_Stream_Context& operator=(const KT_Stream_Context&) = delete;
    virtual ~KT_Stream_Context();

    /// The actions in force: the stream's own, or the leftover actions after a zlib run.
    const Actions& actions() const noexcept { return m_actions; }

    void set_version(int major, int minor) noexcept { m_version = major * 100 + minor; }
    int version() const noexcept { return m_version; }

    // Buffered reading

    /// Reads all `count` bytes or none: what has arrived of them stays queued, and a smaller read can take it.
    KT_Result read(int count, void* destination);
    /// Makes `byte`, which has just been read, the next one to be read.
    KT_Result put_back(unsigned char byte);
    /// White space may stand before and after the sign. No digit, or more than 32 bits, is Corrupt_Data.
    KT_Result read_ascii_integer(std::int32_t& value);
    KT_Result skip_white_space();

    /// The bytes that readers have consumed.
    std::int64_t position() const noexcept { return m_position; }
    /// The next read() starts `count` bytes further on.
    void skip_ahead(int count) noexcept { m_position += count; }

    // Compressed runs

    /// Set by the opcode that opens a run, with nothing queued; the run clears it when its data ends.
    void set_decompression_mode(int mode) noexcept { m_mode = mode; }
    int decompression_mode() const noexcept { return m_mode; }
    /// Whether a run, or its closing "}", is still to come. A stream that ends meanwhile was cut off.
    bool in_compressed_run() const noexcept { return m_mode != kNo_Compression || m_decompressor; }

    /// The byte source as seen through the decompression mode, without read()'s queue. `delivered` and `skipped` count
    /// whatever the result is. Both go on in the plain bytes when a run ends.
    KT_Result compressed_read(int count, int& delivered, void* destination);
    KT_Result compressed_seek(int count, int& skipped);
    /// Reads the "}" that closes a run.
    KT_Result end_compressed_run();
    /// Takes back raw bytes that a decompressor read beyond its run. The leftover actions serve them first.
    KT_Result keep_leftover(int count, const unsigned char* bytes);

    // Writing. A context that only reads keeps these defaults.

    virtual KT_Result write(std::string_view /*bytes*/) { return KT_Result::Internal_Error; }
    /// Finishes what was held back, before an attribute is written.
    virtual KT_Result complete_pending_output() { return KT_Result::Success; }
    /// Brings the given parts of the desired attribute state into the stream.
    virtual KT_Result sync_desired_state(std::uint32_t /*parts*/) { return KT_Result::Success; }

    KT_Result write_ascii_integer(std::int32_t value);
    /// Starts a new line, indented by the tab level, unless line breaks are off.
    KT_Result write_tab_level();
    void set_tab_level(int level) noexcept { m_tab_level = level; }
    void set_no_line_break(bool no_line_break) noexcept { m_no_line_break = no_line_break; }

    // Dash patterns

    KT_Dash_Pattern& current_dash_pattern() noexcept { return m_current_dash_pattern; }
    /// Records a pattern that the stream has defined, so that it is written by its number from now on. A null pattern
    /// defines nothing.
    void define_dash_pattern(std::unique_ptr<KT_Dash_Pattern> pattern) noexcept;
    /// The first defined pattern of that number, or null.
    const KT_Dash_Pattern* find_dash_pattern(std::int32_t number) const noexcept;
    Dash_Pattern_Handler dash_pattern_handler() const noexcept { return m_dash_pattern_handler; }
    /// The default handler, which a null handler stands for, ignores the pattern.
    void set_dash_pattern_handler(Dash_Pattern_Handler handler) noexcept
    {
        m_dash_pattern_handler = handler ? handler : kIgnore_Dash_Pattern;
    }

private:
    enum class Integer_Stage
    {
        Space_Before_Sign,
        Sign,
        Space_After_Sign,
        First_Digit,
        More_Digits,
    };

    static constexpr Dash_Pattern_Handler kIgnore_Dash_Pattern = [](KT_Dash_Pattern&, KT_Stream_Context&) {
        return KT_Result();
    };

    static KT_Result read_leftover(KT_Stream_Context& context, int count, int& delivered, void* destination);
    static KT_Result seek_leftover(KT_Stream_Context& context, int count, int& skipped);
    static KT_Result end_leftover(KT_Stream_Context& context);
    bool restore_actions_if_drained() noexcept;

    KT_Result start_decompressor();
    KT_Result read_run(int count, int& delivered, unsigned char* destination);
    KT_Result catch_up_with_position();
    KT_Result read_integer_stage();
    KT_Result read_remaining_digits();

    Actions m_actions;
    Actions m_saved_actions;
    int m_version = 0;

    int m_mode = kNo_Compression;
    std::unique_ptr<KT_DeCompressor> m_decompressor; // lives until the run's "}" has been read
    KT_FIFO<unsigned char> m_leftover;

    KT_FIFO<unsigned char> m_read_ahead;
    std::int64_t m_position = 0;
    std::int64_t m_source_position = 0; // behind m_position while a skip is pending

    Integer_Stage m_integer_stage = Integer_Stage::Space_Before_Sign;
    int m_integer_sign = 1;
    std::int64_t m_integer = 0;

    int m_tab_level = 0;
    bool m_no_line_break = false;

    KT_Dash_Pattern m_current_dash_pattern;
    KT_Item* m_first_dash_pattern = nullptr; // owns the list
    KT_Item* m_last_dash_pattern = nullptr;
    Dash_Pattern_Handler m_dash_pattern_handler = kIgnore_Dash_Pattern;
};
