#include "renderer/stream/OpcodeScanner.h"

#include <algorithm>

namespace Renderer {
namespace {

constexpr bool isNameCharacter(char c) noexcept
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

} // namespace

void OpcodeScanner::scan(std::string_view bytes)
{
    while (!bytes.empty()) {
        if (m_place == Place::kOutside) {
            const std::string_view between = bytes.substr(0, bytes.find('('));
            passOver(between);
            bytes.remove_prefix(between.size());
            if (bytes.empty())
                return;
        }
        take(bytes.front());
        bytes.remove_prefix(1);
    }
}

void OpcodeScanner::abandonOpcode() noexcept
{
    passOver(m_opcode);
    m_opcode.clear();
    m_place = Place::kOutside;
}

void OpcodeScanner::take(char c)
{
    if (c == '(' && m_place != Place::kText && m_place != Place::kAfterBackslash)
        abandonOpcode();
    m_opcode += c;
    if (m_opcode.size() > kMaxOpcodeBytes)
        return abandonOpcode();

    switch (m_place) {
    case Place::kOutside:
        m_place = Place::kName;
        break;
    case Place::kName:
        if (isNameCharacter(c))
            break;
        m_nameLength = m_opcode.size() - 2;
        if (!m_handler.knows(std::string_view(m_opcode).substr(1, m_nameLength)))
            return abandonOpcode();
        m_place = Place::kOperands;
        [[fallthrough]];
    case Place::kOperands:
        takeAmongOperands(c);
        break;
    case Place::kText:
        if (c == '"')
            m_place = Place::kOperands;
        else if (c == '\\')
            m_place = Place::kAfterBackslash;
        break;
    case Place::kAfterBackslash:
        m_place = Place::kText;
        break;
    }
}

void OpcodeScanner::takeAmongOperands(char c)
{
    if (c == '"') {
        m_place = Place::kText;
    } else if (c == ')') {
        const std::string_view inner = std::string_view(m_opcode).substr(1, m_opcode.size() - 2);
        Operands operands(inner.substr(m_nameLength));
        if (m_handler.follow(inner.substr(0, m_nameLength), operands))
            m_opcode.clear();
        abandonOpcode();
    }
}

void OpcodeScanner::passOver(std::string_view bytes) noexcept
{
    m_passedOver +=
        std::ranges::count_if(bytes, [](char c) { return c != ' ' && c != '\t' && c != '\r' && c != '\n'; });
}

} // namespace Renderer
