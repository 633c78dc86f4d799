#pragma once

#include "gvz/package/Feature.h"

namespace GVZToolkit {

/// The definition of a thing, of which objects are the occurrences. It inherits from its classes only.
class GVZEntity : public GVZContentElement
{
public:
    static constexpr int kEntityReferences = 1;
    static constexpr int kClassReferences = 2;
    static constexpr int kFeatureReferences = 3;

    using GVZContentElement::GVZContentElement;

    /// The entities that name this one, and those that it names: each once, in the order in which they were linked.
    const GVZOrderedVector<GVZEntity*>& referringEntities() const noexcept { return m_referringEntities; }
    const GVZOrderedVector<GVZEntity*>& referencedEntities() const noexcept { return m_referencedEntities; }
    const GVZOrderedVector<GVZClass*>& classes() const noexcept { return m_classes; }
    const GVZOrderedVector<GVZFeature*>& features() const noexcept { return m_features; }

    /// Links the two entities both ways, unless they are linked already.
    void addReferencedEntity(GVZEntity& entity);
    void addClass(GVZClass& base) { m_classes.push_back(&base); }
    void addFeature(GVZFeature& feature) { m_features.push_back(&feature); }

    void parseAttributeList(const char** attributes, tUnresolvedList& unresolved) override;
    void serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags) override;

protected:
    void _serializeAttributes(GVZXMLSerializer& serializer) override;
    void _collectBaseElements(std::vector<const GVZContentElement*>& out) const override;

private:
    GVZOrderedVector<GVZEntity*> m_referringEntities;
    GVZOrderedVector<GVZEntity*> m_referencedEntities;
    std::set<const GVZEntity*> m_referencedIndex; // refuses a duplicate without a scan
    GVZOrderedVector<GVZClass*> m_classes;
    GVZOrderedVector<GVZFeature*> m_features;
};

} // namespace GVZToolkit
