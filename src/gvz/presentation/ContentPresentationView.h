#pragma once

#include "gvz/presentation/utility/ContentPresentationNodeContainer.h"
#include "gvz/presentation/utility/PropertyReferenceContainer.h"

namespace GVZToolkit {

class GVZContentPresentation;

/// One tree of nodes, with references to the properties that it shows.
class GVZContentPresentationView : public GVZPropertyReferenceContainer,
                                   public GVZContentPresentationNodeContainer,
                                   public PresentationElement
{
public:
    explicit GVZContentPresentationView(GVZString label = {}, GVZString id = {}) noexcept
        : PresentationElement(std::move(id)), m_label(std::move(label))
    {}

    /// Throws GVZInvalidArgumentException for an empty id.
    virtual void setID(const GVZString& id);
    virtual const GVZString& id() const { return storedID(); }
    virtual void setLabel(const GVZString& label) { m_label = label; }
    virtual const GVZString& label() const { return m_label; }

    /// A view is tied to a property set or to a schema: setting one id clears the other. An empty one is a
    /// GVZInvalidArgumentException.
    virtual void setPropertySetID(const GVZString& setID, bool useDefaultIfMissing);
    virtual const GVZString& propertySetID() const { return m_setID; }
    virtual void setPropertySchemaID(const GVZString& schemaID, bool useDefaultIfMissing);
    virtual const GVZString& propertySchemaID() const { return m_schemaID; }
    virtual bool useDefaultPropertyIfMissing() const { return m_useDefaultIfMissing; }

    virtual void setHidden(bool hidden) { m_hidden = hidden; }
    virtual bool hidden() const { return m_hidden; }
    /// The presentation that holds it, or null.
    virtual GVZContentPresentation* parent() const { return m_parent; }

    /// Of "setId" and "schemaId", the schema wins.
    void parseAttributeList(const char** list) override;
    void serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags) override;

private:
    friend class GVZContentPresentationViewContainer;

    GVZString m_label;
    GVZString m_setID;
    GVZString m_schemaID;
    bool m_useDefaultIfMissing = false;
    bool m_hidden = false;
    GVZContentPresentation* m_parent = nullptr;
};

} // namespace GVZToolkit
