/*
 * Writes a signature resource into a section descriptor as a single element whose attributes come
 * first and which then encloses its properties and its relationships.
 */
#include "gvz/package/SignatureResource.h"

#include "gvzcore/xml/XMLSerializer.h"

namespace GVZToolkit {

void GVZSignatureResource::serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags)
{
    if (!(flags & Serialize::kDescriptor))
        return;

    serializer.startElement(u"SignatureResource", namespaceXML(flags));
    serializeResourceAttributes(serializer);
    serializeProperties(serializer, flags);
    serializeRelationships(serializer, flags);
    serializer.endElement();
}

} // namespace GVZToolkit
