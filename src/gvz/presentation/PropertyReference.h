#pragma once

#include "gvz/presentation/utility/ElementIndex.h"

namespace GVZToolkit {

/// Names one property that a view shows, and at most one of the property set and the schema that it comes from.
/// The setters refuse an empty name, set id or schema id with GVZInvalidArgumentException.
class GVZPropertyReference : public PresentationElement
{
public:
    explicit GVZPropertyReference(GVZString id = {}) noexcept : PresentationElement(std::move(id)) {}

    /// Of "setId" and "schemaId", the set wins.
    void parseAttributeList(const char** list) override;
    void serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags) override;

    /// May be empty.
    virtual void setID(const GVZString& id) { storeID(id); }
    virtual const GVZString& id() const { return storedID(); }

    virtual void setReference(const GVZString& name, const GVZString& category, const GVZString& label);
    virtual void setReferenceWithSetID(const GVZString& setID, const GVZString& name, const GVZString& category,
                                       const GVZString& label);
    virtual void setReferenceWithSchemaID(const GVZString& schemaID, const GVZString& name, const GVZString& category,
                                          const GVZString& label);

    virtual const GVZString& name() const { return m_target.name; }
    virtual const GVZString& category() const { return m_target.category; }
    virtual const GVZString& propertySetID() const { return m_target.setID; }
    virtual const GVZString& propertySchemaID() const { return m_target.schemaID; }
    virtual const GVZString& label() const { return m_target.label; }

private:
    struct Target
    {
        GVZString setID, schemaID, name, category, label;
    };

    void referTo(Target target, const std::source_location& where = std::source_location::current());

    Target m_target;
};

} // namespace GVZToolkit
