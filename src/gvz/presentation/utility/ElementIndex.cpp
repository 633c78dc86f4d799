#include "gvz/presentation/utility/ElementIndex.h"

#include "gvzcore/xml/XMLSerializer.h"

#include <algorithm>

namespace GVZToolkit {

PresentationElement::~PresentationElement()
{
    while (!m_entries.empty())
        m_entries.back().index->remove(*this);
}

const GVZString& PresentationElement::ensureID(GVZXMLSerializer& serializer)
{
    if (m_id.empty())
        storeID(serializer.nextUUID(false));
    return m_id;
}

void PresentationElement::storeID(const GVZString& id)
{
    // Taking the view refuses text that cannot be ordered, so nothing below can fail.
    m_id = GVZString(id.view());
    for (Entry& entry : m_entries) {
        Lookup& lookup = entry.index->m_lookup;
        entry.inLookup = lookup.insert(lookup.extract(entry.inLookup));
    }
}

ElementIndex::~ElementIndex()
{
    while (!empty())
        remove(*m_sequence.front());
}

PresentationElement* ElementIndex::find(const GVZString& id) const
{
    const auto after = m_lookup.upper_bound(id);
    if (after == m_lookup.begin())
        return nullptr;
    PresentationElement* last = *std::prev(after);
    return last->m_id == id ? last : nullptr;
}

PresentationElement* ElementIndex::namesakeOf(const PresentationElement& element) const
{
    PresentationElement* found = element.m_id.empty() ? nullptr : find(element.m_id);
    return found == &element ? nullptr : found;
}

void ElementIndex::insert(PresentationElement& element, const PresentationElement* successor)
{
    const auto position = successor ? entryOf(*successor)->inSequence : m_sequence.end();
    if (const auto* entry = entryOf(element)) {
        m_sequence.splice(position, m_sequence, entry->inSequence);
        return;
    }
    allocating(u"Failed to allocate node", [&] {
        PresentationElement::Sequence added{&element};
        element.m_entries.reserve(element.m_entries.size() + 1);
        element.m_entries.push_back({this, added.begin(), m_lookup.insert(&element)});
        m_sequence.splice(position, added);
    });
}

void ElementIndex::remove(PresentationElement& element) noexcept
{
    const auto entry = std::ranges::find(element.m_entries, this, &PresentationElement::Entry::index);
    if (entry == element.m_entries.end())
        return;
    m_sequence.erase(entry->inSequence);
    m_lookup.erase(entry->inLookup);
    element.m_entries.erase(entry);
}

const PresentationElement::Entry* ElementIndex::entryOf(const PresentationElement& element) const noexcept
{
    const auto entry = std::ranges::find(element.m_entries, this, &PresentationElement::Entry::index);
    return entry == element.m_entries.end() ? nullptr : &*entry;
}

} // namespace GVZToolkit
