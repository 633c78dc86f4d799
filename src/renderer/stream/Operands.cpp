/*
 * Reads operands off the front of a borrowed text: each taking method skips blanks through
 * atEnd(), removes its piece from m_rest and clears m_sound if the piece does not fit. Nothing
 * sets m_sound again, so one bad operand keeps complete() false for good.
 */
#include "renderer/stream/Operands.h"

#include "platform/windows/NativeText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace Renderer {

template <class Number, class... Base>
Number Operands::parse(std::string_view digits, Base... base) noexcept
{
    Number value{};
    const char* const end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, value, base...);
    // The number must reach the end of the word: 12x is unsound, although 12 is returned.
    m_sound &= error == std::errc() && stop == end;
    return value;
}

bool Operands::atEnd() noexcept
{
    // With only blanks left the search gives npos, and remove_prefix() must not go past the size.
    m_rest.remove_prefix(std::min(m_rest.find_first_not_of(kBlanks), m_rest.size()));
    return m_rest.empty();
}

std::string_view Operands::word() noexcept
{
    m_sound &= !atEnd();
    const std::string_view taken = m_rest.substr(0, m_rest.find_first_of(kBlanks));
    m_rest.remove_prefix(taken.size());
    return taken;
}

std::u16string Operands::text()
{
    if (!atEnd() && m_rest.front() == '"') {
        std::string utf8;
        for (std::size_t at = 1; at < m_rest.size(); ++at) {
            if (m_rest[at] == '"') {
                m_rest.remove_prefix(at + 1);
                return wideFromNative(utf8);
            }
            // A backslash makes the next character literal, so an escaped quote does not end the
            // text.
            if (m_rest[at] == '\\' && at + 1 < m_rest.size())
                ++at;
            m_sound &= m_rest[at] != '\0';
            utf8 += m_rest[at];
        }
    }
    m_sound = false;
    return {};
}

double Operands::number() noexcept
{
    const auto value = parse<double>(word());
    // from_chars() also accepts inf and nan.
    m_sound &= std::isfinite(value);
    return value;
}

std::int32_t Operands::integer() noexcept
{
    return parse<std::int32_t>(word());
}

EVarnBox Operands::box() noexcept
{
    // Braces evaluate from left to right, which keeps the operands in order.
    return EVarnBox{{number(), number()}, {number(), number()}}.ordered();
}

std::string Operands::bytes()
{
    constexpr int kHexadecimal = 16;
    const std::string_view digits = word();
    m_sound &= digits.size() % 2 == 0;
    std::string taken;
    for (std::size_t at = 0; at < digits.size(); at += 2)
        taken += static_cast<char>(parse<unsigned char>(digits.substr(at, 2), kHexadecimal));
    return taken;
}

} // namespace Renderer
