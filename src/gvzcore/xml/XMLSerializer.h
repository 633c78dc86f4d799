#pragma once

#include "gvzcore/ansi/String.h"
#include "gvzcore/io/Stream.h"
#include "gvzcore/win32/UUID.h"

#include <memory>
#include <source_location>
#include <string>
#include <unordered_set>
#include <vector>

namespace GVZCore {

/// A forward-only XML writer. It closes tags, escapes text and writes UTF-8, with numbers independent of the locale.
/// Writing with nothing attached is a GVZUnexpectedException. A prefix includes its colon. A prefix and name that
/// together are no XML name, or none that GVZXMLParser reads, throw GVZInvalidArgumentException, with nothing written,
/// wherever a name is written.
class GVZXMLSerializer
{
public:
    /// Borrows the source of new identifiers.
    explicit GVZXMLSerializer(GVZUUID& identifiers) noexcept;
    /// Flushes what it can; only detach() reports a failure.
    virtual ~GVZXMLSerializer();

    /// Borrows `stream` until detach(). Open elements stay open across a change of stream.
    void attach(GVZOutputStream& stream);
    /// Flushes the output and lets go of the stream.
    void detach();

    void emitXMLHeader();
    void startElement(const GVZString& name, const GVZString& prefix = {});

    /// Writes nothing for an empty value. Text throws GVZInvalidArgumentException, with nothing written, when it holds
    /// half of a surrogate pair or a character that no XML document can hold: a zero, a control other than tab, line
    /// feed and carriage return, U+FFFE or U+FFFF.
    void addAttribute(const GVZString& name, const GVZString& value, const GVZString& prefix = {});
    void addAttribute(const GVZString& name, int value, const GVZString& prefix = {});
    /// Number lists are written with all the digits that reading them back takes; an empty list writes nothing. A list
    /// that holds a NaN throws GVZInvalidArgumentException, with nothing written: no text reads back as one.
    void addAttribute(const GVZString& name, const float* values, std::size_t count, const GVZString& prefix = {});
    void addAttribute(const GVZString& name, const double* values, std::size_t count, const GVZString& prefix = {});

    /// Once for an element, directly after its attributes. The text is refused as an attribute's value is.
    void addCData(const GVZString& text);
    /// Throws GVZUnexpectedException when no element is open.
    void endElement();

    GVZString nextUUID(bool squash) { return m_identifiers.next(squash); }

private:
    class XMLOutputStream;

    XMLOutputStream& writer(const std::source_location& where = std::source_location::current());
    /// Throws, with nothing written, for a name that is no XML name or that GVZXMLParser would not read.
    void refuseUnreadableName(const GVZString& prefix, const GVZString& name,
                              const std::source_location& where = std::source_location::current());
    template <class Number>
    void addNumberList(const GVZString& name, const Number* values, std::size_t count, const GVZString& prefix,
                       const tAllocationFailure& failure);

    GVZUUID& m_identifiers;
    std::unique_ptr<XMLOutputStream> m_writer;
    std::vector<GVZString> m_openElements;
    bool m_startTagOpen = false;
    std::string m_numberList; // kept for its capacity
    /// The names beyond ASCII that the parser has read, in UTF-8.
    std::unordered_set<std::string> m_readableNames;
};

} // namespace GVZCore
