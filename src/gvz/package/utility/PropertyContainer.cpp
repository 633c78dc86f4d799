#include "gvz/package/utility/PropertyContainer.h"

#include "gvz/package/utility/DeleteTree.h"
#include "gvz/package/utility/ReferenceList.h"
#include "gvzcore/xml/XMLSerializer.h"

#include <algorithm>
#include <iterator>

namespace GVZToolkit {

namespace {

template <class Element>
void append(std::vector<Element>& out, const std::vector<Element>& more)
{
    out.insert(out.end(), more.begin(), more.end());
}

template <class To, class From>
void moveAppend(std::vector<To>& out, std::vector<From>& from)
{
    out.insert(out.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
    from.clear();
}

} // namespace

/// Walks the filled slots of one category, or of all when it is given none.
class GVZPropertyContainer::IndexIterator final : public PropertyKVIterator
{
public:
    IndexIterator(const GVZPropertySlots& slots, std::vector<Position> positions, bool oneCategory)
        : m_slots(slots), m_positions(std::move(positions)), m_oneCategory(oneCategory)
    {
        reset();
    }

    void reset() override { settleFrom(0); }
    bool valid() override { return m_current < m_positions.size(); }
    bool next() override
    {
        if (valid())
            settleFrom(m_current + 1);
        return valid();
    }
    const GVZString& key() override { return *current(u"Cannot get key from iterator").name; }
    GVZProperty*& value() override { return m_value = current(u"Cannot get value from iterator").property; }

private:
    void settleFrom(std::size_t next)
    {
        while (next < m_positions.size() && !m_slots[m_positions[next]].property)
            ++next;
        m_current = next;
    }

    const Slot& current(const char16_t* pastCategory,
                        const std::source_location& where = std::source_location::current())
    {
        if (!valid()) {
            if (m_oneCategory)
                throw GVZIllegalStateException(pastCategory, where);
            throw GVZDoesNotExistException(u"No more elements", where);
        }
        return m_slots[m_positions[m_current]];
    }

