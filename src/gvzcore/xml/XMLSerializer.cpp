/*
 * Each call checks its state and arguments first and only then sends markup into a buffer in front
 * of the attached stream, so a refused call writes nothing. Two pieces of state join the calls:
 * the stack of open qualified names, and a flag for a start tag whose ">" is still owed.
 * startElement() leaves that tag open for attributes; the next startElement(), addCData() or
 * endElement() closes it. Values pass through an escaper and a UTF-8 encoder on their way to the
 * buffer, while numbers and punctuation go straight in.
 */
#include "gvzcore/xml/XMLSerializer.h"

#include "gvzcore/io/BufferOutputStream.h"
#include "gvzcore/xml/EncodingOutputStream.h"
#include "gvzcore/xml/XMLParser.h"
#include "platform/windows/Unicode.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <span>

namespace GVZCore {
namespace {

template <class Number>
void appendToList(std::string& list, Number value)
{
    // Room for the longest result: a double with 17 digits, sign, point and exponent takes 24
    // characters, so the error code of to_chars needs no look.
    std::array<char, 32> text;
    char* const first = text.data();
    char* last = first + text.size();
    // Floating-point values get max_digits10 digits, 9 for float and 17 for double, the fewest
    // that bring back the same value for certain: 0.1f becomes 0.100000001.
    if constexpr (std::is_integral_v<Number>)
        last = std::to_chars(first, last, value).ptr;
    else
        last = std::to_chars(first, last, value, std::chars_format::general, std::numeric_limits<Number>::max_digits10)
                   .ptr;
    if (!list.empty())
        list += ' ';
    list.append(first, last);
}

/// Whether a document can hold the character at all, as itself or as a reference.
constexpr bool isXMLCharacter(char32_t c) noexcept
{
    // The hole between 0xD7FF and 0xE000 is the surrogate range.
    return c == '\t' || c == '\n' || c == '\r' || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           c >= Unicode::kFirstSupplementary;
}

/// Refuses text that would make the document unreadable, or be cut short at a zero, before any of it is written.
void refuseWhatXMLCannotHold(const GVZString& text, const std::source_location& where = std::source_location::current())
{
    for (std::u16string_view rest = text.view(); !rest.empty();) {
        const char32_t point = Unicode::takeCodePoint(rest);
        // A surrogate that is still there after decoding has lost its partner. isXMLCharacter()
        // would refuse it too, but with the less telling message.
        if (Unicode::isHighSurrogate(point) || Unicode::isLowSurrogate(point))
            throw GVZInvalidArgumentException(u"Not a valid Unicode string", where);
        if (!isXMLCharacter(point))
            throw GVZInvalidArgumentException(u"The text holds a character that XML cannot carry", where);
    }
}

constexpr bool isNameStartCharacter(char32_t c) noexcept
{
    // The ranges leave out signs that sit among letters, such as 0xD7 (multiplication), 0xF7
    // (division) and 0x37E (the Greek question mark).
    return c == ':' || c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0xD6) ||
           (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D) ||
           (c >= 0x37F && c <= 0x1FFF) || c == 0x200C || c == 0x200D || (c >= 0x2070 && c <= 0x218F) ||
           (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF) ||
           (c >= 0xFDF0 && c <= 0xFFFD) || (c >= Unicode::kFirstSupplementary && c <= 0xEFFFF);
}

// Digits, hyphen, dot and combining marks may follow but not lead: "a1" is a name, "1a" is not.
constexpr bool isNameCharacter(char32_t c) noexcept
{
    return isNameStartCharacter(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 ||
           (c >= 0x300 && c <= 0x36F) || c == 0x203F || c == 0x2040;
}

/// Refuses a qualified name, the prefix followed by the local name, that is no XML name, before any of it is written:
/// a reader would take a blank in it for the end of the name, and refuse the document for much else. Returns whether
/// the name goes beyond ASCII, where the parser takes fewer characters than XML allows now.
bool refuseWhatIsNoName(const GVZString& prefix, const GVZString& name, const std::source_location& where)
{
    // Stays true across both parts until one character has passed, so only the first of the whole
    // qualified name meets the stricter test: "x:" with "1a" passes, an empty prefix with "1a"
    // does not.
    bool first = true;
    bool beyondASCII = false;
    for (const GVZString* part : {&prefix, &name}) {
        for (std::u16string_view rest = part->view(); !rest.empty(); first = false) {
            const char32_t point = Unicode::takeCodePoint(rest);
            if (Unicode::isHighSurrogate(point) || Unicode::isLowSurrogate(point))
                throw GVZInvalidArgumentException(u"Not a valid Unicode string", where);
            if (!(first ? isNameStartCharacter(point) : isNameCharacter(point)))
                throw GVZInvalidArgumentException(u"Not a valid XML name", where);
            beyondASCII = beyondASCII || point >= 0x80;
        }
    }
    // Still true only when prefix and name are both empty.
    if (first)
        throw GVZInvalidArgumentException(u"Not a valid XML name", where);
    return beyondASCII;
}

} // namespace

/// The buffer in front of the attached stream, and the three ways in which text gets into it.
class GVZXMLSerializer::XMLOutputStream final : public GVZBufferOutputStream
{
public:
    explicit XMLOutputStream(GVZOutputStream& target) noexcept
        : GVZBufferOutputStream(kDefaultCapacity, kNoMaximum, target)
    {}

