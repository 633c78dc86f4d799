/*
 * Links property sets into a graph through owned and referenced containers, and searches it.
 * Adding a set hands it the content pointer of its new owner, and serialization nests the owned
 * sets in the element of their owner. The searches use a growing list or a stack in place of
 * recursion and remember the sets they have visited, since references may form a cycle or lead to
 * one set by several ways. The nearer set and the owned link come first, and the first match wins,
 * so the order in which links are appended decides which property hides another.
 */
#include "gvz/package/PropertySet.h"

#include "gvz/package/Attributes.h"
#include "gvz/package/utility/Found.h"
#include "gvzcore/xml/XMLSerializer.h"

#include <ranges>

namespace GVZToolkit {
namespace {

using SetList = std::vector<GVZPropertySet*>;

enum class Link
{
    kOwned,
    kReferenced,
};

/// Appends the sets that `set` links to. copyProperties() can bring in plain containers, which take no part.
void appendLinked(const GVZPropertySet& set, Link link, SetList& out)
{
    const auto append = [&](const auto& containers) {
        for (const auto& container : containers) {
            // std::to_address() takes smart and plain pointers alike, so the lambda serves both
            // lists; what is not a property set gives null and is skipped.
            if (auto* linked = dynamic_cast<GVZPropertySet*>(std::to_address(container)))
                out.push_back(linked);
        }
    };
    if (link == Link::kOwned)
        append(set.ownedContainers());
    else
        append(set.referencedContainers());
}

void appendAllLinked(const GVZPropertySet& set, SetList& out)
{
    appendLinked(set, Link::kOwned, out);
    appendLinked(set, Link::kReferenced, out);
}

SetList linked(const GVZPropertySet& set, Link link)
{
    SetList sets;
    appendLinked(set, link, sets);
    return sets;
}

} // namespace

GVZPropertySet::GVZPropertySet(GVZString label)
{
    m_keys.set(&Keys::label, std::move(label));
}

void GVZPropertySet::setContent(GVZContent* content)
{
    // Null does not detach a set from its content. If the content is the present one, the sets
    // below are not looked at either.
    if (!content || content == m_content)
        return;
    // The list is complete before the first pointer changes, so running out of memory leaves all
    // of them as they were.
    for (GVZPropertySet* set : ownedDescendants())
        set->m_content = content;
    m_content = content;
}

std::vector<GVZPropertySet*> GVZPropertySet::ownedDescendants() const
{
    SetList sets = linked(*this, Link::kOwned);
    // Goes by index, because appending may move the list's elements. Ownership forms a tree, so
    // the loop ends without a record of visited sets.
    for (std::size_t next = 0; next < sets.size(); ++next)
        appendLinked(*sets[next], Link::kOwned, sets);
    return sets;
}

void GVZPropertySet::parseAttributeList(const char** list, tUnresolvedList& unresolved)
{
    const Attributes attributes(list, kNoPrefixes);
    if (const auto id = attributes.find("id"))
        setId(GVZString(*id));
    for (const auto& [name, key] :
         {std::pair{"label", &Keys::label}, {"schemaId", &Keys::schemaID}, {"setId", &Keys::setID}}) {
        if (GVZString text; attributes.read(name, text))
            m_keys.set(key, std::move(text));
    }
    // Any value but exactly "true" opens the set, while a missing attribute leaves it as it is.
    if (const auto closed = attributes.find("closed"))
        m_closed = closed == "true";
    // No link is made here; the text goes into the caller's list for resolving.
    if (const auto references = attributes.find("refs"))
        unresolved.push_back({kPropertySetReferences, GVZString(*references)});
}

void GVZPropertySet::addPropertyContainer(std::unique_ptr<GVZPropertyContainer> container)
{
    // A null container gives null here too, and is refused with the same exception as a container
    // of another type.
    auto* set = dynamic_cast<GVZPropertySet*>(container.get());
    if (!set)
        throw GVZInvalidArgumentException(
            u"Property sets only accept property set derived classes as containers to add.");
    // If this set has no content yet, the call does nothing and the added set keeps its own; a
    // later setContent() on this set reaches it as an owned descendant.
    set->setContent(m_content);
    GVZPropertyContainer::addPropertyContainer(std::move(container));
}

void GVZPropertySet::referencePropertyContainer(GVZPropertyContainer* container)
{
    if (!dynamic_cast<GVZPropertySet*>(container))
        throw GVZInvalidArgumentException(
            u"Property sets only accept property set derived classes as containers to reference.");
    GVZPropertyContainer::referencePropertyContainer(container);
}

void GVZPropertySet::addPropertySet(std::unique_ptr<GVZPropertySet> set)
{
    if (set)
        set->m_parent = this;
    // The qualified name calls this class's version even where a derived class overrides it. A
    // null set gets this far and is refused there.
    GVZPropertySet::addPropertyContainer(std::move(set));
}

GVZPropertySet* GVZPropertySet::addPropertySet(const GVZString& label)
{
    auto set = allocate<GVZPropertySet>(u"Failed to allocate property set", label);
    // Taken before the move, which leaves `set` empty.
    GVZPropertySet* added = set.get();
    addPropertySet(std::move(set));
    return added;
}

void GVZPropertySet::referencePropertySet(GVZPropertySet* set)
{
    GVZPropertySet::referencePropertyContainer(set);
}

void GVZPropertySet::serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags)
{
    // With kElementOpen the properties and owned sets go straight into the element that is already
    // open, and this set's own attributes are not written.
    const bool writesTags = !(flags & Serialize::kElementOpen);
    if (writesTags) {
        serializer.startElement(u"Properties", elementPrefix(flags));
        _serializeAttributes(serializer);
    }

    // The flag holds for this set alone. If it were passed on, the owned sets would lose their
    // tags and attributes too, and their properties would run together with those of this set.
    const std::uint32_t childFlags = flags & ~Serialize::kElementOpen;
    serializeEachProperty(serializer, childFlags);
    for (const auto& container : ownedContainers())
        container->serializeXML(serializer, childFlags);

    if (writesTags)
        serializer.endElement();
}

