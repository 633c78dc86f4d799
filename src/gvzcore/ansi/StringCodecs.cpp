/*
 * Converts raw buffers between UTF-16 and UTF-8, and encodes them as Base64 or as escaped XML. The
 * codecs pass their results unit by unit to an Output, which checks the bounds of the caller's
 * buffer or, without one, only counts, so measuring and writing share the same loops. They differ
 * at the end: the UTF-8 codecs demand room for a terminator, Base64 writes none, and XML does
 * without it when the text fills the buffer exactly. An overflow found midway leaves the units
 * written so far in the buffer.
 */
#include "gvzcore/Exception.h"
#include "gvzcore/ansi/String.h"
#include "platform/windows/Unicode.h"

#include <algorithm>
#include <cstdint>

namespace GVZCore {
namespace {

/// A caller's output buffer, or with none just a count of what would be written.
template <class Char>
class Output
{
public:
    // Capacity is in whole units, so an odd last byte of a wide buffer is never used. The default
    // `where` is taken at the place of construction, so that an overflow names the codec and not
    // this class.
    Output(Char* buffer, std::size_t bytes, const char16_t* overflow,
           const std::source_location& where = std::source_location::current()) noexcept
        : m_buffer(buffer), m_capacity(bytes / sizeof(Char)), m_overflow(overflow), m_where(where)
    {}

    void operator()(Char unit)
    {
        if (m_buffer) {
            if (full())
                throw GVZOverflowException(m_overflow, m_where);
            m_buffer[m_count] = unit;
        }
        ++m_count;
    }
    void operator()(std::string_view ascii)
    {
        for (const char c : ascii)
            (*this)(static_cast<Char>(c));
    }

    bool full() const noexcept { return m_count == m_capacity; }
    std::size_t bytes() const noexcept { return m_count * sizeof(Char); }

    /// Writes the terminator, and returns the bytes before it.
    std::size_t terminate()
    {
        (*this)(Char{});
        // The terminator goes through the same check as text: "abc" needs a buffer of 4 bytes, yet
        // the result is 3. A caller who measures first must therefore add one unit.
        return bytes() - sizeof(Char);
    }

private:
    Char* m_buffer;
    std::size_t m_capacity;
    std::size_t m_count = 0;
    const char16_t* m_overflow;
    std::source_location m_where;
};

// An empty result means that the character has no named entity.
std::string_view entityFor(char32_t c) noexcept
{
    switch (c) {
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    case '&':
        return "&amp;";
    case '"':
        return "&quot;";
    case '\'':
        return "&apos;";
    default:
        return {};
    }
}

/// Writes one character as itself, as an entity, or as a reference of `hexDigits` digits.
template <class Char>
void escape(char32_t c, int hexDigits, Output<Char>& put)
{
    if (const std::string_view entity = entityFor(c); !entity.empty()) {
        put(entity);
    } else if (c >= 0x20 && c <= 0x7F) {
        put(static_cast<Char>(c));
    } else {
        put("&#x");
        // Takes the highest digit first: with four digits the shifts are 12, 8, 4 and 0, and
        // U+00E9 gives "00E9".
        for (int shift = 4 * (hexDigits - 1); shift >= 0; shift -= 4)
            put(static_cast<Char>("0123456789ABCDEF"[(c >> shift) & 0xF]));
        put(";");
    }
}

/// What both forms of EncodeXML do around `escapeAll`. Text that fills the buffer exactly goes unterminated.
template <class Char, class EscapeAll>
std::size_t encodeXML(const Char* text, std::size_t bytes, Char* out, std::size_t outBytes, EscapeAll escapeAll,
                      const std::source_location& where = std::source_location::current())
{
    constexpr const char16_t* kTooSmall = u"XML buffer provided is too small";
    // Empty input is an error here, whereas the other codecs accept it.
    if (!text || bytes == 0)
        throw GVZInvalidArgumentException(u"Invalid argument", where);
    // Escaping can only lengthen a character, so this refuses early; zeros count too, although
    // they are not written. Longer results are still caught by Output.
    if (out && outBytes < bytes)
        throw GVZOverflowException(kTooSmall, where);

    Output<Char> put(out, outBytes, kTooSmall, where);
    escapeAll(put);
    return put.full() ? put.bytes() : put.terminate();
}

} // namespace

std::size_t GVZString::EncodeUTF8(const char16_t* text, std::size_t bytes, char* out, std::size_t outBytes)
{
    Output<char> put(out, outBytes, u"Buffer too small");
    // The division drops an odd last byte, and null text ends the loop at once, leaving just the
    // terminator.
    for (std::size_t i = 0; text && i < bytes / sizeof(char16_t) && text[i] != 0; ++i)
        Unicode::encodeUTF8(text[i], put);
    return put.terminate();
}

std::size_t GVZString::DecodeUTF8(const char* text, std::size_t bytes, char16_t* out, std::size_t outBytes)
{
    Output<char16_t> put(out, outBytes, u"Buffer too small.");
    Unicode::decodeUTF8({text, text ? bytes : 0}, put);
    return put.terminate();
}

std::size_t GVZString::EncodeBase64(const void* data, std::size_t bytes, char* out, std::size_t outBytes, bool standard)
{
    const std::string_view alphabet = standard ? "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"
                                               : "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+_";
    const auto* input = static_cast<const unsigned char*>(data);
    Output<char> put(out, outBytes, u"Buffer too small");
    for (std::size_t at = 0; at < bytes; at += 3) {
        const std::size_t present = std::min<std::size_t>(3, bytes - at);
        std::uint32_t group = 0;
        // Missing bytes of the last group count as zero, so that the shifts below stay the same
        // for every group.
        for (std::size_t i = 0; i < 3; ++i)
            group = (group << 8) | (i < present ? input[at + i] : 0U);
        for (std::size_t i = 0; i < 4; ++i) {
            // n bytes fill n + 1 characters. The single byte 0x4D makes the group 0x4D0000, which
            // gives "TQ", followed by "==" in the standard form.
            if (i <= present)
                put(alphabet[(group >> (18 - 6 * i)) & 0x3F]);
            else if (standard)
                put('=');
        }
    }
    return put.bytes();
}

std::size_t GVZString::EncodeXML(const char16_t* text, std::size_t bytes, char16_t* out, std::size_t outBytes)
{
    return encodeXML(text, bytes, out, outBytes, [text, bytes](Output<char16_t>& put) {
        std::u16string_view rest(text, bytes / sizeof(char16_t));
        for (rest = rest.substr(0, rest.find(u'\0')); !rest.empty();) {
            const char32_t point = Unicode::takeCodePoint(rest);
            // A high surrogate that is still alone after pairing has no partner. Text before it
            // has already been written by then.
            if (Unicode::isHighSurrogate(point))
                throw GVZInvalidArgumentException(u"Not a valid Unicode string");
            // U+1F600 becomes "&#x0001F600;", while characters below the supplementary planes get
            // four digits.
            escape(point, point < Unicode::kFirstSupplementary ? 4 : 8, put);
        }
    });
}

std::size_t GVZString::EncodeXML(const char* text, std::size_t bytes, char* out, std::size_t outBytes)
{
    return encodeXML(text, bytes, out, outBytes, [text, bytes](Output<char>& put) {
        for (const char byte : std::string_view(text, bytes)) {
            if (byte != 0)
                escape(static_cast<unsigned char>(byte), 2, put);
        }
    });
}

} // namespace GVZCore
