#pragma once

#include "gvz/package/reader/ObjectDefinitionReader.h"

#include <map>
#include <span>
#include <string_view>
#include <unordered_set>

namespace GVZToolkit {

/// The selectable objects of a section, gathered from any number of documents. It keeps all that it is provided; of
/// objects or instances with one id the first counts. Whatever a filter has passed on lives as long as the
/// definition, also when it lost its id, so a filter may keep pointers to what it saw.
class GVZObjectDefinition : public GVZObjectDefinitionReader
{
public:
    explicit GVZObjectDefinition(GVZPackageReader* packageReader = nullptr) noexcept;
    ~GVZObjectDefinition() override;

    double version() const noexcept { return m_version; }

    double provideVersion(double version) override;
    /// A set without properties is dropped. A second definition replaces the properties and adds to the references.
    void provideProperties(const GVZString& id, const std::vector<GVZString>& references,
                           tPropertyList& properties) override;
    std::unique_ptr<GVZDefinedObject> provideObject(std::unique_ptr<GVZDefinedObject> object) override;
    std::unique_ptr<GVZDefinedObjectInstance>
    provideInstance(std::unique_ptr<GVZDefinedObjectInstance> instance) override;

    /// Links every instance to its object and its children, then appends those without a parent, in id order.
    void getRootInstances(std::vector<GVZDefinedObjectInstance*>& out);

    /// Offers `container` the instance's properties, without ownership and weakest first: the shared sets of its
    /// object, the object's own, the instance's shared sets, the instance's own. A set comes after the sets that it
    /// includes, and one that is reached twice at its last place only. The object counts once it is linked. With
    /// `names`, only the properties of those names are offered, which is what the whole offer would leave of them, at
    /// a cost of what is found rather than of all that the sources hold.
    GVZPropertyContainer& getInstanceProperties(const GVZDefinedObjectInstance& instance,
                                                GVZPropertyContainer& container,
                                                std::span<const std::u16string_view> names = {}) const;
    /// The same into a new container, which holds copies.
    std::unique_ptr<GVZPropertyContainer> getInstanceProperties(const GVZDefinedObjectInstance& instance) const;

private:
    /// A shared set. One that was only named has no properties.
    struct _tPropertySet
    {
        tPropertyList properties;
        /// The places of the properties in order of name and category, and of those of one key in the list's order.
        std::vector<std::size_t> byName;
        std::vector<const _tPropertySet*> references;
    };

    template <class Element>
    void keep(std::unique_ptr<Element> element, GVZStringKeySkipList<Element*>& index);
    /// The sets that `element` includes, directly or not, strongest first and without those already visited.
    std::vector<const _tPropertySet*> includedSets(const GVZDefinedObject& element,
                                                   std::unordered_set<const _tPropertySet*>& visited) const;

    double m_version = 0;
    std::map<GVZString, _tPropertySet> m_propertySets;
    GVZStringKeySkipList<GVZDefinedObject*> m_objects;
    GVZStringKeySkipList<GVZDefinedObjectInstance*> m_instances;
    std::vector<std::unique_ptr<GVZDefinedObject>> m_elements; // in the order read, which is the quickest to free
};

} // namespace GVZToolkit
