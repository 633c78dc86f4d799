/*
 * Holds a numbered list of dash values and carries it to and from its text form in a stream.
 * read() goes through the stages of m_stage, a member, so a read that failed partway resumes at
 * the same stage when called again. On the way out sync() does nothing if the context's current
 * pattern is equal; otherwise it stores this one there and calls serialize(), which leaves out
 * values that the context already has under that number.
 */
#include "k2dtoolkit/Dash_Pattern.h"

#include "k2dtoolkit/Opcode.h"
#include "k2dtoolkit/Stream_Context.h"

#include <limits>
#include <new>

const KT_Dash_Pattern KT_Dash_Pattern::kNull{};

// Copies the number, the count and the values, but not how far the other has got in reading.
// Throws KT_Result when assign() does.
KT_Dash_Pattern::KT_Dash_Pattern(const KT_Dash_Pattern& other) : KT_Attribute(), KT_Item()
{
    KT_Dash_Pattern::assign(other);
}

KT_Result KT_Dash_Pattern::set(std::int32_t number, std::int16_t count, const std::int16_t* values)
{
    // -2 % 2 is 0, so the parity test alone would let a negative count through.
    if (count < 0 || count % 2 != 0)
        return KT_Result::Invalid_Argument;
    try {
        // The new list is built before any member changes, so a failed allocation leaves the old
        // pattern whole.
        m_values = std::vector<std::int16_t>(values, values && count > 0 ? values + count : values);
    } catch (const std::bad_alloc&) {
        return KT_Result::Out_Of_Memory;
    }
    m_number = number;
    m_count = count;
    return KT_Result::Success;
}

KT_Dash_Pattern& KT_Dash_Pattern::assign(const KT_Dash_Pattern& other)
{
    if (this != &other) {
        const std::int16_t* values = other.m_values.empty() ? nullptr : other.m_values.data();
        if (const KT_Result result = set(other.m_number, other.m_count, values); result != KT_Result::Success)
            throw KT_Result(result);
    }
    return *this;
}

KT_Dash_Pattern& KT_Dash_Pattern::assign_number(std::int32_t number)
{
    m_number = number;
    m_values.clear();
    m_count = 0;
    return *this;
}

bool KT_Dash_Pattern::equals(const KT_Object& other) const
{
    if (other.object_id() != kObject_Id)
        return false;
    const auto& pattern = static_cast<const KT_Dash_Pattern&>(other);
    return m_number == pattern.m_number && m_count == pattern.m_count && m_values == pattern.m_values;
}

void KT_Dash_Pattern::dispose(KT_Item* object)
{
    delete object;
}

KT_Result KT_Dash_Pattern::read(KT_Opcode& opcode, KT_Stream_Context& context)
{
    if (opcode.form() != KT_Opcode::Form::Extended_ASCII)
        return KT_Result::Wrong_Opcode_Form;
    while (m_stage != Stage::Closing)
        KT_RETURN_IF_FAILED(read_stage(context));
    // If this fails, m_stage stays at Closing and the next call comes straight back here. The
    // reset after it lets the object read another opcode.
    KT_RETURN_IF_FAILED(opcode.skip_to_end(context));
    m_stage = Stage::Leading_Space;
    m_materialized = true;
    return KT_Result::Success;
}

