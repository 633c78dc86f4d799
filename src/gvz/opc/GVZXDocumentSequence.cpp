#include "gvz/opc/GVZXDocumentSequence.h"

#include "gvz/opc/DocumentWriting.h"
#include "gvz/package/Addresses.h"

namespace GVZToolkit {

GVZXGVZDocumentSequence::~GVZXGVZDocumentSequence()
{
    releaseParts();
    _notifyOwnersOfDeletion();
}

void GVZXGVZDocumentSequence::serializeXML(GVZXMLSerializer& serializer)
{
    startDocument(serializer, u"GVZDocumentSequence", schemaAddress(u"/gvzx/2006/11"));
    for (const OPCPart* document : parts()) {
        serializer.startElement(u"ManifestReference");
        serializer.addAttribute(u"Source", document->uri());
        serializer.endElement();
    }
    serializer.endElement();
}

GVZString GVZXGVZDocumentSequence::_provideManifestReference(const GVZString& source)
{
    m_references.push_back(source);
    return source;
}

} // namespace GVZToolkit
