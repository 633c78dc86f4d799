#pragma once

#include "k2dtoolkit/Result.h"

class KT_Stream_Context;

/// The opcode whose word has just been read, and whose operands come next.
class KT_Opcode
{
public:
    enum class Form
    {
        Single_Byte = 0,
        /// Text in parentheses: "(Word operands)".
        Extended_ASCII = 1,
        Extended_Binary = 2,
    };

    explicit KT_Opcode(Form form = Form::Extended_ASCII) noexcept : m_form(form) {}

    Form form() const noexcept { return m_form; }

    /// Reads past the closing parenthesis, over nested ones and whatever stands in single quotes. Resumable.
    KT_Result skip_to_end(KT_Stream_Context& context);

private:
    Form m_form;
    std::int64_t m_nesting = 0;
    bool m_quoted = false;
};
