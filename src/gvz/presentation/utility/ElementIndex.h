#pragma once

#include "gvz/package/XML.h"

#include <list>
#include <set>
#include <vector>

namespace GVZToolkit {

class ElementIndex;

/// What presentations, views, nodes and property references share: an id by which they are found. An element keeps
/// the indexes that list it up to date, so none of them ever holds a stale id or a deleted element.
class PresentationElement : public GVZXMLBuildable, public GVZXMLSerializable
{
public:
    PresentationElement(const PresentationElement&) = delete;
    PresentationElement& operator=(const PresentationElement&) = delete;
    ~PresentationElement() override;

    /// The id under which the element is written. One without an id takes the serializer's next, and keeps it.
    const GVZString& ensureID(GVZXMLSerializer& serializer);

protected:
    explicit PresentationElement(GVZString id) noexcept : m_id(std::move(id)) {}

    const GVZString& storedID() const noexcept { return m_id; }
    void storeID(const GVZString& id);

private:
    friend class ElementIndex;

    struct ByID
    {
        using is_transparent = void;
        // NOLINTNEXTLINE(bugprone-return-const-ref-from-parameter): used only within one comparison
        static const GVZString& keyOf(const GVZString& id) noexcept { return id; }
        static const GVZString& keyOf(const PresentationElement* element) noexcept { return element->m_id; }
        bool operator()(const auto& left, const auto& right) const { return keyOf(left) < keyOf(right); }
    };
    using Sequence = std::list<PresentationElement*>;
    using Lookup = std::multiset<PresentationElement*, ByID>;

    /// Where the element stands in one index.
    struct Entry
    {
        ElementIndex* index;
        Sequence::iterator inSequence;
        Lookup::iterator inLookup;
    };

    GVZString m_id;
    std::vector<Entry> m_entries;
};

/// Elements in an order, and by id. It does not own them, and either side may be destroyed first. No operation but
/// snapshot() takes more than logarithmic time.
class ElementIndex
{
public:
    ElementIndex() = default;
    ElementIndex(const ElementIndex&) = delete;
    ElementIndex& operator=(const ElementIndex&) = delete;
    ~ElementIndex();

    bool empty() const noexcept { return m_sequence.empty(); }
    std::size_t size() const noexcept { return m_sequence.size(); }
    auto begin() const noexcept { return m_sequence.begin(); }
    auto end() const noexcept { return m_sequence.end(); }

    bool contains(const PresentationElement& element) const noexcept { return entryOf(element) != nullptr; }
    /// The element that was entered last with this id, or null.
    PresentationElement* find(const GVZString& id) const;
    /// Another element with the id of `element`, or null. Empty ids never match.
    PresentationElement* namesakeOf(const PresentationElement& element) const;

    /// Enters `element` before `successor`, or at the end when that is null; one that is listed already moves there.
    /// Changes nothing when it throws.
    void insert(PresentationElement& element, const PresentationElement* successor = nullptr);
    /// Does nothing for an element that is not listed.
    void remove(PresentationElement& element) noexcept;

    /// An iterator over the elements as they stand now, all of which must be `Element`s.
    template <class Element, class Iterator = GVZVectorIterator<Element*>>
    std::unique_ptr<Iterator> snapshot() const
    {
        return allocating(u"Failed to allocate iterator", [this] {
            std::vector<Element*> elements;
            elements.reserve(size());
            for (PresentationElement* element : m_sequence)
                elements.push_back(static_cast<Element*>(element));
            return std::make_unique<Iterator>(std::move(elements));
        });
    }

private:
    friend class PresentationElement;

    const PresentationElement::Entry* entryOf(const PresentationElement& element) const noexcept;

    PresentationElement::Sequence m_sequence;
    PresentationElement::Lookup m_lookup;
};

} // namespace GVZToolkit