    const GVZPropertySlots& m_slots;
    std::vector<Position> m_positions; // in order of key
    bool m_oneCategory;
    std::size_t m_current = 0;
    GVZProperty* m_value = nullptr;
};

void GVZPropertyContainer::_Serializer::serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags)
{
    // Where the container is part of a serializable element, the override writes that whole element.
    if (dynamic_cast<GVZXMLSerializable*>(&m_container))
        m_container.GVZPropertyContainer::serializeXML(serializer, flags);
    else
        m_container.serializeXML(serializer, flags);
}

GVZPropertyContainer::GVZPropertyContainer(GVZString id) noexcept : m_id(std::move(id)) {}

GVZPropertyContainer::~GVZPropertyContainer()
{
    releaseProperties();
    deleteTree(m_owned, &GVZPropertyContainer::m_owned, &GVZPropertyContainer::releaseProperties);
}

void GVZPropertyContainer::releaseProperties() noexcept
{
    // In order of category and name, as their further owners hear of it; in the order in which their keys first came
    // when nobody would hear, which spares a large model a sort of every container as it goes, or when there is no
    // memory to sort them.
    const auto heard = [](const Slot& slot) { return slot.property && !slot.borrowed && slot.property->isWatched(); };
    std::vector<Position> inOrderOfKey;
    if (std::ranges::any_of(m_slots, heard))
        ignoringFailure([&] { inOrderOfKey = m_slots.inOrderOfKey(nullptr); });
    for (const Position position : inOrderOfKey)
        release(position);
    for (Position position = 0; position < m_slots.size(); ++position)
        release(position);
    m_slots = {};
}

void GVZPropertyContainer::notifyOwnableDeletion(IGVZOwnable& ownable)
{
    const auto* property = dynamic_cast<GVZProperty*>(&ownable);
    if (!property)
        return;

    auto position = GVZPropertySlots::kNone;
    ignoringFailure([&] { position = m_slots.find(property->category().view(), property->name().view()); });
    // The property has to be forgotten even when its key cannot be paged in, or has changed.
    const auto holdsIt = [&](const Slot& slot) { return slot.property == property; };
    if (position == GVZPropertySlots::kNone || !holdsIt(m_slots[position])) {
        const auto found = std::ranges::find_if(m_slots, holdsIt);
        position = found == m_slots.end() ? GVZPropertySlots::kNone : static_cast<Position>(found - m_slots.begin());
    }
    if (position != GVZPropertySlots::kNone)
        vacate(m_slots[position]);
}

GVZProperty* GVZPropertyContainer::findProperty(const GVZString& name, const GVZString& category) const
{
    const Position position = m_slots.find(category.view(), name.view());
    return position == GVZPropertySlots::kNone ? nullptr : m_slots[position].property;
}

std::vector<GVZProperty*> GVZPropertyContainer::findPropertiesNamed(std::u16string_view name) const
{
    std::vector<GVZProperty*> found;
    for (const Position position : m_slots.named(name)) {
        if (GVZProperty* property = m_slots[position].property)
            found.push_back(property);
    }
    return found;
}

std::unique_ptr<GVZPropertyContainer::PropertyKVIterator>
GVZPropertyContainer::getProperties(const GVZString& category) const
{
    const bool oneCategory = !category.empty();
    std::vector<Position> positions = m_slots.inOrderOfKey(oneCategory ? &category : nullptr);
    if (oneCategory && positions.empty())
        return nullptr;
    return allocate<IndexIterator>(u"Failed to allocate iterator", m_slots, std::move(positions), oneCategory);
}

std::unique_ptr<GVZPropertyContainer::PropertyIterator>
GVZPropertyContainer::getAllProperties(const GVZString& category) const
{
    if (category.empty())
        return allocate<GVZVectorIterator<GVZProperty*>>(u"Failed to allocate iterator", inOrderOfAddition(category));
    return allocate<GVZCachingIterator<GVZProperty*>>(u"Failed to allocate iterator", inOrderOfAddition(category));
}

GVZProperty* GVZPropertyContainer::addPropertyByValues(const GVZString& name, const GVZString& value,
                                                       const GVZString& category, const GVZString& type,
                                                       const GVZString& units)
{
    return addProperty(allocate<GVZProperty>(u"Failed to allocate new property", name, value, category, type, units));
}

void GVZPropertyContainer::addProperty(GVZProperty* property, bool own)
{
    if (!property)
        throw GVZNullPointerException(u"Property was null");

    bool added = false;
    const Position position = m_slots.insert(property->category(), property->name(), added);
    if (m_slots[position].property == property) {
        if (own)
            property->own(*this);
        return;
    }

    std::unique_ptr<GVZProperty> copy;
    try {
        if (!own)
            copy = allocate<GVZProperty>(u"Failed to allocate new property", *property);
        (own ? *property : *copy).own(*this);
    } catch (...) {
        if (added)
            m_slots.removeAdded(); // the category and the name stay unknown
        throw;
    }

    release(position);
    fill(position, own ? *property : *copy.release(), false);
}

GVZProperty* GVZPropertyContainer::addProperty(std::unique_ptr<GVZProperty> property)
{
    addProperty(property.get(), true);
    return property.release();
}

void GVZPropertyContainer::removeProperty(GVZProperty* property, bool destroy)
{
    if (!property)
        throw GVZNullPointerException(u"Property was null");

    const Position position = m_slots.find(property->category().view(), property->name().view());
    if (position == GVZPropertySlots::kNone || !m_slots[position].property)
        return;

    if (!destroy && m_slots[position].property->disown(*this, true))
        vacate(m_slots[position]);
    else
        release(position);
}

void GVZPropertyContainer::addPropertyContainer(std::unique_ptr<GVZPropertyContainer> container)
{
    if (!container)
        throw GVZNullPointerException(u"Property container was null");
    m_owned.push_back(std::move(container));
}

void GVZPropertyContainer::referencePropertyContainer(GVZPropertyContainer* container)
{
    if (container)
        m_referenced.push_back(container);
}

void GVZPropertyContainer::getOwnedPropertyContainers(tList& out) const
{
    for (const auto& container : m_owned)
        out.push_back(container.get());
}

void GVZPropertyContainer::getReferencedPropertyContainers(tList& out) const
{
    append(out, m_referenced);
}

void GVZPropertyContainer::getAllPropertyContainers(tList& out) const
{
    getOwnedPropertyContainers(out);
    getReferencedPropertyContainers(out);
}

void GVZPropertyContainer::removeOwnedPropertyContainers(std::vector<std::unique_ptr<GVZPropertyContainer>>& out,
                                                         bool makeReferences)
{
    if (makeReferences)
        getOwnedPropertyContainers(m_referenced);
    moveAppend(out, m_owned);
}

void GVZPropertyContainer::removeReferencedPropertyContainers(tList& out)
{
    getReferencedPropertyContainers(out);
    m_referenced.clear();
}

void GVZPropertyContainer::removeAllPropertyContainers(std::vector<MaybeOwned<GVZPropertyContainer>>& out)
{
    moveAppend(out, m_owned);
    for (GVZPropertyContainer* container : m_referenced)
        out.emplace_back(*container);
    m_referenced.clear();
}

void GVZPropertyContainer::copyProperties(GVZPropertyContainer& source, bool takeOwned, bool keepAsReferences)
{
    if (&source == this)
        return;

    for (const auto [name, property] : each(source.getProperties()))
        addProperty(property, false);

    if (takeOwned)
        source.removeOwnedPropertyContainers(m_owned, keepAsReferences);
    else
        source.getOwnedPropertyContainers(m_referenced);
    source.getReferencedPropertyContainers(m_referenced);
}

void GVZPropertyContainer::serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags)
{
    for (const auto& container : m_owned)
        container->getSerializable().serializeXML(serializer, flags);

    if (m_propertyCount == 0 && m_referenced.empty())
        return;

    serializer.startElement(u"Properties", elementPrefix(flags));
    serializeId(serializer);
    serializeReferences(serializer);
    serializeEachProperty(serializer, flags);
    serializer.endElement();
}

