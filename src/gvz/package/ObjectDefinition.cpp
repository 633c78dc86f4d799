/*
 * Collects the property sets, objects and instances of an object definition document and works out
 * which properties an instance ends up with. The provide methods file what they are given by id,
 * and getRootInstances then links instances to their objects, children and parents. Those links
 * should be in place before properties are asked for, because an instance inherits from its
 * object. Inheritance works by order: weaker properties are offered to the container first and
 * stronger ones later replace them.
 */
#include "gvz/package/ObjectDefinition.h"

#include <algorithm>
#include <numeric>
#include <ranges>
#include <tuple>

namespace GVZToolkit {

GVZObjectDefinition::GVZObjectDefinition(GVZPackageReader* packageReader) noexcept
    : GVZObjectDefinitionReader(packageReader)
{}

GVZObjectDefinition::~GVZObjectDefinition() = default;

double GVZObjectDefinition::provideVersion(double version)
{
    m_version = version;
    return version;
}

void GVZObjectDefinition::provideProperties(const GVZString& id, const std::vector<GVZString>& references,
                                            tPropertyList& properties)
{
    if (properties.empty())
        return;
    // An index by name that leaves the list itself in order: the names b, a, b give the places 1,
    // 0, 2.
    std::vector<std::size_t> byName(properties.size());
    std::iota(byName.begin(), byName.end(), std::size_t{0});
    // Those of one name and category keep the order of the list.
    std::ranges::sort(byName, [&](std::size_t a, std::size_t b) {
        const GVZProperty& one = *properties[a];
        const GVZProperty& other = *properties[b];
        // The place is the last key because the sort is not stable by itself.
        return std::tuple(one.name().view(), one.category().view(), a) <
               std::tuple(other.name().view(), other.category().view(), b);
    });
    _tPropertySet& set = m_propertySets[id];
    set.properties = std::exchange(properties, {});
    set.byName = std::move(byName);
    // Looking up a set that has not been provided yet creates an empty one, so a reference may
    // come before its target. The stored pointers need the entries to stay where they are as the
    // map grows.
    for (const GVZString& reference : references)
        set.references.push_back(&m_propertySets[reference]);
}

std::unique_ptr<GVZDefinedObject> GVZObjectDefinition::provideObject(std::unique_ptr<GVZDefinedObject> object)
{
    keep(std::move(object), m_objects);
    return nullptr;
}

std::unique_ptr<GVZDefinedObjectInstance>
GVZObjectDefinition::provideInstance(std::unique_ptr<GVZDefinedObjectInstance> instance)
{
    keep(std::move(instance), m_instances);
    return nullptr;
}

// Takes ownership before indexing, so the index never points at an element that nobody holds. The
// first element of an id wins; a later one is destroyed at once, unless a filter is set, in which
// case it stays alive but cannot be found by id.
template <class Element>
void GVZObjectDefinition::keep(std::unique_ptr<Element> element, GVZStringKeySkipList<Element*>& index)
{
    if (!element)
        return;
    Element& kept = *element;
    m_elements.push_back(std::move(element));
    if (!index.insert(kept.id(), &kept, false) && !filter())
        m_elements.pop_back();
}

void GVZObjectDefinition::getRootInstances(std::vector<GVZDefinedObjectInstance*>& out)
{
    // All links are made before any root is picked, since an instance may be visited before the
    // parent that names it. If A lists B as a child, only A is a root.
    for (const auto& [id, instance] : m_instances) {
        if (GVZDefinedObject* object = m_objects.lookup(instance->m_objectID))
            instance->m_object = object;
        for (const GVZString& childID : instance->m_childIDs) {
            // An id that matches no instance is passed over. When two instances list the same
            // child, both hold it, but its parent is the one visited last.
            if (GVZDefinedObjectInstance* child = m_instances.lookup(childID)) {
                instance->m_childInstances.insert(childID, child);
                child->m_parent = instance;
            }
        }
    }
    for (const auto& [id, instance] : m_instances) {
        if (!instance->m_parent)
            out.push_back(instance);
    }
}

// Offers properties from weakest to strongest: the object's sets, the object's own, the instance's
// sets, the instance's own. A colour of red on the object and blue on the instance, under one
// category and name, therefore ends as blue. Without an object, only the instance's part is
// offered. Empty names means no restriction.
GVZPropertyContainer& GVZObjectDefinition::getInstanceProperties(const GVZDefinedObjectInstance& instance,
                                                                 GVZPropertyContainer& container,
                                                                 std::span<const std::u16string_view> names) const
{
    // A property replaces only one of its own category and name, so leaving the others out changes nothing of it.
    const auto offerSet = [&](const _tPropertySet& set) {
        if (names.empty()) {
            for (const auto& property : set.properties)
                container.addProperty(property.get(), false);
            return;
        }
        const auto nameAt = [&](std::size_t place) { return set.properties[place]->name().view(); };
        for (const std::u16string_view name : names) {
            // The binary search relies on the order that provideProperties gave byName. Within a
            // name and category the places still ascend, so the last in the list wins, as it does
            // in the full walk above.
            for (const std::size_t place : std::ranges::equal_range(set.byName, name, std::less(), nameAt))
                container.addProperty(set.properties[place].get(), false);
        }
    };
    const auto offerOwn = [&](const GVZDefinedObject& element) {
        if (names.empty()) {
            for (const auto [name, property] : each(element.getProperties()))
                container.addProperty(property, false);
            return;
        }
        for (const std::u16string_view name : names) {
            for (GVZProperty* property : element.findPropertiesNamed(name))
                container.addProperty(property, false);
        }
    };
    const auto add = [&](const GVZDefinedObject& element, const std::vector<const _tPropertySet*>& strongestFirst) {
        for (const _tPropertySet* set : strongestFirst | std::views::reverse)
            offerSet(*set);
        offerOwn(element);
    };

    // The sets are found from the strongest down, so the first place at which one is met is the last at which it
    // counts.
    std::unordered_set<const _tPropertySet*> visited;
    // Gathered before the object's sets although it is added after them: a set that both include
    // is then marked as visited and counts only at the instance's stronger place.
    const auto instanceSets = includedSets(instance, visited);
    if (const GVZDefinedObject* object = instance.getObject())
        add(*object, includedSets(*object, visited));
    add(instance, instanceSets);
    return container;
}

std::unique_ptr<GVZPropertyContainer>
GVZObjectDefinition::getInstanceProperties(const GVZDefinedObjectInstance& instance) const
{
    auto container = allocate<GVZPropertyContainer>(u"Failed to allocate container");
    getInstanceProperties(instance, *container);
    return container;
}

// Walks the references depth first and returns the sets strongest first. The stack is popped from
// the back, so a later reference is stronger than an earlier one, and a set is stronger than those
// it refers to. With references A and B, where B refers to C and D, the result is B, D, C, A.
auto GVZObjectDefinition::includedSets(const GVZDefinedObject& element,
                                       std::unordered_set<const _tPropertySet*>& visited) const
    -> std::vector<const _tPropertySet*>
{
    std::vector<const _tPropertySet*> stack;
    for (const GVZString& id : element.propertySetRefs()) {
        // Uses find because this method is const and must not create an entry; an unknown id is
        // skipped.
        if (const auto entry = m_propertySets.find(id); entry != m_propertySets.end())
            stack.push_back(&entry->second);
    }

    std::vector<const _tPropertySet*> sets;
    while (!stack.empty()) {
        const _tPropertySet* set = stack.back();
        stack.pop_back();
        // Stops sets that refer to each other in a circle from looping forever, and keeps a
        // repeated set at its strongest place.
        if (visited.insert(set).second) {
            sets.push_back(set);
            stack.insert(stack.end(), set->references.begin(), set->references.end());
        }
    }
    return sets;
}

} // namespace GVZToolkit
