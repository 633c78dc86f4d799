#pragma once

#include "gvz/package/Class.h"

namespace GVZToolkit {

/// A trait of entities and objects that can also be drawn by itself.
class GVZFeature : public GVZRenderable
{
public:
    static constexpr int kClassReferences = 1;

    const GVZOrderedVector<GVZClass*>& classes() const noexcept { return m_classes; }
    void addClass(GVZClass& base) { m_classes.push_back(&base); }

    void parseAttributeList(const char** attributes, tUnresolvedList& unresolved) override;
    void serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags) override;

protected:
    void _collectBaseElements(std::vector<const GVZContentElement*>& out) const override;
    void _serializeAttributes(GVZXMLSerializer& serializer) override;

private:
    GVZOrderedVector<GVZClass*> m_classes;
};

} // namespace GVZToolkit
