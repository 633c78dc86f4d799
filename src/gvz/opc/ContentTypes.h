#pragma once

#include "gvz/opc/XMLPart.h"

#include <map>

namespace GVZToolkit {

/// The part "/[Content_Types].xml". An entry is never replaced, and entries are written in the order of their keys.
class OPCContentTypes : public OPCXMLPart
{
public:
    OPCContentTypes() : OPCXMLPart(u"/", u"[Content_Types].xml") {}
    ~OPCContentTypes() override { _notifyOwnersOfDeletion(); }

    /// Whether the extension, given without its dot, has this content type afterwards.
    bool addDefault(const GVZString& extension, const GVZString& contentType);
    /// Whether the part name was new.
    bool addOverride(const GVZString& partName, const GVZString& contentType);

    void serializeXML(GVZXMLSerializer& serializer) override;

private:
    std::map<GVZString, GVZString> m_defaults;
    std::map<GVZString, GVZString> m_overrides;
};

} // namespace GVZToolkit
