#pragma once

#include "gvz/package/XML.h"
#include "gvz/package/utility/PropertyContainer.h"
#include "gvzcore/SkipList.h"

namespace GVZToolkit {

/// An "Object" of an object definition. As a container it holds its own properties, and has the element's id.
class GVZDefinedObject : public GVZXMLBuildable, public GVZXMLSerializable, public GVZPropertyContainer
{
public:
    explicit GVZDefinedObject(const GVZString& id = {});

    /// The ids of the shared sets that the element includes, in document order.
    const std::vector<GVZString>& propertySetRefs() const noexcept { return m_propertySetRefs; }
    void addPropertySetRef(GVZString id) { m_propertySetRefs.push_back(std::move(id)); }

    using GVZXMLBuildable::parseAttributeList;
    void parseAttributeList(const char** attributes) override;
    /// The references to shared sets are not written.
    void serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags) override;

protected:
    void _startElement(const GVZString& name, GVZXMLSerializer& serializer, std::uint32_t flags) const;
    /// Writes the properties and the end tag.
    void _endElement(GVZXMLSerializer& serializer, std::uint32_t flags);

private:
    std::vector<GVZString> m_propertySetRefs;
};

/// An "Instance" of an object definition. Its links to other elements only observe, and are made by
/// GVZObjectDefinition::getRootInstances(). They are as the document has them: an instance may be the child of several
/// others, or its own descendant, so a walk over children must expect both.
class GVZDefinedObjectInstance : public GVZDefinedObject
{
public:
    using tChildMap = GVZStringKeySkipList<GVZDefinedObjectInstance*>;

    explicit GVZDefinedObjectInstance(std::uint32_t sequence);

    /// The place among all the instances that its reader has met, from 1.
    std::uint32_t getSequence() const noexcept { return m_sequence; }
    /// The ids of the graphics nodes that draw the instance, as one text.
    const GVZString& nodes() const noexcept { return m_nodes; }
    /// The ids of its object and of its children.
    const GVZString& object() const noexcept { return m_objectID; }
    const std::vector<GVZString>& children() const noexcept { return m_childIDs; }

    GVZDefinedObject* getObject() const noexcept { return m_object; }
    /// Of several parents, the last in id order.
    GVZDefinedObjectInstance* getParent() const noexcept { return m_parent; }
    /// By id, in id order. The iterator is never null, and borrows the instance.
    const tChildMap& childInstances() const noexcept { return m_childInstances; }
    std::unique_ptr<tChildMap::ConstIterator> getChildInstances() const { return m_childInstances.constIterator(); }

    using GVZDefinedObject::parseAttributeList;
    /// An instance without an id is given a negative number that no other instance of the process has.
    void parseAttributeList(const char** attributes) override;
    /// The children and the sequence are not written.
    void serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags) override;

private:
    friend class GVZObjectDefinition;

    std::uint32_t m_sequence;
    GVZString m_nodes;
    GVZString m_objectID;
    std::vector<GVZString> m_childIDs;
    GVZDefinedObject* m_object = nullptr;
    GVZDefinedObjectInstance* m_parent = nullptr;
    tChildMap m_childInstances;
};

} // namespace GVZToolkit
