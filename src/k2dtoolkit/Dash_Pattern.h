#pragma once

#include "k2dtoolkit/Object.h"

#include <cstdint>
#include <span>
#include <vector>

/// A numbered list of alternating dash and gap lengths: "(DashPattern 7 10,5)".
class KT_Dash_Pattern : public KT_Attribute, public KT_Item
{
public:
    static constexpr int kObject_Id = 13;
    static constexpr std::int32_t kNo_Number = -1;

    /// No number and no values.
    static const KT_Dash_Pattern kNull;

    KT_Dash_Pattern() = default;
    /// Copies the number and the values; throws the KT_Result of set() when that fails.
    KT_Dash_Pattern(const KT_Dash_Pattern& other);
    KT_Dash_Pattern& operator=(const KT_Dash_Pattern&) = delete;

    int object_id() const override { return kObject_Id; }
    /// Takes an odd number of values too. Without any, the values stay as they were.
    KT_Result read(KT_Opcode& opcode, KT_Stream_Context& context) override;
    KT_Result process(KT_Stream_Context& context) override;
    /// Leaves out the values when the stream has defined them under this number.
    KT_Result serialize(KT_Stream_Context& context) const override;
    KT_Result skip(KT_Opcode& opcode, KT_Stream_Context& context) override;

    /// Makes this the stream's current pattern and writes it, unless it is that already. When assign() refuses this
    /// pattern, answers its KT_Result with nothing changed or written.
    virtual KT_Result sync(KT_Stream_Context& context) const;
    virtual bool equals(const KT_Object& other) const;
    /// Drops the values.
    virtual KT_Dash_Pattern& assign_number(std::int32_t number);
    /// Throws the KT_Result of set() when that fails.
    virtual KT_Dash_Pattern& assign(const KT_Dash_Pattern& other);

    void dispose(KT_Item* object) override;

    /// Copies `values`, which may be null. An odd or negative count is Invalid_Argument; a failure changes nothing.
    KT_Result set(std::int32_t number, std::int16_t count, const std::int16_t* values);
    KT_Result write_values(KT_Stream_Context& context) const;

    std::int32_t number() const noexcept { return m_number; }
    std::int16_t count() const noexcept { return m_count; }
    /// Empty when only a count was given.
    std::span<const std::int16_t> values() const noexcept { return m_values; }

private:
    enum class Stage
    {
        Leading_Space,
        Number,
        After_Number,
        Value,
        After_Value,
        Closing,
    };

    KT_Result read_stage(KT_Stream_Context& context);
    KT_Result append(std::int32_t value);

    std::vector<std::int16_t> m_values;
    std::int16_t m_count = 0;
    std::int32_t m_number = kNo_Number;
    Stage m_stage = Stage::Leading_Space;
};
