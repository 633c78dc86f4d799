#include "gvz/opc/ContentTypes.h"

#include "gvz/opc/Constants.h"
#include "gvz/opc/DocumentWriting.h"

namespace GVZToolkit {

bool OPCContentTypes::addDefault(const GVZString& extension, const GVZString& contentType)
{
    return m_defaults.try_emplace(extension, contentType).first->second == contentType;
}

bool OPCContentTypes::addOverride(const GVZString& partName, const GVZString& contentType)
{
    return m_overrides.try_emplace(partName, contentType).second;
}

void OPCContentTypes::serializeXML(GVZXMLSerializer& serializer)
{
    const auto write = [&](const auto& entries, const GVZString& element, const GVZString& keyAttribute) {
        for (const auto& [key, contentType] : entries) {
            serializer.startElement(element);
            serializer.addAttribute(keyAttribute, key);
            serializer.addAttribute(u"ContentType", contentType);
            serializer.endElement();
        }
    };
    startDocument(serializer, u"Types", OPC::kContentTypesNamespace);
    write(m_defaults, u"Default", u"Extension");
    write(m_overrides, u"Override", u"PartName");
    serializer.endElement();
}

} // namespace GVZToolkit
