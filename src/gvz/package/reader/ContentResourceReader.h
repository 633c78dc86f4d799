#pragma once

#include "gvz/package/Instance.h"
#include "gvz/package/XMLElementBuilder.h"
#include "gvzcore/xml/XMLCallback.h"

namespace GVZToolkit {

/// Reads a section content document, and hands each instance to provideInstance(): first the filter's, then its own.
/// That returns the instance to pass on, or null when it has kept or dropped it; it is never given null.
class GVZContentResourceReader : public GVZXMLCallback
{
public:
    /// The filter is borrowed, and stays set from one document to the next.
    void setFilter(GVZContentResourceReader* filter) noexcept { m_filter = filter; }
    GVZContentResourceReader* filter() const noexcept { return m_filter; }

    /// Names the resource whose document comes next, here and in the whole chain of filters. Must precede each
    /// document, because this reader forgets the id when the root closes.
    void setObjectID(const GVZString& objectID);
    const GVZString& objectID() const noexcept { return m_objectID; }

    void notifyStartElement(const char* name, const char** attributes) override;
    void notifyEndElement(const char* name) override;
    void notifyStartDocument() override;

    virtual const char* provideVersion(const char* version);
    virtual std::unique_ptr<GVZInstance> provideInstance(std::unique_ptr<GVZInstance> instance,
                                                         const GVZString& renderableRef, const GVZString& objectID);
    /// Called when "Instances" closes.
    virtual void resolveInstances(const char* /*name*/) {}

private:
    void _provideInstance();

    GVZXMLElementBuilder m_builder;
    GVZContentResourceReader* m_filter = nullptr;
    GVZString m_objectID;

    std::uint32_t m_depth = 0;
    std::unique_ptr<GVZInstance> m_instance;
    GVZString m_renderableRef;
};

} // namespace GVZToolkit
