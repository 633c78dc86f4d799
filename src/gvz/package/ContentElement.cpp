/*
 * Lets a content element answer property searches for itself and for what it inherits from, and
 * reads and writes its XML. The inherited searches take their order from lineage() and ask one
 * element after another, passing along one record of what was visited. Writing has two stages:
 * serializeXML() without kElementOpen goes to _serializeAs(), which writes the tags and has the
 * property set write the inside. Attributes that name other elements are only noted as text, for
 * the content to resolve.
 */
#include "gvz/package/ContentElement.h"

#include "gvz/package/Attributes.h"
#include "gvz/package/utility/Found.h"
#include "gvzcore/xml/XMLSerializer.h"

namespace GVZToolkit {

GVZContentElement::GVZContentElement(const GVZString& id, GVZContent* content)
{
    GVZPropertySet::setId(id);
    setContent(content);
}

void GVZContentElement::_parseAttributes(const char** list, std::initializer_list<tReferenceAttribute> references,
                                         tUnresolvedList& unresolved, const std::source_location& where)
{
    const Attributes attributes(list, kNoPrefixes, where);
    GVZPropertySet::parseAttributeList(list, unresolved);
    for (const auto& [name, kind] : references) {
        // The value is stored whole, so an attribute that lists two ids becomes one entry; an
        // absent attribute leaves none.
        if (const auto value = attributes.find(name))
            unresolved.push_back({kind, GVZString(*value)});
    }
}

void GVZContentElement::serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags)
{
    // With kElementOpen the start tag is already written, so only the inside is added.
    if (!(flags & Serialize::kElementOpen))
        _serializeAs(u"ContentElement", serializer, flags);
    else if (flags & Serialize::kContent)
        GVZPropertySet::serializeXML(serializer, flags);
}

void GVZContentElement::_serializeAs(const GVZString& name, GVZXMLSerializer& serializer, std::uint32_t flags)
{
    if (!(flags & Serialize::kContent))
        return;
    serializer.startElement(name, elementPrefix(flags));
    _serializeAttributes(serializer);
    // The qualified call keeps a derived serializeXML() from being entered again, and the added
    // flag says that the tag is open. The children get the flags without that addition, since a
    // content element given kElementOpen writes no tag of its own.
    GVZPropertySet::serializeXML(serializer, flags | Serialize::kElementOpen);
    _serializeChildren(serializer, flags);
    serializer.endElement();
}

std::vector<const GVZContentElement*> GVZContentElement::lineage() const
{
    // Breadth first, with the result serving as its own queue; the loop goes by index because
    // push_back may move the storage. If X names A and B, and both name C, the result is X, A, B,
    // C. The `reached` set drops the second C and also ends a walk over bases that name each
    // other. A base must not be null, for its turn in the loop dereferences it.
    std::vector<const GVZContentElement*> elements{this};
    std::unordered_set<const GVZContentElement*> reached{this};
    std::vector<const GVZContentElement*> bases;
    for (std::size_t next = 0; next < elements.size(); ++next) {
        bases.clear();
        elements[next]->_collectBaseElements(bases);
        for (const GVZContentElement* base : bases) {
            if (reached.insert(base).second)
                elements.push_back(base);
        }
    }
    return elements;
}

GVZProperty* GVZContentElement::findProperty(const GVZString& name, const GVZString& category,
                                             bool searchClosedSets) const
{
    tSearched searched;
    for (const GVZContentElement* element : lineage()) {
        // This must be _findProperty(), because findProperty() would start a new lineage at each
        // base.
        if (GVZProperty* property = element->_findProperty(name, category, searchClosedSets, searched))
            return property;
    }
    return nullptr;
}

GVZPropertySet* GVZContentElement::findInheritedPropertySet(const GVZString& key, KeyKind keyKind) const
{
    tVisitedSets visited;
    for (const GVZContentElement* element : lineage()) {
        if (GVZPropertySet* set = element->_findPropertySet(key, keyKind, visited))
            return set;
    }
    return nullptr;
}

auto GVZContentElement::getProperties(const GVZString& category, bool searchClosedSets) const
    -> std::unique_ptr<PropertyIterator>
{
    std::vector<GVZProperty*> found;
    tSeen seen;
    for (const GVZContentElement* element : lineage())
        element->_collectProperties(found, seen, category, searchClosedSets);
    return iteratorOrNull(std::move(found));
}

auto GVZContentElement::getAllProperties(bool searchClosedSets) const -> std::unique_ptr<PropertyIterator>
{
    std::vector<GVZProperty*> found;
    tSeen seen;
    for (const GVZContentElement* element : lineage())
        element->_collectAllProperties(found, seen, searchClosedSets);
    return iteratorOrNull(std::move(found));
}

auto GVZContentElement::getPropertySets(bool searchClosedSets) const -> std::unique_ptr<SetIterator>
{
    std::vector<GVZPropertySet*> found;
    tVisitedSets visited;
    for (const GVZContentElement* element : lineage())
        element->_collectPropertySets(found, visited, searchClosedSets);
    return iteratorOrNull(std::move(found));
}

GVZProperty* GVZContentElement::findPropertyBySchemaID(const GVZString& schemaID, const GVZString& name,
                                                       const GVZString& category) const
{
    return findPropertyInSet(schemaID, name, category, KeyKind::kSchemaID);
}

GVZProperty* GVZContentElement::findPropertyBySetID(const GVZString& setID, const GVZString& name,
                                                    const GVZString& category) const
{
    return findPropertyInSet(setID, name, category, KeyKind::kSetID);
}

auto GVZContentElement::getPropertiesBySchemaID(const GVZString& schemaID) const -> std::unique_ptr<PropertyIterator>
{
    // The first matching set decides alone: a set with the same key at a farther base adds
    // nothing, even when this one yields no properties.
    const GVZPropertySet* set = findInheritedPropertySet(schemaID, KeyKind::kSchemaID);
    return set ? set->getAllProperties(false) : nullptr;
}

auto GVZContentElement::getPropertiesBySetID(const GVZString& setID) const -> std::unique_ptr<PropertyIterator>
{
    const GVZPropertySet* set = findInheritedPropertySet(setID, KeyKind::kSetID);
    return set ? set->getAllProperties(false) : nullptr;
}

} // namespace GVZToolkit
