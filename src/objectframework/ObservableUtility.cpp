/*
 * Answers questions about an observable by turning it back into the package item that it stands
 * for. Small helpers check its kind and return null for a wrong one, so the methods try one helper
 * after another and give nothing when none fits. The lookups build on each other: getInstances()
 * finds the instances of an element, getGraphics() looks these up in the cache, and
 * getResourceIDs() reads the result. getProperties() and getLabel() share the merging of stored
 * properties, with the instance's own properties as the fallback.
 */
#include "objectframework/ObservableUtility.h"

#include "gvz/package/Content.h"
#include "gvz/package/ContentManager.h"
#include "gvz/package/Feature.h"
#include "gvz/package/Instance.h"
#include "gvz/package/Object.h"
#include "gvz/package/ObjectDefinition.h"
#include "gvz/package/Role.h"
#include "gvz/package/Section.h"
#include "gvzcore/ansi/Runs.h"
#include "objectframework/ContentWalk.h"
#include "objectframework/ObservableCache.h"
#include "objectframework/PropertyPtrContainer.h"

#include <algorithm>
#include <unordered_set>

namespace ObjectFramework {

using namespace GVZToolkit;

namespace {

using Kind = Observable::Kind;

// Null counts as plain, so a caller that has matched any other kind may cast and dereference
// without a null check.
Kind kindOf(const Observable* observable) noexcept
{
    return observable ? observable->kind() : Kind::kPlain;
}

// What an observable stands for; null for one of another kind.

GVZContentElement* elementOf(const Observable* observable) noexcept
{
    return kindOf(observable) == Kind::kContentElement
               ? static_cast<const ObservableContentElement*>(observable)->item()
               : nullptr;
}

GVZInstance* instanceOf(const Observable* observable) noexcept
{
    return kindOf(observable) == Kind::kInstance ? static_cast<const ObservableInstance*>(observable)->item() : nullptr;
}

GVZDefinedObjectInstance* definedInstanceOf(const Observable* observable) noexcept
{
    return kindOf(observable) == Kind::kLegacyInstance
               ? static_cast<const ObservableLegacyInstance*>(observable)->instance()
               : nullptr;
}

/// The element whose properties a content observable has.
GVZContentElement* propertySourceOf(const Observable* observable) noexcept
{
    // An instance has no properties of its own here: it answers with its renderable, which other
    // instances may share.
    const GVZInstance* instance = instanceOf(observable);
    return instance ? instance->renderable() : elementOf(observable);
}

/// Items without an id come first, by address. Shorter ids come before longer, which settles most comparisons early.
template <class Item>
bool lessByID(const Item* a, const Item* b)
{
    // A null item is treated like one without an id. By length first, "9" comes before "10", and
    // "b" before "aa"; only ids of equal length are compared by their characters.
    const std::u16string_view idA = a ? a->id().view() : u"";
    const std::u16string_view idB = b ? b->id().view() : u"";
    if (idA.size() != idB.size())
        return idA.size() < idB.size();
    // The lengths are equal here, so one empty id means that both are. Addresses then keep
    // different items without an id from being equivalent.
    return idA.empty() ? std::less{}(a, b) : idA < idB;
}

void provideInstances(GVZContentElement& element, const GVZContent& content, const GVZString& resourceID,
                      ObservableInstanceProvider& provider)
{
    // An object may come itself, and again with each of its features.
    std::unordered_set<const GVZRenderable*> provided;
    // The set lasts for one call, and so for one resource: the same renderable may have instances
    // in the next resource too. If the walk yields an object and then two of its features, the
    // object is asked for its instances once, and both later inserts fail.
    const auto provideInstancesOf = [&](const GVZRenderable* renderable) {
        if (!provided.insert(renderable).second)
            return;
        for (GVZInstance* instance : each(content.findInstancesByRenderable(renderable, resourceID)))
            provider.add(instance);
    };
    forEachRenderable(element, content, [&](GVZRenderable& renderable) {
        provideInstancesOf(&renderable);
        // Instances are also looked up through the objects that have the feature, so an element
        // that refers only to a feature still reaches them.
        if (const auto* feature = dynamic_cast<const GVZFeature*>(&renderable)) {
            for (const GVZObject* object : each(content.findObjectsByFeature(feature)))
                provideInstancesOf(object);
        }
    });
}

/// Fills `merged` with what the object definition of a stored instance knows of it, or with the part of that which
/// has one of the `names`; false for any other observable.
bool mergeStoredProperties(const Observable* observable, GVZPropertyPtrContainer& merged,
                           std::span<const std::u16string_view> names = {})
{
    // The cast is needed because the kind does not tell a stored legacy instance from another one.
    // It also turns a null observable into null.
    const auto* stored = dynamic_cast<const ObservableLegacyStoredInstance*>(observable);
    if (!stored || !stored->objectDefinition() || !stored->instance())
        return false;
    stored->objectDefinition()->getInstanceProperties(*stored->instance(), merged, names);
    return true;
}

/// A label is looked for among a few names, and an object may have thousands of properties for each of its instances.
constexpr std::u16string_view kLabelNames[] = {u"name", u"_name", u"Name"};

bool namesALabel(const GVZString& name)
{
    // The match is exact, including case: "NAME" is no label.
    return std::ranges::find(kLabelNames, name.view()) != std::end(kLabelNames);
}

// The order of the container decides, not that of kLabelNames. A property with an empty value is
// passed over and the search goes on, so an empty "name" does not hide a filled "Name". Returns
// whether a label was handed over, which lets getLabel() try a second container.
bool provideLabelFrom(const GVZPropertyContainer& properties, ObservableLabelProvider& provider)
{
    for (const auto [name, property] : each(properties.getProperties())) {
        if (namesALabel(name) && !property->value().empty()) {
            provider.add(property->value());
            return true;
        }
    }
    return false;
}

} // namespace

bool ObservableUtility::less(const Observable* a, const Observable* b) const
{
    // Different kinds are ordered by their enum values. Past this point both have the same kind,
    // so one switch serves for the two.
    if (kindOf(a) != kindOf(b))
        return kindOf(a) < kindOf(b);

    switch (kindOf(a)) {
    // Neither of two plain or null observables is less than the other, which makes them
    // equivalent.
    case Kind::kPlain:
        break;
    case Kind::kContentItem:
        // Compares the observables themselves, not what they stand for, so a content item is
        // equivalent only to itself.
        return std::less{}(a, b);
    case Kind::kContentElement:
        return lessByID(elementOf(a), elementOf(b));
    case Kind::kInstance:
        return lessByID(instanceOf(a), instanceOf(b));
    case Kind::kLegacyInstance:
        // By address and not by id: two defined instances stay apart whatever their ids are.
        return std::less{}(definedInstanceOf(a), definedInstanceOf(b));
    }
    return false;
}

void ObservableUtility::getRenderables(Observable* observable, ObservableRenderableProvider* provider) const
{
    if (!provider)
        return;

    if (const GVZInstance* instance = instanceOf(observable)) {
        // The renderable is at hand, so an instance needs neither a content manager nor a walk.
        provider->add(instance->renderable());
    } else if (GVZContentElement* element = elementOf(observable)) {
        GVZContentManager* manager = static_cast<ObservableContentElement*>(observable)->contentManager();
        if (const GVZContent* content = manager ? manager->getContent() : nullptr)
            forEachRenderable(*element, *content, [&](GVZRenderable& renderable) { provider->add(&renderable); });
    }
}

void ObservableUtility::getInstances(Observable* observable, ObservableInstanceProvider* provider,
                                     GVZSection* section) const
{
    if (!provider)
        return;
    // An instance is its own answer and needs no section. elementOf() is null for it, so the
    // method then ends at the check below.
    if (GVZInstance* instance = instanceOf(observable))
        provider->add(instance);

    GVZContentElement* element = elementOf(observable);
    if (!element || !section)
        return;
    const auto provideFrom = [&](const GVZResource& resource, const GVZContent& content) {
        // A resource without an object id has no instances of its own, and the empty id would ask for every resource's.
        if (!resource.objectID().empty())
            provideInstances(*element, content, resource.objectID(), *provider);
    };
    forEachContentDefinition(*section, Role::kContentDefinition, provideFrom);
}

void ObservableUtility::getGraphics(Observable* observable, ObservableCache* cache,
                                    ObservableGraphicsProvider* provider, GVZSection* section) const
{
    if (!provider)
        return;

    // Both kinds of instance are graphics themselves, so they are handed over even without a
    // cache.
    if (kindOf(observable) == Kind::kInstance || kindOf(observable) == Kind::kLegacyInstance) {
        provider->add(static_cast<ObservableGraphics*>(observable));
    } else if (cache) {
        InstanceCollector instances;
        // The instances are collected before any lookup in the cache. The collector drops only
        // repeats that stand next to each other.
        getInstances(observable, &instances, section);
        for (GVZInstance* instance : instances.getInstances()) {
            // A temporary key that stands for the instance, so that the search can compare by id
            // without a real observable being built.
            ObservableInstanceSurrogate key(instance);
            Observable* found = cache->findObservable(&key);
            // Instances of other resources may have the same id, and the first of them is equivalent to them all.
            if (instanceOf(found) != instance) {
                // If nothing was adopted for this very instance, the equivalent one found above is
                // still used.
                if (Observable* own = cache->findAdopted(instance))
                    found = own;
            }
            // Also skips an instance for which the cache has nothing, since the cast of null gives
            // null.
            if (auto* graphics = dynamic_cast<ObservableGraphics*>(found))
                provider->add(graphics);
        }
    }
}

void ObservableUtility::getResourceIDs(Observable* observable, ObservableCache* cache,
                                       ObservableResourceIDProvider* provider, GVZSection* section) const
{
    if (!provider)
        return;

    // An observable with graphics knows its resource, so neither the cache nor the section is
    // consulted.
    if (const auto* graphics = dynamic_cast<const ObservableGraphics*>(observable)) {
        provider->add(graphics->resourceID());
        return;
    }
    GraphicsCollector collector;
    getGraphics(observable, cache, &collector, section);
    // Graphics of one resource in a row hand over the same id each time; a provider that wants it
    // once must drop the repeats itself.
    for (const ObservableGraphics* graphics : collector.getGraphics())
        provider->add(graphics->resourceID());
}

void ObservableUtility::getGraphicsIDs(Observable* observable, ObservableGraphicsIDProvider* provider,
                                       GVZSection* section) const
{
    if (!provider)
        return;

    // A defined instance lists its graphics nodes as text: "3,7" gives 3 and then 7. The section
    // plays no part here.
    if (const GVZDefinedObjectInstance* defined = definedInstanceOf(observable)) {
        forEachRun<char>(defined->nodes().toUTF8(), " ,\t\n", [&](std::string_view nodeID) {
            provider->add(static_cast<std::uint32_t>(GVZString::StringToInt(nodeID)));
        });
        return;
    }
    // Otherwise each instance names one node, and an element gives the nodes of its instances in
    // the section's content definitions.
    InstanceCollector instances;
    getInstances(observable, &instances, section);
    for (const GVZInstance* instance : instances.getInstances())
        provider->add(static_cast<std::uint32_t>(instance->node()));
}

void ObservableUtility::getProperties(Observable* observable, ObservablePropertiesProvider* provider) const
{
    if (!provider)
        return;

    if (const GVZContentElement* element = propertySourceOf(observable)) {
        for (GVZProperty* property : each(element->getAllProperties(false)))
            provider->add(property);
    } else if (const GVZPropertyContainer* own = definedInstanceOf(observable)) {
        // Declared outside the loop because `properties` may refer to it until the loop ends. When
        // nothing was merged, the defined instance's own properties are listed instead.
        GVZPropertyPtrContainer merged;
        const GVZPropertyContainer& properties = mergeStoredProperties(observable, merged) ? merged : *own;
        for (const auto [name, property] : each(properties.getProperties()))
            provider->add(property);
    }
}

void ObservableUtility::getLabel(Observable* observable, ObservableLabelProvider* provider) const
{
    const GVZDefinedObjectInstance* defined = definedInstanceOf(observable);
    if (!provider || !defined)
        return;

    GVZPropertyPtrContainer merged;
    // The merged properties are searched only if the merge took place. The instance's own ones get
    // their turn when it did not, or when it brought no label with a value, so at most one label
    // is handed over.
    if (!mergeStoredProperties(observable, merged, kLabelNames) || !provideLabelFrom(merged, *provider))
        provideLabelFrom(*defined, *provider);
}

bool ObservableUtility::addProperty(Observable* observable, GVZProperty* property, bool own) const
{
    // Uses the same source as getProperties(). A property added through an instance lands on its
    // renderable, and so shows for the other instances of that renderable as well.
    GVZPropertyContainer* target = propertySourceOf(observable);
    if (!target)
        target = definedInstanceOf(observable);
    if (target)
        target->addProperty(property, own);
    return target != nullptr;
}

} // namespace ObjectFramework
