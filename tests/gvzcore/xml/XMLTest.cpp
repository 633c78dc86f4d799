/*
 * Checks that the XML parser and serializer agree: what one writes the other reads back, and what
 * could not be read back is refused. Parser tests turn a document's events into one line of text,
 * with the failure appended if there is one, so that a whole parse is compared as a string.
 * Serializer tests write into a buffer and feed it to the same helper. Where text, names or
 * numbers are refused, the output is checked too and must hold nothing of them.
 */
#include "support/Xml.h"

#include "gvzcore/io/BufferOutputStream.h"
#include "gvzcore/xml/EncodingOutputStream.h"
#include "gvzcore/xml/XMLParser.h"
#include "gvzcore/xml/XMLSerializer.h"
#include "support/Expectations.h"
#include "support/Files.h"
#include "support/Noted.h"
#include "support/Threads.h"

using namespace GVZCore;
using namespace TestSupport;
using namespace std::string_literals;
using testing::HasSubstr;

namespace {

/// Writes the events down as "(name attribute=value:text)".
struct Transcript : GVZXMLCallback
{
    void notifyStartElement(const char* name, const char** attributes) override
    {
        if (name == "refuse"s)
            throw GVZTypeMismatchException(u"Refused");
        text += "("s + name;
        // The array holds names and values in turn and ends with a null pointer, hence the step of
        // two.
        for (; *attributes; attributes += 2)
            text += " "s + attributes[0] + "=" + attributes[1];
        text += ":";
    }
    void notifyEndElement(const char*) override { text += ")"; }
    // The data has no closing zero, so the length must be used. A run of text may come in several
    // calls, which appending hides.
    void notifyCharacterData(const char* data, int length) override { text.append(data, length); }

