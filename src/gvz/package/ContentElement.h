#pragma once

#include "gvz/package/PropertySet.h"

#include <initializer_list>

namespace GVZToolkit {

/// An element of a content: a property set that also inherits the properties of the elements it is based on. An object
/// is based on its entity; an entity, a feature and a class on their classes.
///
/// The searches look at the element itself, then at its bases level by level, at each one once, so the nearest
/// property wins. Elements belong to their content; the links among them only observe.
class GVZContentElement : public GVZPropertySet
{
public:
    explicit GVZContentElement(const GVZString& id = {}, GVZContent* content = nullptr);

    using GVZPropertySet::findProperty;
    using GVZPropertySet::getAllProperties;
    using GVZPropertySet::getProperties;

    /// An element appears in the content document only.
    void serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags) override;
    GVZProperty* findProperty(const GVZString& name, const GVZString& category, bool searchClosedSets) const override;
    std::unique_ptr<PropertyIterator> getProperties(const GVZString& category, bool searchClosedSets) const override;
    std::unique_ptr<PropertyIterator> getAllProperties(bool searchClosedSets) const override;
    std::unique_ptr<SetIterator> getPropertySets(bool searchClosedSets) const override;

    /// These two do not look at the bases.
    virtual GVZProperty* findPropertyBySchemaID(const GVZString& schemaID, const GVZString& name,
                                                const GVZString& category) const;
    virtual GVZProperty* findPropertyBySetID(const GVZString& setID, const GVZString& name,
                                             const GVZString& category) const;
    /// The properties of the nearest set with that key.
    virtual std::unique_ptr<PropertyIterator> getPropertiesBySchemaID(const GVZString& schemaID) const;
    virtual std::unique_ptr<PropertyIterator> getPropertiesBySetID(const GVZString& setID) const;
    virtual GVZPropertySet* findInheritedPropertySet(const GVZString& key, KeyKind keyKind) const;

protected:
    /// An attribute that names other elements, and the kind under which it waits to be resolved.
    struct tReferenceAttribute
    {
        std::string_view name;
        int kind;
    };

    /// Appends the elements that this one inherits from directly.
    virtual void _collectBaseElements(std::vector<const GVZContentElement*>& /*out*/) const {}
    /// Writes the elements that stand inside this one, after its properties.
    virtual void _serializeChildren(GVZXMLSerializer& /*serializer*/, std::uint32_t /*flags*/) {}

    /// Reads the property set's attributes, and records those of `references` in `unresolved`.
    void _parseAttributes(const char** attributes, std::initializer_list<tReferenceAttribute> references,
                          tUnresolvedList& unresolved,
                          const std::source_location& where = std::source_location::current());
    /// Writes the whole element under `name`.
    void _serializeAs(const GVZString& name, GVZXMLSerializer& serializer, std::uint32_t flags);

private:
    /// This element, then everything it inherits from, nearest first.
    std::vector<const GVZContentElement*> lineage() const;
};

/// An element that instances may refer to: an object or a feature.
class GVZRenderable : public GVZContentElement
{
public:
    using GVZContentElement::GVZContentElement;
};

} // namespace GVZToolkit