void GVZPropertySet::_serializeAttributes(GVZXMLSerializer& serializer)
{
    serializeId(serializer);
    serializer.addAttribute(u"label", label());
    serializer.addAttribute(u"schemaId", schemaID());
    serializer.addAttribute(u"setId", setID());
    if (m_closed)
        serializer.addAttribute(u"closed", u"true");
    serializeReferences(serializer);
}

GVZProperty* GVZPropertySet::findPropertyInSet(const GVZString& key, const GVZString& name, const GVZString& category,
                                               KeyKind keyKind) const
{
    const GVZPropertySet* set = findPropertySet(key, keyKind);
    // The search goes on from the set that was found into the sets it links to, but not past
    // closed ones.
    return set ? set->findProperty(name, category, false) : nullptr;
}

GVZProperty* GVZPropertySet::findProperty(const GVZString& name, const GVZString& category, bool searchClosedSets) const
{
    tSearched searched;
    return _findProperty(name, category, searchClosedSets, searched);
}

GVZProperty* GVZPropertySet::_findProperty(const GVZString& name, const GVZString& category, bool searchClosedSets,
                                           tSearched& searched) const
{
    if (GVZProperty* property = findProperty(name, category))
        return property;

    for (const Link link : {Link::kOwned, Link::kReferenced}) {
        // Each pass follows one kind of link all the way: owned sets of owned sets, then
        // referenced sets of referenced ones. A set that is merely referenced by an owned one is
        // not reached. The separate records let a set that was met in the first pass be passed
        // through again in the second.
        tVisitedSets& visited = link == Link::kOwned ? searched.owned : searched.referenced;
        SetList queue = linked(*this, link);
        for (std::size_t next = 0; next < queue.size(); ++next) {
            const GVZPropertySet& set = *queue[next];
            if (!visited.insert(&set).second)
                continue;
            if (GVZProperty* property = set.findProperty(name, category))
                return property;
            // Being closed bars the way onwards only; the set's own properties were searched just
            // above. contributingSets() is stricter and leaves a closed set out altogether.
            if (searchClosedSets || !set.m_closed)
                appendLinked(set, link, queue);
        }
    }
    return nullptr;
}

GVZPropertySet* GVZPropertySet::findPropertySet(const GVZString& key, KeyKind keyKind) const
{
    tVisitedSets visited;
    return _findPropertySet(key, keyKind, visited);
}

GVZPropertySet* GVZPropertySet::_findPropertySet(const GVZString& key, KeyKind keyKind, tVisitedSets& visited) const
{
    // Depth first: a set's owned sets are compared and then searched in full before its referenced ones get their turn.
    std::vector<std::pair<const GVZPropertySet*, Link>> stack{{this, Link::kOwned}};
    while (!stack.empty()) {
        // A copy, since pop_back() destroys the element.
        const auto [set, link] = stack.back();
        stack.pop_back();
        if (link == Link::kOwned) {
            // Tested for the owned half only, as the referenced half is pushed once for each set
            // that passes here.
            if (!visited.insert(set).second)
                continue;
            // Pushed before the owned candidates, so it lies beneath them and comes up when they
            // have been searched in full.
            stack.emplace_back(set, Link::kReferenced);
        }

        const SetList candidates = linked(*set, link);
        for (GVZPropertySet* candidate : candidates) {
            // Candidates are compared even if they were visited before. The set where the search
            // starts is not compared, unless a link leads back to it.
            if (candidate->hasKey(key, keyKind))
                return candidate;
        }
        // The last one pushed is popped first, so A and B are pushed as B, A, and A is searched
        // before B.
        for (const GVZPropertySet* candidate : candidates | std::views::reverse)
            stack.emplace_back(candidate, Link::kOwned);
    }
    return nullptr;
}

