/*
 * Enters elements into an ordered index and passes the one that a newcomer replaces from
 * ElementList to its caller. OwningElementList deletes that one only after the newcomer is listed,
 * so a throw while inserting deletes nothing.
 */
#include "gvz/presentation/utility/ElementList.h"

#include "gvzcore/xml/XMLSerializer.h"

#include <iterator>

namespace GVZToolkit {

PresentationElement* ElementList::place(PresentationElement& element)
{
    if (contains(element))
        return nullptr;
    PresentationElement* superseded = namesakeOf(element);
    // The newcomer goes directly before its namesake, so removing the namesake afterwards leaves
    // it in that very place. A null namesake means the end.
    insert(element, superseded);
    return superseded;
}

PresentationElement* ElementList::placeAt(PresentationElement& element, std::size_t position)
{
    if (position > size())
        throw GVZUnexpectedException(u"The insertion index is larger than the vector size");
    PresentationElement* superseded = namesakeOf(element);
    // The position is resolved while the superseded element still counts: in A, B, C, a new B at
    // position 2 goes before C and ends up at index 1 once the old B is removed.
    insert(element, position == size() ? nullptr : *std::next(begin(), static_cast<std::ptrdiff_t>(position)));
    return superseded;
}

void ElementList::serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags)
{
    const bool enclosed = (flags & Serialize::kContentPresentation) && !empty();
    if (enclosed) {
        serializer.startElement(m_name, prefixIn(Serialize::kDescriptor, flags));
        flags &= ~Serialize::kElementOpen; // whatever was open, it is not the elements' own tag
    }
    for (PresentationElement* element : *this)
        element->serializeXML(serializer, flags);
    if (enclosed)
        serializer.endElement();
}

OwningElementList::~OwningElementList()
{
    // The first element is looked up anew each time, because take() changes the list.
    while (!empty())
        take(*begin(), true);
}

void OwningElementList::add(PresentationElement& element)
{
    take(place(element), true);
}

void OwningElementList::addAt(PresentationElement& element, std::size_t position)
{
    take(placeAt(element, position), true);
}

void OwningElementList::take(PresentationElement* element, bool deleteElement) noexcept
{
    if (!element)
        return;
    // Unlisting comes before deletion, so the list never holds a pointer to a deleted element.
    remove(*element);
    if (deleteElement)
        delete element;
}

} // namespace GVZToolkit
