/*
 * Holds the three texts that tell a section's origin, set by the constructor or by
 * parseAttributeList().
 */
#pragma once

#include "gvz/package/XML.h"

namespace GVZToolkit {

/// Where a section came from.
class GVZSource : public GVZXMLBuildable, public GVZXMLSerializable
{
public:
    GVZSource() = default;
    GVZSource(GVZString href, GVZString provider, GVZString objectID) noexcept;

    void parseAttributeList(const char** list) override;
    void serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags) override;

    // The accessors return references into this object, so they must not outlive it, and another
    // parseAttributeList() can change what they show.
    const GVZString& href() const noexcept { return m_href; }
    const GVZString& provider() const noexcept { return m_provider; }
    const GVZString& objectID() const noexcept { return m_objectID; }

private:
    GVZString m_href;
    GVZString m_provider;
    GVZString m_objectID;
};

} // namespace GVZToolkit