    void markup(std::string_view ascii) { write(ascii.data(), ascii.size()); }

    void text(const GVZString& value)
    {
        if (!value.empty())
            m_escaper.write(value.view().data(), value.bytes());
    }

    /// XML allows no reference in a name, so what lies beyond ASCII is written as it is.
    void name(const GVZString& value)
    {
        // Names are checked before they get here, those of end tags when the element was started,
        // so the throw below is a last resort: by then part of the name may be written.
        for (std::u16string_view rest = value.view(); !rest.empty();) {
            const char32_t point = Unicode::takeCodePoint(rest);
            if (point < 0x80) {
                const auto ascii = static_cast<char>(point);
                m_asciiEscaper.write(&ascii, 1);
            } else if (Unicode::isHighSurrogate(point) || Unicode::isLowSurrogate(point)) {
                throw GVZInvalidArgumentException(u"Not a valid Unicode string");
            } else {
                Unicode::encodeUTF8(point, [this](char byte) { write(&byte, 1); });
            }
        }
    }

    // Leaves the value's quote open; the caller writes the value and the closing quote.
    void startAttribute(const GVZString& prefix, const GVZString& localName)
    {
        markup(" ");
        name(prefix);
        name(localName);
        markup("=\"");
    }

private:
    // The order of these members matters: m_escaper writes into m_encoder, which writes into this
    // buffer, so each must exist before the one that refers to it.
    GVZUTF8EncodingOutputStream m_encoder{*this};
    GVZXMLEncodingOutputStream m_escaper{m_encoder, true};
    GVZXMLEncodingOutputStream m_asciiEscaper{*this, false};
};

GVZXMLSerializer::GVZXMLSerializer(GVZUUID& identifiers) noexcept : m_identifiers(identifiers) {}

GVZXMLSerializer::~GVZXMLSerializer() = default;

void GVZXMLSerializer::attach(GVZOutputStream& stream)
{
    // Flushes the former stream first. If that throws, the new stream is not attached and the old
    // one is already let go.
    detach();
    m_writer = allocate<XMLOutputStream>(u"Failed to allocate buffered stream", stream);
}

void GVZXMLSerializer::detach()
{
    // Moving the writer out first leaves m_writer null even when the flush throws. With nothing
    // attached this does nothing.
    if (const auto leaving = std::move(m_writer))
        leaving->flush();
}

// Call it before anything else is written to a document, since XML allows the declaration only at
// the very start.
void GVZXMLSerializer::emitXMLHeader()
{
    writer().markup(R"(<?xml version="1.0" encoding="utf-8" ?>)");
}

void GVZXMLSerializer::startElement(const GVZString& name, const GVZString& prefix)
{
    XMLOutputStream& out = writer();
    refuseUnreadableName(prefix, name);
    // Stored with its prefix, so that endElement() repeats the very same name, and stored before
    // any output, so that a failed allocation writes nothing.
    m_openElements.push_back(prefix + name);
    // A parent's start tag that is still open is closed here: after "<a", starting b gives
    // "<a><b".
    out.markup(m_startTagOpen ? "><" : "<");
    out.name(m_openElements.back());
    m_startTagOpen = true;
}

// Belongs between startElement() and the element's first text or child, because the attribute goes
// out wherever the output stands.
void GVZXMLSerializer::addAttribute(const GVZString& name, const GVZString& value, const GVZString& prefix)
{
    XMLOutputStream& out = writer();
    // Comes before the name check, so an empty value passes with any name, though not without a
    // stream.
    if (value.empty())
        return;
    refuseUnreadableName(prefix, name);
    refuseWhatXMLCannotHold(value);
    out.startAttribute(prefix, name);
    out.text(value);
    out.markup("\"");
}

template <class Number>
void GVZXMLSerializer::addNumberList(const GVZString& name, const Number* values, std::size_t count,
                                     const GVZString& prefix, const tAllocationFailure& failure)
{
    XMLOutputStream& out = writer(failure.where);
    // Tested before the count, so a null pointer is refused even for an empty list.
    if (!values)
        throw GVZInvalidArgumentException(u"No values provided for attribute", failure.where);
    if (count == 0)
        return;
    refuseUnreadableName(prefix, name, failure.where);
    if constexpr (std::is_floating_point_v<Number>) {
        // A reader takes the text of a NaN for another number; an infinity reads back as itself.
        if (std::ranges::any_of(std::span(values, count), [](Number value) { return std::isnan(value); }))
            throw GVZInvalidArgumentException(u"NaN cannot be written as a number", failure.where);
    }
    m_numberList.clear();
    // The whole list is built before the first markup, so running out of memory cannot leave half
    // an attribute behind.
    allocating(failure, [&] {
        for (const Number value : std::span(values, count))
            appendToList(m_numberList, value);
    });
    out.startAttribute(prefix, name);
    // Needs no escaping: the list holds just digits, signs, points, blanks and the letters of an
    // exponent or an infinity.
    out.markup(m_numberList);
    out.markup("\"");
}

void GVZXMLSerializer::addAttribute(const GVZString& name, int value, const GVZString& prefix)
{
    addNumberList(name, &value, 1, prefix, u"Failed to allocate buffer for int to string conversion");
}

void GVZXMLSerializer::addAttribute(const GVZString& name, const float* values, std::size_t count,
                                    const GVZString& prefix)
{
    addNumberList(name, values, count, prefix, u"Failed to allocate buffer for float to string conversion");
}

void GVZXMLSerializer::addAttribute(const GVZString& name, const double* values, std::size_t count,
                                    const GVZString& prefix)
{
    addNumberList(name, values, count, prefix, u"Failed to allocate buffer for double to string conversion");
}

// Writes escaped text, not a CDATA section. It needs a start tag that is still open, so a second
// call, or one after a child, throws. Empty text still closes the tag, and the element then ends
// as "<a></a>" instead of "<a/>".
void GVZXMLSerializer::addCData(const GVZString& text)
{
    XMLOutputStream& out = writer();
    if (!m_startTagOpen)
        throw GVZUnexpectedException(u"No open element");
    refuseWhatXMLCannotHold(text);
    out.markup(">");
    m_startTagOpen = false;
    out.text(text);
}

void GVZXMLSerializer::endElement()
{
    XMLOutputStream& out = writer();
    if (m_openElements.empty())
        throw GVZUnexpectedException(u"No open element");
    // Still open means neither text nor child came, so the short form will do.
    if (m_startTagOpen) {
        out.markup("/>");
    } else {
        out.markup("</");
        out.name(m_openElements.back());
        out.markup(">");
    }
    m_openElements.pop_back();
    // The parent's start tag was closed when this child began, so the parent must end with a full
    // end tag: "<a><b/></a>".
    m_startTagOpen = false;
}

void GVZXMLSerializer::refuseUnreadableName(const GVZString& prefix, const GVZString& name,
                                            const std::source_location& where)
{
    // ASCII names that pass the grammar are accepted here without asking the parser.
    if (!refuseWhatIsNoName(prefix, name, where))
        return;
    // Our own parser must read the document back. Asking it costs a parser, and documents repeat their names.
    std::string qualified = (prefix + name).toUTF8();
    if (m_readableNames.contains(qualified))
        return;
    if (!isReadableXMLName(qualified))
        throw GVZInvalidArgumentException(u"Not a valid XML name", where);
    // Only accepted names are remembered; a refused one goes to the parser again next time.
    m_readableNames.insert(std::move(qualified));
}

GVZXMLSerializer::XMLOutputStream& GVZXMLSerializer::writer(const std::source_location& where)
{
    if (!m_writer)
        throw GVZUnexpectedException(u"No output stream attached", where);
    return *m_writer;
}

} // namespace GVZCore