void GVZPropertyContainer::borrowProperty(GVZProperty& property)
{
    bool added = false;
    const Position position = m_slots.insert(property.category(), property.name(), added);
    if (m_slots[position].property == &property)
        return;
    release(position);
    fill(position, property, true);
}

GVZString GVZPropertyContainer::elementPrefix(std::uint32_t flags) const
{
    return m_serializer.prefixIn(Serialize::kPrefixedProperties, flags);
}

void GVZPropertyContainer::serializeId(GVZXMLSerializer& serializer)
{
    giveId(serializer);
    serializer.addAttribute(u"id", id());
}

void GVZPropertyContainer::serializeReferences(GVZXMLSerializer& serializer) const
{
    for (GVZPropertyContainer* container : m_referenced)
        container->giveId(serializer);
    addReferenceList(serializer, u"refs", m_referenced);
}

void GVZPropertyContainer::giveId(GVZXMLSerializer& serializer)
{
    if (id().empty())
        setId(serializer.nextUUID(true));
}

void GVZPropertyContainer::serializeEachProperty(GVZXMLSerializer& serializer, std::uint32_t flags) const
{
    for (GVZProperty* property : inOrderOfAddition({}))
        property->serializeXML(serializer, flags);
}

void GVZPropertyContainer::fill(Position position, GVZProperty& property, bool borrowed) noexcept
{
    Slot& slot = m_slots[position];
    slot.property = &property;
    slot.sequence = m_nextSequence++ & GVZPropertySlots::kLastSequence;
    slot.borrowed = borrowed;
    ++m_propertyCount;
}

void GVZPropertyContainer::vacate(Slot& slot) noexcept
{
    slot.property = nullptr;
    --m_propertyCount;
}

void GVZPropertyContainer::release(Position position) noexcept
{
    Slot& slot = m_slots[position];
    GVZProperty* const property = slot.property;
    if (!property)
        return;
    vacate(slot);
    if (!slot.borrowed)
        ignoringFailure([&] { releaseOwnable(*this, property); });
}

std::vector<GVZProperty*> GVZPropertyContainer::inOrderOfAddition(const GVZString& category) const
{
    std::vector<std::pair<std::uint64_t, GVZProperty*>> found;
    const GVZString* only = category.empty() ? nullptr : &category;
    for (const Slot& slot : m_slots) {
        if (slot.property && GVZPropertySlots::isOf(slot, only))
            found.emplace_back(slot.sequence, slot.property);
    }
    std::ranges::sort(found);

    std::vector<GVZProperty*> properties;
    properties.reserve(found.size());
    for (const auto& [sequence, property] : found)
        properties.push_back(property);
    return properties;
}

} // namespace GVZToolkit
