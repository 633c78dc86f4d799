// Nearly every change of a byte leaves XML ill-formed, and tests the parser alone. So most mutations here work on whole
// elements, attributes and values, which they take from the input itself: that is how an id turns up in a reference.

#include "fuzz/Harness.h"

#include <algorithm>
#include <random>
#include <vector>

namespace {

// An offset and a length in the mutated text. Size 0 marks a place to insert at.
struct Span
{
    std::size_t start = 0;
    std::size_t size = 0;
};

using Spans = std::vector<Span>;

/// A rough reading of a text that holds any number of documents, and other things between them.
struct Outline
{
    // Keeps a stack of the tags still open. In `<a><b x="1"/></a>`, b becomes the element {3, 10}
    // and then a {0, 17}. Children can go at 3 and 13, which are behind `<a>` and behind b.
    explicit Outline(std::string_view text)
    {
        std::vector<std::size_t> open;
        for (std::size_t start = text.find('<'); start != text.npos; start = text.find('<', start + 1)) {
            const std::size_t end = text.find_first_of("<>", start + 1);
            // Passes over a "<" that meets another "<" before any ">", as well as declarations,
            // comments and processing instructions. The test for npos comes first, so that
            // text[start + 1] is in range.
            if (end == text.npos || text[end] == '<' || text[start + 1] == '?' || text[start + 1] == '!')
                continue;
            if (text[start + 1] != '/') {
                open.push_back(start);
                readAttributes(text.substr(0, end), start);
            }
            if (text[start + 1] != '/' && text[end - 1] == '/')
                emptyTagEnds.push_back({end - 1, 2});
            // An end tag closes the nearest open one without comparing names, so ill-formed text
            // still yields spans. A stray end tag finds the stack empty and is ignored.
            if ((text[start + 1] == '/' || text[end - 1] == '/') && !open.empty()) {
                elements.push_back({open.back(), end + 1 - open.back()});
                open.pop_back();
            }
            // Places outside a root are left out, so that an inserted element lands inside
            // another.
            if (!open.empty())
                childPlaces.push_back({end + 1});
        }
    }

    // `text` stops at the end of the tag, so the search for quotes cannot run into the next one.
    void readAttributes(std::string_view text, std::size_t tag)
    {
        // A tag such as `<a>` has no space or slash, and the place is then right behind its name.
        std::size_t start = std::min(text.find_first_of(" /\n", tag), text.size());
        for (;;) {
            attributePlaces.push_back({start});
            const std::size_t opening = text.find('"', start);
            const std::size_t closing = opening == text.npos ? opening : text.find('"', opening + 1);
            if (closing == text.npos)
                return;
            // The span begins behind the name or the last closing quote, so it includes the space
            // before the attribute. That lets its text be put in at any attribute place.
            attributes.push_back({start, closing + 1 - start});
            values.push_back({opening + 1, closing - opening - 1});
            start = closing + 1;
        }
    }

    Spans elements;
    Spans attributes;
    Spans values;
    Spans emptyTagEnds;
    Spans childPlaces;
    Spans attributePlaces;
};

// Makes one change per call, as text copied from one span of the input to another. The same text
// and seed give the same change.
class Mutator
{
public:
    Mutator(std::string_view text, unsigned seed) : m_text(text), m_outline(text), m_random(seed) {}

    /// The text with one change; empty to leave the change to libFuzzer.
    std::string mutated()
    {
        const Outline& parts = m_outline;
        // anyOf divides by the number of spans, so none of the lists used below may be empty. A
        // value implies an attribute and an attribute place, which is why those two are not
        // tested.
        if (parts.elements.empty() || parts.values.empty() || parts.childPlaces.empty())
            return {};
        const Span value = anyOf(parts.values);
        // Of twelve draws, two change the bytes of a value, and 10 and 11 leave the input to
        // libFuzzer.
        switch (m_random() % 12) {
        case 0:
            return replaced(anyOf(parts.elements), {});
        case 1:
            return replaced(anyOf(parts.elements), textOfAny(parts.elements));
        case 2:
            return replaced(anyOf(parts.childPlaces), textOfAny(parts.elements));
        case 3:
            return withChild(textOfAny(parts.elements));
        case 4:
            return replaced(anyOf(parts.attributes), {});
        case 5:
            return replaced(anyOf(parts.attributePlaces), textOfAny(parts.attributes));
        case 6:
            return replaced(value, textOfAny(parts.values));
        // Puts another value in front, as in a list of references: "b" becomes "a b".
        case 7:
            return replaced({value.start}, textOfAny(parts.values) + ' ');
        case 8:
        case 9:
            return replaced(value, withOtherBytes(textOf(value)));
        default:
            return {};
        }
    }

private:
    Span anyOf(const Spans& spans) { return spans[m_random() % spans.size()]; }
    std::string textOf(Span span) const { return std::string(m_text.substr(span.start, span.size)); }
    std::string textOfAny(const Spans& spans) { return textOf(anyOf(spans)); }

    std::string replaced(Span span, std::string_view by) const
    {
        return std::string(m_text).replace(span.start, span.size, by);
    }

    // Opens an empty tag around the child: `<b x="1"/>` with `<c/>` becomes `<b x="1"><c/></b>`.
    // The name for the end tag is read back from the tag's "<".
    std::string withChild(const std::string& child)
    {
        if (m_outline.emptyTagEnds.empty())
            return {};
        const Span end = anyOf(m_outline.emptyTagEnds);
        const std::size_t name = m_text.rfind('<', end.start) + 1;
        return replaced(end, '>' + child + "</" + textOf({name, m_text.find_first_of(" /\n", name) - name}) + '>');
    }

    // The mutation works in place and may lengthen the text, so room is added first and the result
    // cut to the size it returns.
    static std::string withOtherBytes(std::string text)
    {
        constexpr std::size_t kRoomToGrow = 32;
        const std::size_t size = text.size();
        text.resize(size + kRoomToGrow);
        text.resize(LLVMFuzzerMutate(reinterpret_cast<std::uint8_t*>(text.data()), size, text.size()));
        return text;
    }

    std::string_view m_text;
    Outline m_outline;
    std::minstd_rand m_random;
};

} // namespace

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t capacity,
                                               unsigned seed)
{
    char* const bytes = reinterpret_cast<char*>(data);
    const std::string text = Mutator({bytes, size}, seed).mutated();
    // An empty result means no change was made, and one above the capacity would be cut off in
    // mid-element. Both fall back to libFuzzer's mutation of the untouched data.
    if (text.empty() || text.size() > capacity)
        return LLVMFuzzerMutate(data, size, capacity);
    return text.copy(bytes, capacity);
}
