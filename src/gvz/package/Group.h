#pragma once

#include "gvz/package/ContentElement.h"
#include "gvzcore/Vector.h"

namespace GVZToolkit {

/// A list of content elements of any kind. Groups may contain themselves or each other, so a walk over members must
/// expect cycles. A group inherits nothing.
class GVZGroup : public GVZContentElement
{
public:
    static constexpr int kElementReferences = 1;

    const GVZOrderedVector<GVZContentElement*>& elements() const noexcept { return m_elements; }
    /// Null when there are none.
    std::unique_ptr<GVZIterator<GVZContentElement*>> getElements() const;
    void addElement(GVZContentElement& element) { m_elements.push_back(&element); }

    void parseAttributeList(const char** attributes, tUnresolvedList& unresolved) override;
    void serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags) override;

protected:
    void _serializeAttributes(GVZXMLSerializer& serializer) override;

private:
    GVZOrderedVector<GVZContentElement*> m_elements;
};

} // namespace GVZToolkit
