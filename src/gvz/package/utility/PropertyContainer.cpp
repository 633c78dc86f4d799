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
    IndexIterator(Index::const_iterator first, Index::const_iterator end, const GVZString* category)
        : m_first(first), m_end(end), m_category(category)
    {
        reset();
    }

    void reset() override { settleFrom(m_first); }
    bool valid() override { return m_current != m_end; }
    bool next() override
    {
        if (valid())
            settleFrom(std::next(m_current));
        return valid();
    }
    const GVZString& key() override
    {
        require(u"Cannot get key from iterator");
        return *m_current->first.name;
    }
    GVZProperty*& value() override
    {
        require(u"Cannot get value from iterator");
        return m_value = m_current->second.property;
    }

private:
    void settleFrom(Index::const_iterator position)
    {
        const auto inRange = [&] {
            return position != m_end && (!m_category || *position->first.category == *m_category);
        };
        while (inRange() && !position->second.property)
            ++position;
        m_current = inRange() ? position : m_end;
    }

    void require(const char16_t* pastCategory, const std::source_location& where = std::source_location::current())
    {
        if (valid())
            return;
        if (m_category)
            throw GVZIllegalStateException(pastCategory, where);
        throw GVZDoesNotExistException(u"No more elements", where);
    }

    Index::const_iterator m_first, m_end, m_current;
    const GVZString* m_category;
    GVZProperty* m_value = nullptr;
};

bool GVZPropertyContainer::Key::operator<(const Key& other) const
{
    if (category != other.category) {
        if (const int order = category->view().compare(other.category->view()); order != 0)
            return order < 0;
    }
    return name != other.name && name->view() < other.name->view();
}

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
    for (auto& [key, slot] : m_index)
        release(slot);
    m_index.clear();
}

void GVZPropertyContainer::notifyOwnableDeletion(IGVZOwnable& ownable)
{
    const auto* property = dynamic_cast<GVZProperty*>(&ownable);
    if (!property)
        return;

    auto entry = m_index.end();
    ignoringFailure([&] { entry = m_index.find(Key(*property)); });
    // The property has to be forgotten even when its key cannot be paged in, or has changed.
    const auto holdsIt = [&](const Index::value_type& candidate) { return candidate.second.property == property; };
    if (entry == m_index.end() || !holdsIt(*entry))
        entry = std::ranges::find_if(m_index, holdsIt);
    if (entry != m_index.end())
        vacate(entry->second);
}

GVZProperty* GVZPropertyContainer::findProperty(const GVZString& name, const GVZString& category) const
{
    const auto entry = m_index.find(Key(category, name));
    return entry == m_index.end() ? nullptr : entry->second.property;
}

std::unique_ptr<GVZPropertyContainer::PropertyKVIterator>
GVZPropertyContainer::getProperties(const GVZString& category) const
{
    const auto first = firstOf(category);
    const GVZString* only = nullptr;
    if (!category.empty()) {
        if (first == m_index.end() || *first->first.category != category)
            return nullptr;
        only = first->first.category;
    }
    return allocate<IndexIterator>(u"Failed to allocate iterator", first, m_index.end(), only);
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

    const auto [entry, isNew] = m_index.try_emplace(Key(*property));
    Slot& slot = entry->second;
    if (slot.property == property) {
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
        if (isNew)
            m_index.erase(entry); // the category and the name stay unknown
        throw;
    }

    release(slot);
    fill(slot, own ? *property : *copy.release(), false);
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

    const auto entry = m_index.find(Key(*property));
    if (entry == m_index.end() || !entry->second.property)
        return;

    Slot& slot = entry->second;
    if (!destroy && slot.property->disown(*this, true))
        vacate(slot);
    else
        release(slot);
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

bool GVZPropertyContainer::borrowProperty(GVZProperty& property)
{
    Slot& slot = m_index[Key(property)];
    if (slot.property)
        return false;
    fill(slot, property, true);
    return true;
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

void GVZPropertyContainer::fill(Slot& slot, GVZProperty& property, bool borrowed) noexcept
{
    slot = {&property, m_nextSequence++, borrowed};
    ++m_propertyCount;
}

void GVZPropertyContainer::vacate(Slot& slot) noexcept
{
    slot.property = nullptr;
    --m_propertyCount;
}

void GVZPropertyContainer::release(Slot& slot) noexcept
{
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
    for (auto entry = firstOf(category); entry != m_index.end(); ++entry) {
        const auto& [key, slot] = *entry;
        if (!category.empty() && *key.category != category)
            break;
        if (slot.property)
            found.emplace_back(slot.sequence, slot.property);
    }
    std::ranges::sort(found);

    std::vector<GVZProperty*> properties;
    properties.reserve(found.size());
    for (const auto& [sequence, property] : found)
        properties.push_back(property);
    return properties;
}

GVZPropertyContainer::Index::const_iterator GVZPropertyContainer::firstOf(const GVZString& category) const
{
    return m_index.lower_bound(Key(category, GVZString()));
}

} // namespace GVZToolkit
