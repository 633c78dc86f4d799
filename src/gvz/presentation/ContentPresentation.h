#pragma once

#include "gvz/presentation/utility/ContentPresentationViewContainer.h"
#include "gvzcore/Owner.h"

namespace GVZToolkit {

class GVZContentPresentationContainer;

/// One named way of showing a section's content: a list of views.
class GVZContentPresentation : public GVZContentPresentationViewContainer, public PresentationElement, public GVZOwnable
{
public:
    explicit GVZContentPresentation(GVZString label = {}, GVZString id = {}) noexcept
        : PresentationElement(std::move(id)), m_label(std::move(label))
    {}
    ~GVZContentPresentation() override;

    /// Throws GVZInvalidArgumentException for an empty id.
    virtual void setID(const GVZString& id);
    virtual const GVZString& id() const { return storedID(); }
    virtual void setLabel(const GVZString& label) { m_label = label; }
    virtual const GVZString& label() const { return m_label; }
    /// The container that it was last added to; null once it has left that.
    virtual GVZContentPresentationContainer* parent() const { return m_parent; }

    void parseAttributeList(const char** list) override;
    void serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags) override;

private:
    friend class GVZContentPresentationContainer;

    GVZString m_label;
    GVZContentPresentationContainer* m_parent = nullptr;
};

} // namespace GVZToolkit
