#include "gvzcore/ansi/String.h"
#include "platform/windows/Rounding.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <limits>

namespace GVZCore {
namespace {

constexpr bool isDigit(int c) noexcept
{
    return c >= '0' && c <= '9';
}

/// Reads text from its front. Past the end stands a zero character.
template <class Char>
class Scanner
{
public:
    explicit Scanner(std::basic_string_view<Char> text) noexcept : m_rest(text) {}

    int peek() const noexcept { return m_rest.empty() ? 0 : static_cast<std::make_unsigned_t<Char>>(m_rest.front()); }
    int take() noexcept
    {
        const int c = peek();
        if (c != 0)
            m_rest.remove_prefix(1);
        return c;
    }
    bool restIs(std::string_view ascii) const noexcept { return std::ranges::equal(m_rest, ascii); }
    bool atExponent() const noexcept { return peek() == 'e' || peek() == 'E'; }

    /// Passes leading blanks and a sign; true for a minus.
    bool takeSign() noexcept
    {
        while (peek() == ' ' || (peek() >= '\t' && peek() <= '\r'))
            take();
        return (peek() == '-' || peek() == '+') && take() == '-';
    }

    /// Reads digits, staying at a value beyond any 32-bit number once it is reached.
    std::int64_t takeDigits() noexcept
    {
        constexpr std::int64_t kCeiling = std::int64_t{1} << 40;
        std::int64_t value = 0;
        while (isDigit(peek()))
            value = std::min(value * 10 + (take() - '0'), kCeiling);
        return value;
    }

private:
    std::basic_string_view<Char> m_rest;
};

/// Significant digits times a power of ten, rounded to a double only once.
class Decimal
{
public:
    void addDigit(int digit) noexcept
    {
        if (m_count == 0 && digit == '0')
            return;
        if (m_count < kMaxDigits) {
            m_text[m_count++] = static_cast<char>(digit);
            return;
        }
        // Digits this far down can only break a tie, for which it is enough to know that one of them is not zero.
        ++m_exponent;
        if (digit != '0')
            m_text[kMaxDigits - 1] = '1';
    }
    void scale(std::int64_t powerOfTen) noexcept { m_exponent += powerOfTen; }

    double value() noexcept
    {
        if (m_count == 0)
            return 0;
        m_text[m_count] = 'e';
        const char* end = std::to_chars(&m_text[m_count + 1], std::to_address(m_text.end()), m_exponent).ptr;
        double result = 0;
        const RoundingMode nearest(FE_TONEAREST);
        if (std::from_chars(m_text.data(), end, result).ec == std::errc::result_out_of_range)
            return m_exponent + static_cast<std::int64_t>(m_count) > 0 ? std::numeric_limits<double>::infinity() : 0;
        return result;
    }

private:
    static constexpr std::size_t kMaxDigits = 800; // a point halfway between two doubles has at most 768

    std::array<char, kMaxDigits + 24> m_text;
    std::size_t m_count = 0;
    std::int64_t m_exponent = 0;
};

template <class Char>
double readMagnitude(Scanner<Char>& text) noexcept
{
    if (text.restIs("inf"))
        return std::numeric_limits<double>::infinity();

    Decimal number;
    while (isDigit(text.peek()))
        number.addDigit(text.take());
    if (!text.atExponent()) {
        text.take(); // the decimal separator, whatever it is
        while (isDigit(text.peek())) {
            number.addDigit(text.take());
            number.scale(-1);
        }
    }
    if (text.atExponent()) {
        text.take();
        const bool negative = !isDigit(text.peek()) && text.take() == '-';
        number.scale(negative ? -text.takeDigits() : text.takeDigits());
    }
    return number.value();
}

template <class Char>
double readDouble(std::basic_string_view<Char> text) noexcept
{
    Scanner scanner(text);
    return scanner.takeSign() ? -readMagnitude(scanner) : readMagnitude(scanner);
}

/// Blanks, a sign and decimal digits, as far as a value beyond any 32-bit number.
std::int64_t wideInteger(std::string_view text) noexcept
{
    Scanner scanner(text);
    return scanner.takeSign() ? -scanner.takeDigits() : scanner.takeDigits();
}

} // namespace

double GVZString::StringToDouble(std::string_view text) noexcept
{
    return readDouble(text);
}

double GVZString::StringToDouble(std::u16string_view text) noexcept
{
    return readDouble(text);
}

double GVZString::StringToDouble(const char* text) noexcept
{
    return readDouble(std::string_view(text ? text : ""));
}

double GVZString::StringToDouble(const char16_t* text) noexcept
{
    return readDouble(viewOf(text));
}

int GVZString::StringToInt(std::string_view text) noexcept
{
    using Limits = std::numeric_limits<int>;
    return static_cast<int>(std::clamp<std::int64_t>(wideInteger(text), Limits::min(), Limits::max()));
}

std::uint32_t GVZString::StringToBits32(std::string_view text) noexcept
{
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(
        wideInteger(text), std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::uint32_t>::max()));
}

char16_t* GVZString::RepairDecimalSeparators(char16_t* text) noexcept
{
    constexpr char16_t kDelete = 0x7F;
    for (char16_t* at = text; at && *at != 0; ++at) {
        if (isDigit(at[0]) && !isDigit(at[1]) && at[1] > u' ' && at[1] != kDelete && isDigit(at[2])) {
            at[1] = u'.';
            at += 2;
        }
    }
    return text;
}

} // namespace GVZCore
