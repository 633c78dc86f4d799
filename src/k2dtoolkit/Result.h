#pragma once

#include <cstdint>

/// The outcome of every operation on a K2D stream. Thrown only by constructors and operators, which cannot return it.
class [[nodiscard]] KT_Result
{
public:
    enum Enum : std::int32_t
    {
        Success = 0,
        /// The source has nothing more for now. Repeat the same call later: it goes on where it stopped.
        Waiting_For_Data = 1,
        Corrupt_Data = 2,
        End_Of_Stream = 3,
        Out_Of_Memory = 5,
        Internal_Error = 10,
        Invalid_Argument = 18,
        Compressed_Run_Ended = 19,
        Wrong_Opcode_Form = 21,
    };

    constexpr KT_Result(Enum value = Success) noexcept : m_value(value) {}
    constexpr operator Enum() const noexcept { return m_value; }

    /// Whether nothing is wrong with the stream, though it may have no more bytes to give.
    constexpr bool is_sound() const noexcept
    {
        return m_value == Success || m_value == Waiting_For_Data || m_value == End_Of_Stream;
    }
    /// What to tell a reader who got less than it needs: a success becomes a wait.
    constexpr KT_Result as_shortfall() const noexcept { return m_value == Success ? Waiting_For_Data : m_value; }
    /// What to tell a reader who got something: a wait becomes a success.
    constexpr KT_Result as_progress() const noexcept { return m_value == Waiting_For_Data ? Success : m_value; }

private:
    Enum m_value;
};

/// Returns the result of `step` from the calling function unless it is a success.
#define KT_RETURN_IF_FAILED(step)                                                                                      \
    do {                                                                                                               \
        if (const KT_Result kt_result = (step); kt_result != KT_Result::Success)                                       \
            return kt_result;                                                                                          \
    } while (false)
