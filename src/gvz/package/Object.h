#pragma once

#include "gvz/package/Entity.h"

namespace GVZToolkit {

/// An occurrence of an entity, from which it inherits. Objects nest, but a parent does not own its children.
class GVZObject : public GVZRenderable
{
public:
    /// Its text is one id, spaces and all.
    static constexpr int kEntityReference = 1;
    static constexpr int kFeatureReferences = 2;

    GVZObject() = default;
    /// Leaves its parent and its children: a child is filed before its parent is complete, and may outlive it.
    ~GVZObject() override;

    /// Null when the object names none; such an object cannot be written.
    GVZEntity* entity() const noexcept { return m_entity; }
    GVZObject* parent() const noexcept { return m_parent; }
    const GVZOrderedVector<GVZObject*>& children() const noexcept { return m_children; }
    const GVZOrderedVector<GVZFeature*>& features() const noexcept { return m_features; }

    void setEntity(GVZEntity& entity) noexcept { m_entity = &entity; }
    void addFeature(GVZFeature& feature) { m_features.push_back(&feature); }
    /// Takes the child from its previous parent.
    void addChildObject(GVZObject& child);
    /// False when it is not a child of this object.
    bool removeChildObject(GVZObject& child);

    void parseAttributeList(const char** attributes, tUnresolvedList& unresolved) override;
    void serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags) override;

protected:
    void _serializeAttributes(GVZXMLSerializer& serializer) override;
    void _collectBaseElements(std::vector<const GVZContentElement*>& out) const override;
    void _serializeChildren(GVZXMLSerializer& serializer, std::uint32_t flags) override;

private:
    GVZEntity* m_entity = nullptr;
    GVZObject* m_parent = nullptr;
    GVZOrderedVector<GVZObject*> m_children;
    GVZOrderedVector<GVZFeature*> m_features;
};

} // namespace GVZToolkit
