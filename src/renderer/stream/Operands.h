#pragma once

#include "renderer/Geometry.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Renderer {

inline constexpr std::string_view kBlanks = " \t\r\n";

/// What stands between an opcode's name and its ")", taken from left to right. An operand that is missing or of the
/// wrong kind gives an empty value and spoils complete(), so a caller takes them all and then asks once.
class Operands
{
public:
    /// Borrows the text.
    explicit Operands(std::string_view text) noexcept : m_rest(text) {}

    /// Characters up to the next blank.
    std::string_view word() noexcept;
    /// UTF-8 in double quotes.
    std::u16string text();
    /// A finite number.
    double number() noexcept;
    std::int32_t integer() noexcept;
    /// Four numbers that name two opposite corners.
    EVarnBox box() noexcept;
    /// A word of hexadecimal digits, two to a byte.
    std::string bytes();

    /// Whether nothing is left.
    bool atEnd() noexcept;
    /// Whether every operand taken was sound, and none is left.
    bool complete() noexcept { return atEnd() && m_sound; }

private:
    template <class Number, class... Base>
    Number parse(std::string_view digits, Base... base) noexcept;

    std::string_view m_rest;
    bool m_sound = true;
};

} // namespace Renderer