    std::string text;
};

/// The events, and the failure if there is one.
std::string outcomeOf(std::string_view document)
{
    Transcript events;
    const std::string failure = thrownBy([&] { parseXml(document, events); });
    // With no event before the failure the result starts with a space, as in " GVZIOException: no
    // element found [line: 1]".
    return failure == "nothing" ? events.text : events.text + " " + failure;
}

std::string littleEndian(std::u16string_view text)
{
    // Copies the units as they lie in memory, so the result is little-endian only on a
    // little-endian machine.
    return {reinterpret_cast<const char*>(text.data()), text.size() * 2};
}

TEST(XMLParser, DeliversEventsUpToTheEndOrTheFirstFailure)
{
    // One zero after the document is let pass, a second is not. Events before a failure are still
    // delivered, and an exception from the callback comes out unchanged, with no event for the
    // elements after it.
    const std::pair<std::string, std::string> cases[] = {
        {"<p:a xmlns:p='u' b='&lt;'>x<!-- no --><c/></p:a>", "(p:a xmlns:p=u b=<:x(c:))"},
        {"<a/>\0"s, "(a:)"},
        {"<a/>\0\0"s, "(a:) GVZIOException: not well-formed (invalid token) [line: 1]"},
        {"", " GVZIOException: no element found [line: 1]"},
        {"<a>\n\n</b>", "(a:\n\n GVZIOException: mismatched tag [line: 3]"},
        {"<a>\n<b c='1' c='2'/></a>", "(a:\n GVZXMLDuplicateAttributeException: duplicate attribute [line: 2]"},
        {"<a><refuse/><b/></a>", "(a: GVZTypeMismatchException: Refused"},
    };
    for (const auto& [document, outcome] : cases)
        EXPECT_EQ(outcomeOf(document), outcome);
    EXPECT_EQ(thrownBy([] { GVZXMLParser(nullptr).initializeParser(); }),
              "GVZNullPointerException: Callback Pointer is Null ");
}

TEST(XMLParser, FailsWhenItsStreamSaysItGaveMoreThanItWasAskedFor)
{
    OverstatingStream stream("<a>x</a>");
    stream.overstated = 40000;
    Transcript events;
    EXPECT_EQ(thrownBy([&] { parseXMLStream(stream, events); }), "GVZIOException: File read error");
}

TEST(XMLParser, KeepsAZeroThatEndsABlockButNotTheDocument)
{
    // In UTF-16LE each ASCII character has a zero as its second byte, so a block of even size ends
    // in one, and so does the document. Dropping it as a closing zero would split a character. The
    // 20007 characters make 40014 bytes, well past 16 KiB.
    const std::u16string document = u"<a>" + std::u16string(20000, u'x') + u"</a>";
    const std::string expected = "(a:" + std::string(20000, 'x') + ")";
    EXPECT_EQ(outcomeOf(littleEndian(u"\uFEFF" + document)), expected);
    EXPECT_EQ(outcomeOf(littleEndian(document)), expected);
    // 3 + 16380 bytes put the zero last in the first 16 KiB, but more follows, so it is an error.
    EXPECT_THAT(outcomeOf("<a>" + std::string(16380, 'x') + "\0</a>"s), HasSubstr("invalid token"));
    // 3 + 16377 + 4 bytes fill 16 KiB, which leaves the zero alone behind them. A failure would be
    // appended after the ')', so the last character tells that there was none.
    EXPECT_EQ(outcomeOf("<a>" + std::string(16377, 'x') + "</a>\0"s).back(), ')');
}

TEST(XMLParser, RefusesAttributeDeclarationsThatWouldBurdenEveryElement)
{
    const auto declaring = [](std::size_t count, const std::string& defaultClause) {
        std::string list;
        for (std::size_t i = 0; i < count; ++i)
            list += " n" + std::to_string(i) + " CDATA " + defaultClause;
        return outcomeOf("<!DOCTYPE a [<!ATTLIST a" + list + ">]><a/>");
    };
    const std::string refused = " GVZOverflowException: The document type's attribute declarations are too large";
    EXPECT_EQ(declaring(1, "'x'"), "(a n0=x:)");
    EXPECT_EQ(declaring(GVZXMLParser::kMaxDeclaredAttributes, "#IMPLIED"), "(a:)");
    EXPECT_EQ(declaring(GVZXMLParser::kMaxDeclaredAttributes + 1, "#IMPLIED"), refused);
    // The two defaults together exceed the bound by one or two bytes while neither does alone, so
    // the bound is on their sum.
    EXPECT_EQ(declaring(2, "'" + std::string(GVZXMLParser::kMaxDefaultBytes / 2 + 1, 'x') + "'"), refused);
}

TEST(XMLParser, BoundsTheNestingOfEntitiesOnASmallStack)
{
    /// Each entity names the next, and the last is empty: `length` general entities in all.
    const auto chain = [](std::size_t length, const std::string& root) {
        // chain(3, root) declares e0 as '&e1;', e1 as '&e2;' and e2 as 'x', so expanding e0 goes
        // three entities deep.
        std::string declarations;
        for (std::size_t i = 0; i + 1 < length; ++i)
            declarations += "<!ENTITY e" + std::to_string(i) + " '&e" + std::to_string(i + 1) + ";'>";
        declarations += "<!ENTITY e" + std::to_string(length - 1) + " 'x'>";
        return "<!DOCTYPE a [" + declarations + "]>" + root;
    };
    const std::string refused = " GVZOverflowException: The XML document declares too many entities";
    const std::size_t bound = GVZXMLParser::kMaxGeneralEntities;
    std::string parameterEntities;
    // One more than the bound, yet the document passes, because parameter entities do not count
    // towards it.
    for (std::size_t i = 0; i <= bound; ++i)
        parameterEntities += "<!ENTITY % p" + std::to_string(i) + " 'x'>";

    const std::pair<std::string, std::string> cases[] = {
        {chain(bound, "<a>&e0;</a>"), "(a:x)"},     {chain(bound, "<a b='&e0;'/>"), "(a b=x:)"},
        {chain(bound + 1, "<a>&e0;</a>"), refused}, {chain(100'000, "<a>&e0;</a>"), refused},
        {chain(100'000, "<a b='&e0;'/>"), refused}, {"<!DOCTYPE a [" + parameterEntities + "]><a/>", "(a:)"},
    };
    // The longest accepted chain has to expand within 256 KiB of stack, in text as well as in an
    // attribute value.
    TestSupport::onThreadWithStack(256 << 10, [&] {
        for (const auto& [document, outcome] : cases)
            EXPECT_EQ(outcomeOf(document), outcome) << document.substr(0, 60);
    });
}

/// Hands out at most 4 KiB a read, as an inflating stream may.
struct Dribble : GVZBufferInputStream
{
    using GVZBufferInputStream::GVZBufferInputStream;
    std::size_t read(void* buffer, std::size_t bytes) override
    {
        return GVZBufferInputStream::read(buffer, std::min<std::size_t>(bytes, 4096));
    }
};

TEST(XMLParser, ScansALongTokenInTimeProportionalToItsLength)
{
    // 30 MiB at 4 KiB a read make 7680 reads. A parser that went back to the start of the token
    // after each would scan it some 3840 times over, where the bound below is three times the
    // document.
    const std::string token(30 << 20, 'x');
    const std::string documents[] = {
        "<a><!--" + token + "--></a>",
        "<a b='" + token + "'/>",
        "<a " + token + "='1'/>",
    };
    for (const std::string& document : documents) {
        struct : GVZXMLCallback
        {
            void notifyStartElement(const char*, const char**) override { ++elements; }
            void notifyEndElement(const char*) override {}
            void notifyCharacterData(const char*, int) override {}
            int elements = 0;
        } counter;
        GVZXMLParser parser(&counter);
        parser.initializeParser();
        Dribble stream(document.data(), document.size());
        parser.parseDocument(stream);
        EXPECT_EQ(counter.elements, 1);
        // Without this lower bound, a counter stuck at 0 would pass.
        EXPECT_GE(parser.scannedBytes(), document.size());
        EXPECT_LE(parser.scannedBytes(), 3 * document.size()) << document.substr(0, 12);
    }
}

TEST(XMLParser, ReadsThroughTheCallbacksFilterAndUnchainsItAfterwards)
{
    struct Shouting : GVZBufferInputStream
    {
        std::size_t read(void* buffer, std::size_t bytes) override
        {
            const std::span block(static_cast<char*>(buffer), GVZBufferInputStream::read(buffer, bytes));
            std::ranges::replace(block, 'a', 'A');
            return block.size();
        }
        using GVZBufferInputStream::chainedStream;
    };
    Transcript events;
    events.adoptStreamFilter(std::make_unique<Shouting>());
    parseXml("<a/>", events);
    EXPECT_EQ(events.text, "(A:)");
    // The callback still owns the filter, but the filter must not go on pointing at the stream of
    // a parse that is over.
    EXPECT_EQ(static_cast<Shouting*>(events.streamFilter())->chainedStream(), nullptr);
}

// Members are built in this order and destroyed in reverse, so identifiers exists before the
// serializer that takes it, and the output outlives the serializer attached to it.
struct XMLSerializer : testing::Test
{
    GVZUUID identifiers;
    GVZBufferOutputStream output;
    GVZXMLSerializer xml{identifiers};
};

TEST_F(XMLSerializer, WritesWhatTheParserReadsBack)
{
    const double doubles[] = {1.5, 0.1};
    const float floats[] = {0.1F, 2};
    xml.attach(output);
    xml.emitXMLHeader();
    xml.startElement(u"caf\u00E9", u"p:");
    xml.addAttribute(u"\u00E9", u"\"\t\u00E9\U0001F600", u"p:");
    // An empty text leaves its attribute out, as does the list of no values below, so neither
    // "empty" nor "none" appears in the output.
    xml.addAttribute(u"empty", u"");
    xml.addAttribute(u"none", doubles, 0);
    xml.startElement(u"b");
    xml.addAttribute(u"i", -7);
    xml.addAttribute(u"d", doubles, 2);
    xml.addAttribute(u"f", floats, 2);
    xml.endElement();
    xml.startElement(u"c");
    xml.addCData(u"x<y");
    xml.endElement();
    xml.endElement();
    xml.detach();

    // Doubles get up to 17 significant digits and floats up to 9, enough to read the same value
    // back: 0.1 becomes 0.10000000000000001 and 0.1F becomes 0.100000001. Names stay in UTF-8,
    // while characters beyond ASCII in attribute values become references.
    EXPECT_EQ(output.view(), R"(<?xml version="1.0" encoding="utf-8" ?>)"
                             R"(<p:café p:é="&quot;&#x0009;&#x00E9;&#x0001F600;">)"
                             R"(<b i="-7" d="1.5 0.10000000000000001" f="0.100000001 2"/><c>x&lt;y</c></p:café>)");
    EXPECT_TRUE(passesXmllint(output.view()));
    EXPECT_THAT(outcomeOf(output.view()), testing::StartsWith("(p:café p:é=\"\té\U0001F600:"));
}

TEST_F(XMLSerializer, RefusesTextThatTheDocumentCouldNotGiveBack)
{
    const std::string kept = "nothing";
    const std::string halfPair = "GVZInvalidArgumentException: Not a valid Unicode string";
    const std::string uncarried = "GVZInvalidArgumentException: The text holds a character that XML cannot carry";
    // The first row walks the edges of the ranges XML allows, on either side of the surrogates and
    // up to U+10FFFF, and includes ]]>, which may not stand raw in text. The row with the zero
    // needs its length of 3, since the literal alone would end there.
    const std::pair<std::u16string, std::string> cases[] = {
        {u"\t\n\r ]]> \uD7FF\uE000\uFFFD\U00010000\U0010FFFF", kept},
        {u"\u007F\u0080\u009F", kept},
        {u"a\u0001b", uncarried},
        {u"\u001F", uncarried},
        {u"\uFFFE", uncarried},
        {u"\uFFFF", uncarried},
        {std::u16string(u"a\0b", 3), uncarried},
        {u"a\xDC00", halfPair},
        {u"\xDBFF", halfPair},
    };
    for (const auto& [text, outcome] : cases) {
        GVZBufferOutputStream written;
        GVZXMLSerializer writer(identifiers);
        writer.attach(written);
        writer.startElement(u"a");
        EXPECT_EQ(thrownBy([&] { writer.addAttribute(u"v", text); }), outcome);
        EXPECT_EQ(thrownBy([&] { writer.addCData(text); }), outcome);
        if (outcome != kept) {
            writer.detach();
            // Neither the attribute's name nor the '>' that text would need after the start tag
            // may have been written before the refusal.
            EXPECT_EQ(written.view(), "<a") << "nothing of the text is written";
            continue;
        }
        writer.endElement();
        writer.detach();
        const std::string utf8 = GVZString(text).toUTF8();
        // Equality shows that the whitespace was escaped: a raw carriage return is read as a
        // newline, and a raw tab or newline in an attribute as a space.
        EXPECT_EQ(outcomeOf(written.view()), "(a v=" + utf8 + ":" + utf8 + ")");
    }
}

TEST_F(XMLSerializer, RefusesANameThatTheDocumentCouldNotGiveBack)
{
    const std::string kept = "nothing";
    const std::string halfPair = "GVZInvalidArgumentException: Not a valid Unicode string";
    const std::string noName = "GVZInvalidArgumentException: Not a valid XML name";
    // The prefix carries its own colon and is checked too. Digits, '-' and '.' may follow in a
    // name but not start it. U+0132, U+3400 and U+1F600 are refused, in line with the narrower
    // name tables of the older editions of XML 1.0.
    const struct
    {
        std::u16string prefix;
        std::u16string name;
        std::string outcome;
    } cases[] = {
        {u"", u"a", kept},          {u"p:", u"_caf\u00E9-1.\u00B7", kept},
        {u"unknown:", u":x", kept}, {u"", u"", noName},
        {u"", u"a b", noName},      {u"p q:", u"a", noName},
        {u"", u"a\u0001", noName},  {u"", u"a\tb", noName},
        {u"", u"1a", noName},       {u"", u"-a", noName},
        {u"", u"a&b", noName},      {u"", u"a\"b", noName},
        {u"", u"a>b", noName},      {u"", u"a\xDC00", halfPair},
        {u"", u"\u4E00", kept},     {u"", u"\u0132", noName},
        {u"", u"a\u3400", noName},  {u"", u"a\U0001F600", noName},
    };
    for (const auto& [prefix, name, outcome] : cases) {
        SCOPED_TRACE(GVZString(prefix + name).toUTF8());
        GVZBufferOutputStream written;
        GVZXMLSerializer writer(identifiers);
        writer.attach(written);
        writer.startElement(u"r");
        EXPECT_EQ(thrownBy([&] { writer.addAttribute(name, u"v", prefix); }), outcome);
        // A kept name opens a second element here, which then takes the numeric attribute below;
        // after a refusal that attribute is tried on r. Hence two calls of endElement for a kept
        // name and one for a refused one.
        EXPECT_EQ(thrownBy([&] { writer.startElement(name, prefix); }), outcome);
        const double number = 1;
        EXPECT_EQ(thrownBy([&] { writer.addAttribute(name, &number, 1, prefix); }), outcome);
        if (outcome != kept) {
            writer.endElement();
            writer.detach();
            EXPECT_EQ(written.view(), "<r/>") << "nothing of the name is written";
            continue;
        }
        writer.endElement();
        writer.endElement();
        writer.detach();
        const std::string qualified = GVZString(prefix + name).toUTF8();
        EXPECT_EQ(outcomeOf(written.view()), "(r " + qualified + "=v:(" + qualified + " " + qualified + "=1:))");
    }
}

TEST_F(XMLSerializer, RefusesANumberThatWouldReadBackAsAnother)
{
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    const std::string refused = "GVZInvalidArgumentException: NaN cannot be written as a number";
    // In the first row the NaN comes second, so the list has to be checked through before the 1 is
    // written.
    const struct
    {
        std::vector<double> values;
        std::string outcome; // or the text written
    } cases[] = {
        {{1, kNaN}, refused},
        {{-kNaN}, refused},
        {{kInfinity, -kInfinity}, "inf -inf"},
    };
    for (const auto& [values, outcome] : cases) {
        SCOPED_TRACE(outcome);
        const std::vector<float> floats(values.begin(), values.end());
        GVZBufferOutputStream written;
        GVZXMLSerializer writer(identifiers);
        writer.attach(written);
        writer.startElement(u"r");
        const std::string thrownForDoubles = thrownBy([&] { writer.addAttribute(u"d", values.data(), values.size()); });
        const std::string thrownForFloats = thrownBy([&] { writer.addAttribute(u"f", floats.data(), floats.size()); });
        writer.endElement();
        writer.detach();
        if (outcome == refused) {
            EXPECT_EQ(thrownForDoubles, refused);
            EXPECT_EQ(thrownForFloats, refused);
            EXPECT_EQ(written.view(), "<r/>") << "nothing of the list is written";
        } else {
            EXPECT_EQ(written.view(), "<r d=\"" + outcome + "\" f=\"" + outcome + "\"/>");
        }
    }
}

TEST_F(XMLSerializer, RefusesCallsOutOfTurn)
{
    EXPECT_EQ(thrownBy([&] { xml.startElement(u"a"); }), "GVZUnexpectedException: No output stream attached");
    xml.attach(output);
    EXPECT_EQ(thrownBy([&] { xml.endElement(); }), "GVZUnexpectedException: No open element");
    xml.startElement(u"a");
    EXPECT_EQ(thrownBy([&] { xml.addAttribute(u"n", static_cast<const double*>(nullptr), 1); }),
              "GVZInvalidArgumentException: No values provided for attribute");
    xml.addCData(u"once");
    // Text can be added to an element once: the second call is refused although endElement has not
    // been called yet.
    EXPECT_EQ(thrownBy([&] { xml.addCData(u"twice"); }), "GVZUnexpectedException: No open element");
    EXPECT_EQ(thrownBy([] { GVZUTF8EncodingOutputStream().write(u"a", 2); }),
              "GVZNullPointerException: No stream to write to");
}

TEST(XMLEncodingOutputStream, EscapesWideTextUpToItsCountOrItsFirstZero)
{
    // No zero follows the b, so only the count of 6 bytes, for three units, can stop the reading.
    const std::vector<char16_t> unterminated{u'a', u'&', u'b'};
    // Counts are in bytes, two a unit: 4 takes "a<" and leaves "bc", while 2 cuts the surrogate
    // pair in half.
    const struct
    {
        const char16_t* text;
        std::size_t bytes;
        std::string outcome;
    } cases[] = {
        {u"a<bc", 4, "a&lt;"},
        {u"a\0b", 6, "a"},
        {u"\xD83D\xDE00", 4, "&#x0001F600;"},
        {u"\xD83D\xDE00", 2, "GVZInvalidArgumentException: Not a valid Unicode string"},
        {unterminated.data(), 6, "a&amp;b"},
    };
    for (const auto& [text, bytes, outcome] : cases) {
        GVZBufferOutputStream output;
        GVZUTF8EncodingOutputStream encoder(output);
        GVZXMLEncodingOutputStream escaper(encoder);
        const std::string failure = thrownBy([&] { escaper.write(text, bytes); });
        EXPECT_EQ(failure == "nothing" ? std::string(output.view()) : failure, outcome);
    }
}

TEST(EncodingOutputStream, KeepsTheStreamThatItOwnsWhenThatStreamIsAttachedAgain)
{
    std::vector<std::string> deleted;
    auto owned = std::make_unique<Noted<GVZBufferOutputStream>>(deleted, "sink");
    // Taken before the move; the object stays where it is on the heap, so the reference holds for
    // as long as the encoder keeps the stream.
    GVZBufferOutputStream& sink = *owned;
    {
        GVZUTF8EncodingOutputStream encoder(std::move(owned));
        // Releasing the owned stream before taking the new one would delete the very stream being
        // attached.
        encoder.attach(sink);
        ASSERT_THAT(deleted, testing::IsEmpty());
        encoder.write(u"a", 2);
        EXPECT_EQ(sink.view(), "a");
    }
    EXPECT_THAT(deleted, testing::ElementsAre("sink"));
}

} // namespace
