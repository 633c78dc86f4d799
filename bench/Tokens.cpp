/*
 * Times the parse of two single-element XML documents of nearly equal size, one whose bulk is a
 * comment and one whose bulk is character data, and registers the pair as one figure. The counts
 * are checked outside the timed lambda, so a parse that stops early fails instead of looking fast.
 */
#include "Figure.h"
#include "gvzcore/io/BufferInputStream.h"
#include "gvzcore/xml/XMLParser.h"

namespace Bench {
namespace {

using namespace GVZCore;

constexpr std::size_t kTokenBytes = 30 << 20;

/// Counts what it is told, so that the parse cannot be skipped.
struct Counter : GVZXMLCallback
{
    void notifyStartElement(const char*, const char**) override { ++elements; }
    void notifyEndElement(const char*) override {}
    // Summed, because one run of text may arrive in several calls.
    void notifyCharacterData(const char*, int length) override { text += static_cast<std::size_t>(length); }

    std::size_t elements = 0;
    std::size_t text = 0;
};

double parsed(const std::string& xml, std::size_t expectedText)
{
    Counter counter;
    GVZBufferInputStream stream(xml.data(), xml.size());
    const double seconds = timed([&] { parseXMLStream(stream, counter); });
    require(counter.elements == 1 && counter.text == expectedText, "the document is read whole");
    return seconds;
}

void readLongToken(benchmark::State& state)
{
    const std::string filling(scaled(kTokenBytes), 'x');
    const std::string comment = "<a><!--" + filling + "--></a>";
    const std::string text = "<a>" + filling + "</a>";
    // The comment must add nothing to the text count.
    compare(state, [&] { return parsed(comment, 0); }, [&] { return parsed(text, filling.size()); });
}

} // namespace

void addTokenFigure()
{
    addFigure("xml/token", {"a document with one 30 MiB comment", "one with 30 MiB of text", 2}, readLongToken);
}

} // namespace Bench
