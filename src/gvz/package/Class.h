/*
 * Declares a content element that can refer to base classes of its own type. The links are plain
 * pointers, added directly or named by id in an attribute list.
 */
#pragma once

#include "gvz/package/ContentElement.h"
#include "gvzcore/Vector.h"

namespace GVZToolkit {

/// Properties that features, entities and other classes have in common.
class GVZClass : public GVZContentElement
{
public:
    static constexpr int kClassReferences = 1;

    /// The base classes.
    const GVZOrderedVector<GVZClass*>& classes() const noexcept { return m_classes; }
    // Only the address is stored, so the base has to stay alive for as long as this class refers
    // to it.
    void addClass(GVZClass& base) { m_classes.push_back(&base); }

    void parseAttributeList(const char** attributes, tUnresolvedList& unresolved) override;
    void serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags) override;

protected:
    void _serializeAttributes(GVZXMLSerializer& serializer) override;
    void _collectBaseElements(std::vector<const GVZContentElement*>& out) const override;

private:
    GVZOrderedVector<GVZClass*> m_classes;
};

} // namespace GVZToolkit
