/*
 * Skips an opcode's operands byte by byte, with nesting depth and quote state held in members so
 * that a repeated call resumes after a wait.
 */
#include "k2dtoolkit/Opcode.h"

#include "k2dtoolkit/Stream_Context.h"

KT_Result KT_Opcode::skip_to_end(KT_Stream_Context& context)
{
    for (;;) {
        unsigned char byte = 0;
        KT_RETURN_IF_FAILED(context.read(1, &byte));
        if (byte == '\'')
            m_quoted = !m_quoted;
        if (m_quoted)
            continue;
        if (byte == ')' && m_nesting == 0)
            return KT_Result::Success;
        if (byte == '(' || byte == ')')
            m_nesting += byte == '(' ? 1 : -1;
    }
}