bool GVZPropertySet::hasKey(const GVZString& key, KeyKind keyKind) const
{
    switch (keyKind) {
    case KeyKind::kID:
        return id() == key;
    case KeyKind::kSchemaID:
        return schemaID() == key;
    case KeyKind::kSetID:
        return setID() == key;
    }
    return false;
}

auto GVZPropertySet::getProperties(const GVZString& category, bool searchClosedSets) const
    -> std::unique_ptr<PropertyIterator>
{
    std::vector<GVZProperty*> found;
    tSeen seen;
    _collectProperties(found, seen, category, searchClosedSets);
    return iteratorOrNull(std::move(found));
}

auto GVZPropertySet::getAllProperties(bool searchClosedSets) const -> std::unique_ptr<PropertyIterator>
{
    std::vector<GVZProperty*> found;
    tSeen seen;
    _collectAllProperties(found, seen, searchClosedSets);
    return iteratorOrNull(std::move(found));
}

auto GVZPropertySet::getPropertySets(bool searchClosedSets) const -> std::unique_ptr<SetIterator>
{
    SetList found;
    tVisitedSets visited;
    _collectPropertySets(found, visited, searchClosedSets);
    return iteratorOrNull(std::move(found));
}

void GVZPropertySet::_collectProperties(std::vector<GVZProperty*>& out, tSeen& seen, const GVZString& category,
                                        bool searchClosedSets) const
{
    for (const GVZPropertySet* set : contributingSets(seen.sets, searchClosedSets)) {
        for (const auto [name, property] : each(set->getProperties(category))) {
            // To the container the empty category means all of them; here it is a category like any other.
            if (property->category() == category && seen.isNew(*property))
                out.push_back(property);
        }
    }
}

void GVZPropertySet::_collectAllProperties(std::vector<GVZProperty*>& out, tSeen& seen, bool searchClosedSets) const
{
    for (const GVZPropertySet* set : contributingSets(seen.sets, searchClosedSets)) {
        for (GVZProperty* property : each(set->getAllProperties())) {
            // The set itself heads the list, so its property hides one of the same category and
            // name in a linked set.
            if (seen.isNew(*property))
                out.push_back(property);
        }
    }
}

bool GVZPropertySet::tSeen::isNew(const GVZProperty& property)
{
    // The views may outlive this call because the texts of a property live as long as the process.
    // Category and name count together, so one name in two categories makes two entries.
    return properties.emplace(property.category().view(), property.name().view()).second;
}

std::vector<const GVZPropertySet*> GVZPropertySet::contributingSets(tVisitedSets& visited, bool searchClosedSets) const
{
    // Included even if it is closed. It is not entered in `visited`, so a cycle may list it a
    // second time; isNew() then drops the repeated properties.
    std::vector<const GVZPropertySet*> sets{this};
    for (const Link link : {Link::kOwned, Link::kReferenced}) {
        SetList queue = linked(*this, link);
        for (std::size_t next = 0; next < queue.size(); ++next) {
            const GVZPropertySet& set = *queue[next];
            // The test for closed comes first, so a closed set is neither listed nor marked, and
            // what lies behind it counts only if another way leads there.
            if ((searchClosedSets || !set.m_closed) && visited.insert(&set).second) {
                sets.push_back(&set);
                // Both kinds of link are followed from here, so what an owned set references comes
                // before what this set references itself.
                appendAllLinked(set, queue);
            }
        }
    }
    return sets;
}

void GVZPropertySet::_collectPropertySets(SetList& out, tVisitedSets& visited, bool searchClosedSets) const
{
    // Starts behind what the caller's list already holds, so that only the sets appended here are
    // followed.
    std::size_t next = out.size();
    visited.insert(this);
    appendAllLinked(*this, out);
    for (; next < out.size(); ++next) {
        const GVZPropertySet& set = *out[next];
        // A closed set stays in the list, but its links are not followed. `visited` limits the
        // following, not the listing: a set that two others link to appears twice.
        if ((searchClosedSets || !set.m_closed) && visited.insert(&set).second)
            appendAllLinked(set, out);
    }
}

} // namespace GVZToolkit
