#pragma once

#include "gvz/presentation/utility/ElementIndex.h"
#include "gvz/presentation/utility/HandOver.h"

namespace GVZToolkit {

/// The mechanism of the four presentation containers: elements in document order, where a newcomer supersedes the
/// element of its id.
class ElementList : public GVZXMLSerializable, public ElementIndex
{
public:
    /// `name` is that of the list element, and must be a literal.
    explicit ElementList(const char16_t* name) noexcept : m_name(name) {}

    /// Enters `element` in the place of the one that it supersedes, or else at the end. Returns the superseded one,
    /// still listed, for the caller to dispose of. An element that is listed already stays where it is.
    [[nodiscard]] PresentationElement* place(PresentationElement& element);
    /// The same at a position, which counts the elements as they stand before the call.
    [[nodiscard]] PresentationElement* placeAt(PresentationElement& element, std::size_t position);

    /// In a presentation document, the list element around the elements, and nothing when there are none. For any
    /// other document the elements are only given their turn.
    void serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags) override;

private:
    const char16_t* m_name;
};

/// A list that owns its elements outright. An element whose adding throws stays with the caller.
class OwningElementList : public ElementList
{
public:
    using ElementList::ElementList;
    ~OwningElementList() override;

    void add(PresentationElement& element);
    void addAt(PresentationElement& element, std::size_t position);
    /// Deletes the element, or else leaves it to the caller. Takes null.
    void take(PresentationElement* element, bool deleteElement) noexcept;
};

} // namespace GVZToolkit
