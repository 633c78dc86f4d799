#include "gvz/package/ObjectDefinition.h"

#include <ranges>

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
    _tPropertySet& set = m_propertySets[id];
    set.properties = std::exchange(properties, {});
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
    for (const auto& [id, instance] : m_instances) {
        if (GVZDefinedObject* object = m_objects.lookup(instance->m_objectID))
            instance->m_object = object;
        for (const GVZString& childID : instance->m_childIDs) {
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

GVZPropertyContainer& GVZObjectDefinition::getInstanceProperties(const GVZDefinedObjectInstance& instance,
                                                                 GVZPropertyContainer& container,
                                                                 bool (*wanted)(const GVZString& name)) const
{
    // A property replaces only one of its own category and name, so leaving the others out changes nothing of it.
    const auto offer = [&](const GVZString& name, GVZProperty* property) {
        if (!wanted || wanted(name))
            container.addProperty(property, false);
    };
    const auto add = [&](const GVZDefinedObject& element, const std::vector<const _tPropertySet*>& strongestFirst) {
        for (const _tPropertySet* set : strongestFirst | std::views::reverse) {
            for (const auto& property : set->properties)
                offer(property->name(), property.get());
        }
        for (const auto [name, property] : each(element.getProperties()))
            offer(name, property);
    };

    // The sets are found from the strongest down, so the first place at which one is met is the last at which it
    // counts.
    std::unordered_set<const _tPropertySet*> visited;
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

auto GVZObjectDefinition::includedSets(const GVZDefinedObject& element,
                                       std::unordered_set<const _tPropertySet*>& visited) const
    -> std::vector<const _tPropertySet*>
{
    std::vector<const _tPropertySet*> stack;
    for (const GVZString& id : element.propertySetRefs()) {
        if (const auto entry = m_propertySets.find(id); entry != m_propertySets.end())
            stack.push_back(&entry->second);
    }

    std::vector<const _tPropertySet*> sets;
    while (!stack.empty()) {
        const _tPropertySet* set = stack.back();
        stack.pop_back();
        if (visited.insert(set).second) {
            sets.push_back(set);
            stack.insert(stack.end(), set->references.begin(), set->references.end());
        }
    }
    return sets;
}

} // namespace GVZToolkit