// A stage moves on only after its read has succeeded. For " 5 10,20)" the number is 5, the space
// behind it is put back, append() gets 10 and then 20, and the ')' is put back for skip_to_end().
KT_Result KT_Dash_Pattern::read_stage(KT_Stream_Context& context)
{
    unsigned char byte = 0;
    std::int32_t value = 0;
    switch (m_stage) {
    case Stage::Leading_Space:
        KT_RETURN_IF_FAILED(context.skip_white_space());
        m_stage = Stage::Number;
        return KT_Result::Success;
    case Stage::Number:
        KT_RETURN_IF_FAILED(context.read_ascii_integer(m_number));
        m_stage = Stage::After_Number;
        return KT_Result::Success;
    case Stage::After_Number:
        KT_RETURN_IF_FAILED(context.read(1, &byte));
        // When values follow, the old list has to go, or append() would add to it. With ')'
        // straight after the number, the list stays as it was.
        if (byte != ')')
            KT_Dash_Pattern::assign_number(m_number);
        m_stage = byte == ')' ? Stage::Closing : Stage::Value;
        return context.put_back(byte);
    case Stage::Value:
        KT_RETURN_IF_FAILED(context.read_ascii_integer(value));
        KT_RETURN_IF_FAILED(append(value));
        m_stage = Stage::After_Value;
        return KT_Result::Success;
    case Stage::After_Value:
        KT_RETURN_IF_FAILED(context.read(1, &byte));
        m_stage = byte == ',' ? Stage::Value : Stage::Closing;
        return byte == ',' ? KT_Result() : context.put_back(byte);
    case Stage::Closing:
        break;
    }
    return KT_Result::Internal_Error;
}

KT_Result KT_Dash_Pattern::append(std::int32_t value)
{
    // Tested before the push, so that ++m_count cannot overflow. The count rises only after the
    // push, which keeps it in step when memory runs out.
    if (m_count == std::numeric_limits<decltype(m_count)>::max())
        return KT_Result::Corrupt_Data;
    try {
        m_values.push_back(static_cast<std::int16_t>(value));
    } catch (const std::bad_alloc&) {
        return KT_Result::Out_Of_Memory;
    }
    ++m_count;
    return KT_Result::Success;
}

KT_Result KT_Dash_Pattern::process(KT_Stream_Context& context)
{
    return context.dash_pattern_handler()(*this, context);
}

KT_Result KT_Dash_Pattern::skip(KT_Opcode& opcode, KT_Stream_Context& context)
{
    return opcode.skip_to_end(context);
}

KT_Result KT_Dash_Pattern::sync(KT_Stream_Context& context) const
{
    if (equals(context.current_dash_pattern()))
        return KT_Result::Success;
    // A pattern read from a stream may hold an odd count, which assign() refuses by throwing.
    try {
        context.current_dash_pattern().assign(*this);
    } catch (const KT_Result& refused) {
        return refused;
    }
    return serialize(context);
}

KT_Result KT_Dash_Pattern::serialize(KT_Stream_Context& context) const
{
    constexpr std::uint32_t kState_Parts_Written_First[] = {0x40000, 0x20};
    KT_RETURN_IF_FAILED(context.complete_pending_output());
    for (const std::uint32_t parts : kState_Parts_Written_First)
        KT_RETURN_IF_FAILED(context.sync_desired_state(parts));

    KT_RETURN_IF_FAILED(context.write_tab_level());
    KT_RETURN_IF_FAILED(context.write("(DashPattern "));
    KT_RETURN_IF_FAILED(context.write_ascii_integer(m_number));
    // A number that the context does not know is compared with kNull instead. If 5 is known with
    // the same values, the output is just "(DashPattern 5)".
    const KT_Dash_Pattern* defined = context.find_dash_pattern(m_number);
    if (!equals(defined ? *defined : kNull))
        KT_RETURN_IF_FAILED(write_values(context));
    return context.write(")");
}

KT_Result KT_Dash_Pattern::write_values(KT_Stream_Context& context) const
{
    constexpr std::size_t kValues_Per_Line = 6;
    for (std::size_t i = 0; i < m_values.size(); ++i) {
        // Of 8 values, those at index 0 and 6 start a line. The comma goes right behind the value
        // before it, ahead of the line break, because read_stage() takes any other byte there for
        // the end of the list.
        KT_RETURN_IF_FAILED(context.write(i == 0 ? " " : ","));
        if (i % kValues_Per_Line == 0) {
            KT_RETURN_IF_FAILED(context.write_tab_level());
            KT_RETURN_IF_FAILED(context.write("\t"));
        }
        KT_RETURN_IF_FAILED(context.write_ascii_integer(m_values[i]));
    }
    return KT_Result::Success;
}
