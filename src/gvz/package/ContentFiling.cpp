// How a content files what its readers provide, and turns ids into links.

#include "gvz/package/Content.h"
#include "gvzcore/ansi/Runs.h"

#include <algorithm>
#include <ranges>

namespace GVZToolkit {
namespace {

// One reference may hold several ids separated by spaces: "c1 c2" of the wanted kind gives c1 and
// c2, in that order. Entries of other kinds are passed over.
std::vector<GVZString> idsOfKind(const GVZContent::tUnresolvedList& unresolved, int kind)
{
    std::vector<GVZString> ids;
    for (const auto& reference : unresolved) {
        if (reference.kind == kind)
            forEachRun(reference.text.view(), u" ", [&](std::u16string_view id) { ids.emplace_back(id); });
    }
    return ids;
}

/// The elements of `index` that the references of one kind name. An unknown id is dropped.
template <class Element>
std::vector<Element*> elementsOfKind(const GVZContent::tUnresolvedList& unresolved, int kind,
                                     const IDIndex<Element>& index)
{
    std::vector<Element*> elements;
    // A dropped id is not kept for later, so this suits only references to elements that are filed
    // before the one that names them.
    for (const GVZString& id : idsOfKind(unresolved, kind)) {
        if (Element* element = index.lookup(id))
            elements.push_back(element);
    }
    return elements;
}

// Keeps the element's address until a resolve call. For a filed element it stays good while
// m_elements grows, since only the owning pointers move there.
template <class Pending, class Element>
void postpone(Pending& pending, Element& element, std::vector<GVZString> ids)
{
    for (GVZString& id : ids)
        pending.emplace_back(&element, std::move(id));
}

} // namespace

template <class Element>
Element& GVZContent::file(std::unique_ptr<Element> element, IDIndex<Element>& index, const tUnresolvedList& unresolved)
{
    if (!element)
        throw GVZNullPointerException(u"No element was provided");
    // The reference is taken before the move empties `element`. Ownership comes before the index
    // entry, so the index does not point to an element that nobody holds. Set references wait for
    // resolvePropertySets(), because the sets they name may be provided later.
    Element& filed = *element;
    m_elements.push_back(std::move(element));
    index.insert(filed.id(), filed);
    filed.setContent(this);
    postpone(m_library.pendingSets, filed, idsOfKind(unresolved, GVZPropertySet::kPropertySetReferences));
    return filed;
}

std::unique_ptr<GVZClass> GVZContent::provideClass(std::unique_ptr<GVZClass> element, const tUnresolvedList& unresolved)
{
    GVZClass& filed = file(std::move(element), m_library.classes, unresolved);
    // A class may name a class that comes after it, so its bases wait for resolveClasses(). The
    // content keeps the element, so nothing is handed back.
    postpone(m_library.pendingClasses, filed, idsOfKind(unresolved, GVZClass::kClassReferences));
    return nullptr;
}

std::unique_ptr<GVZFeature> GVZContent::provideFeature(std::unique_ptr<GVZFeature> element,
                                                       const tUnresolvedList& unresolved)
{
    GVZFeature& feature = file(std::move(element), m_library.features, unresolved);
    // Classes are linked at once and must therefore be filed before the features that name them.
    // Each link is recorded in both directions, so that a class leads back to its features.
    for (GVZClass* base : elementsOfKind(unresolved, GVZFeature::kClassReferences, m_library.classes)) {
        feature.addClass(*base);
        m_library.classFeatures[base].push_back(&feature);
    }
    return nullptr;
}

std::unique_ptr<GVZEntity> GVZContent::provideEntity(std::unique_ptr<GVZEntity> element,
                                                     const tUnresolvedList& unresolved)
{
    GVZEntity& entity = file(std::move(element), m_library.entities, unresolved);
    // Only references from entity to entity wait, for resolveEntities(); the classes and features
    // below must be there already.
    postpone(m_library.pendingEntities, entity, idsOfKind(unresolved, GVZEntity::kEntityReferences));
    for (GVZClass* base : elementsOfKind(unresolved, GVZEntity::kClassReferences, m_library.classes)) {
        entity.addClass(*base);
        m_library.classEntities[base].push_back(&entity);
    }
    for (GVZFeature* feature : elementsOfKind(unresolved, GVZEntity::kFeatureReferences, m_library.features))
        entity.addFeature(*feature);
    return nullptr;
}

std::unique_ptr<GVZObject> GVZContent::provideObject(std::unique_ptr<GVZObject> element,
                                                     const tUnresolvedList& unresolved)
{
    GVZObject& object = file(std::move(element), m_library.objects, unresolved);
    for (const auto& [kind, id] : unresolved) {
        if (kind != GVZObject::kEntityReference)
            continue;
        // The text is looked up as one id, without splitting at spaces. The object was filed
        // above, so after the throw it stays owned and indexed, but without this entity.
        GVZEntity* entity = m_library.entities.lookup(id);
        if (!entity)
            throw GVZIllegalStateException(u"An entity could not be found for the object.");
        object.setEntity(*entity);
        m_library.entityObjects[entity].push_back(&object);
    }
    for (GVZFeature* feature : elementsOfKind(unresolved, GVZObject::kFeatureReferences, m_library.features)) {
        object.addFeature(*feature);
        m_library.featureObjects[feature].push_back(&object);
    }
    return nullptr;
}

std::unique_ptr<GVZGroup> GVZContent::provideGroup(std::unique_ptr<GVZGroup> element, const tUnresolvedList& unresolved)
{
    GVZGroup& group = file(std::move(element), m_library.groups, unresolved);
    // A member may be a group that is filed later. If a group names "o1 g2" and g2 is still to
    // come, o1 is added now and g2 by resolveGroups(); members found late thus follow those found
    // at once.
    for (GVZString& memberID : idsOfKind(unresolved, GVZGroup::kElementReferences)) {
        if (GVZContentElement* member = getElement(memberID))
            group.addElement(*member);
        else
            m_library.pendingMembers.emplace_back(&group, std::move(memberID));
    }
    return nullptr;
}

std::unique_ptr<GVZPropertySet> GVZContent::provideSharedProperty(std::unique_ptr<GVZPropertySet> set,
                                                                  const tUnresolvedList& unresolved)
{
    file(std::move(set), m_library.sharedSets, unresolved);
    return nullptr;
}

std::unique_ptr<GVZObject> GVZContent::provideChildObject(std::unique_ptr<GVZObject> child, GVZObject* parent,
                                                          const tUnresolvedList& unresolved)
{
    // The link comes first because the move below empties `child`. A null child passes this test
    // and is refused by file(). The parent only refers to the child, which is owned and indexed
    // like an object at the top level.
    if (parent && child)
        parent->addChildObject(*child);
    return provideObject(std::move(child), unresolved);
}

std::unique_ptr<GVZPropertySet> GVZContent::providePropertySet(std::unique_ptr<GVZPropertySet> set,
                                                               GVZPropertyContainer& container,
                                                               const tUnresolvedList& unresolved)
{
    // Each set is recorded, even one without references, since others may name it. Its address has
    // to be read before the move gives the set to the container.
    m_library.nestedSets.push_back({set.get(), idsOfKind(unresolved, GVZPropertySet::kPropertySetReferences)});
    container.addPropertyContainer(std::move(set));
    return nullptr;
}

std::unique_ptr<GVZInstance> GVZContent::provideInstance(std::unique_ptr<GVZInstance> instance,
                                                         const GVZString& renderableRef, const GVZString& resourceID)
{
    // An object is preferred to a feature with the same id. The check comes before filing, so a
    // failure leaves no trace of the instance.
    GVZRenderable* renderable = m_library.objects.lookup(renderableRef);
    if (!renderable)
        renderable = m_library.features.lookup(renderableRef);
    if (!renderable)
        throw GVZUnexpectedException(u"The renderable element for the instance could not be determined.");

    instance->setRenderable(renderable);
    // The first instance of a resource creates its record, and from then on isResourceLoaded() is
    // true for it.
    GVZInstance& filed = m_resourceInstances[resourceID].add(std::move(instance));
    // The namesakes start with the second instance of an id. Of three, the first gets no entry,
    // the second makes the list first, second, and the third is only appended, as the list already
    // holds the one it displaced.
    if (GVZInstance* earlier = m_instances.insert(filed.id(), filed)) {
        std::vector<GVZInstance*>& namesakes = m_namesakes[filed.id()];
        if (namesakes.empty())
            namesakes.push_back(earlier);
        namesakes.push_back(&filed);
    }
    return nullptr;
}

void GVZContent::resolveClasses(const char* /*name*/)
{
    // The exchange empties the pending list before the loop, so a later call does not add the same
    // links twice. An id still unknown here is dropped, so the classes must all be filed by now.
    for (const auto& [derived, baseID] : std::exchange(m_library.pendingClasses, {})) {
        if (GVZClass* base = m_library.classes.lookup(baseID))
            derived->addClass(*base);
    }
}

void GVZContent::resolveEntities(const char* /*name*/)
{
    for (const auto& [referring, entityID] : std::exchange(m_library.pendingEntities, {})) {
        if (GVZEntity* entity = m_library.entities.lookup(entityID))
            referring->addReferencedEntity(*entity);
    }
}

void GVZContent::resolveGroups(const char* /*name*/)
{
    // Only the ids that provideGroup() could not find are left here.
    for (const auto& [group, memberID] : std::exchange(m_library.pendingMembers, {})) {
        if (GVZContentElement* member = getElement(memberID))
            group->addElement(*member);
    }
}

void GVZContent::resolvePropertySets(const char* /*name*/)
{
    // This has to come before the loop, because it appends the references of the nested sets to
    // the pending ones. A shared set is preferred to a nested one with the same id.
    const IDIndex<GVZPropertySet> nestedSets = takeNestedSets();
    for (const auto& [referring, setID] : std::exchange(m_library.pendingSets, {})) {
        GVZPropertySet* set = m_library.sharedSets.lookup(setID);
        if (!set)
            set = nestedSets.lookup(setID);
        if (set)
            referring->referencePropertyContainer(set);
    }
}

auto GVZContent::takeNestedSets() -> IDIndex<GVZPropertySet>
{
    std::vector<tNestedSet> records = std::exchange(m_library.nestedSets, {});
    const auto hasReferences = [](const tNestedSet& record) { return !record.references.empty(); };
    // When no element and no nested set refers to a set, the index would serve no lookup, and the
    // walk over all elements is saved. The records are used up even then.
    if (m_library.pendingSets.empty() && std::ranges::none_of(records, hasReferences))
        return {};

    // The sets of an element that a filter kept back, or that a failure cut short, are not ours to link.
    std::unordered_set<const GVZPropertySet*> held;
    for (const auto& element : m_elements) {
        for (const GVZPropertySet* set : element->ownedDescendants())
            held.insert(set);
    }

    // Backwards, because the last record counts: of one id, and of one address that was used again.
    IDIndex<GVZPropertySet> sets;
    for (auto& [set, references] : records | std::views::reverse) {
        // A recorded pointer is compared by address and followed only once it is known to be held.
        // Erasing lets an address match once: if a set was freed and a new one took its place, the
        // newer record matches first, and the older one, with its outdated references, is skipped.
        if (held.erase(set) != 0) {
            // Going backwards, the first set met with an id is the latest, and it stays in the
            // index. An earlier set with that id is not found by it, but its own references are
            // still postponed.
            if (!sets.lookup(set->id()))
                sets.insert(set->id(), *set);
            postpone(m_library.pendingSets, *set, std::move(references));
        }
    }
    return sets;
}

} // namespace GVZToolkit
