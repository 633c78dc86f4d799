#pragma once

#include "gvz/package/Addresses.h"
#include "gvz/package/XML.h"
#include "gvzcore/xml/XMLSerializer.h"

namespace GVZToolkit {

/// Declares the "gvz" namespace and its schema on the root of a content document or a section content document.
inline void declareDocumentNamespace(GVZXMLSerializer& serializer, const GVZString& uri, std::u16string_view schemaPath)
{
    serializer.addAttribute(u"gvz", uri, Prefix::kXMLNS);
    // The format has this attribute under "xmlns:", not under a schema instance prefix.
    serializer.addAttribute(u"schemaLocation", uri + u" " + schemaAddress(schemaPath), Prefix::kXMLNS);
}

} // namespace GVZToolkit
